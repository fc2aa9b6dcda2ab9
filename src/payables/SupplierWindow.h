#pragma once

#include <functional>
#include <vector>

#include "payables/SupplierRecord.h"
#include "shell/common/WindowRegistry.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;
class QTextEdit;

namespace zelvora {

// The supplier register "Cadastro de Fornecedores": one supplier with its contact persons and
// carrier, loaded by code, by name, from the search list or by the record buttons; saved,
// cleared and deleted.
class SupplierWindow : public FormWindow {
    Q_OBJECT
  public:
    static constexpr const char* kName = "FORNE";
    static constexpr const char* kCaption = "Cadastro de Fornecedores";

    explicit SupplierWindow(QWidget* parent = nullptr);
    void load() override;

    // Menu and picture-button commands.
    void save();
    void clearScreen();
    void remove();
    // Loads the supplier whose code stands in the code box.
    void loadByCode();
    // Loads the supplier bearing the name in the name box.
    void loadByName();
    void addContact();
    void fillCarriers();
    // Record buttons.
    void showFirst();
    void showPrevious();
    void showNext();
    void showLast();

  private:
    void build();
    void fillLists();
    void display(const SupplierWithContacts& supplier, bool step);
    void showContacts(const std::vector<SupplierContact>& contacts);
    // The first or the last supplier, as `read` finds it; with none, the contacts of the code
    // shown.
    void showEnd(const std::function<std::optional<SupplierWithContacts>()>& read);
    std::vector<SupplierContact> contactsOnScreen() const;
    SupplierRecord fromScreen() const;
    void setDocumentLayout(const QString& layout);
    void showStoredDocument(const QString& digits, bool step);
    void leaveDocument();
    void leaveDate();
    void removeContact(int row);
    void openFromSearchList(int row);

    QTabWidget* tabs_ = nullptr;
    QComboBox* a2_ = nullptr;
    QComboBox* a20_ = nullptr;
    QComboBox* a24_ = nullptr;
    QLineEdit* a1_ = nullptr;
    QLineEdit* a3_ = nullptr;
    QLineEdit* a4_ = nullptr;
    QLineEdit* a5_ = nullptr;
    QLineEdit* a6_ = nullptr;
    QLineEdit* a7_ = nullptr;
    QLineEdit* a8_ = nullptr;
    QLineEdit* a9_ = nullptr;
    QLineEdit* a10_ = nullptr;
    QLineEdit* a11_ = nullptr;
    QLineEdit* a14_ = nullptr;
    QLineEdit* a15_ = nullptr;
    QLineEdit* a16_ = nullptr;
    QLineEdit* a17_ = nullptr;
    QLineEdit* a18_ = nullptr;
    QLineEdit* a19_ = nullptr;
    QLineEdit* a21_ = nullptr;
    QLineEdit* a31_ = nullptr;
    QLineEdit* a32_ = nullptr;
    QLineEdit* a33_ = nullptr;
    QTextEdit* a34_ = nullptr;
    QTableWidget* grid1_ = nullptr;
    QTableWidget* grid2_ = nullptr;
};

}  // namespace zelvora
