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
    void layDocument(const QString& layout);
    void showStoredDocument(const QString& digits, bool step);
    void leaveDocument();
    void leaveDate();
    void removeContact(int row);
    void openFromSearchList(int row);
    // What a save or deletion of the supplier under `code` checks: the rows the window read of it,
    // or, for a code the window has not read, the rows stored under it now.
    RecordRead readFor(const QString& code) const;
    // Shows the supplier as the files now hold it, after another station changed or deleted it
    // (a deleted supplier leaves the window cleared).
    void showAsStored();

    // The supplier's rows as the last load or save read them, and the code they were read for.
    RecordRead read_;
    QString readCode_;

    QTabWidget* tabs_ = nullptr;
    QComboBox* nameCombo_ = nullptr;
    QComboBox* productLineCombo_ = nullptr;
    QComboBox* carrierCombo_ = nullptr;
    QLineEdit* codeBox_ = nullptr;
    QLineEdit* tradeNameBox_ = nullptr;
    QLineEdit* registeredDateBox_ = nullptr;
    QLineEdit* phone1Box_ = nullptr;
    QLineEdit* phone2Box_ = nullptr;
    QLineEdit* faxBox_ = nullptr;
    QLineEdit* documentBox_ = nullptr;
    QLineEdit* stateRegistrationBox_ = nullptr;
    QLineEdit* addressBox_ = nullptr;
    QLineEdit* districtBox_ = nullptr;
    QLineEdit* cityBox_ = nullptr;
    QLineEdit* stateBox_ = nullptr;
    QLineEdit* postcodeBox_ = nullptr;
    QLineEdit* siteBox_ = nullptr;
    QLineEdit* bankBox_ = nullptr;
    QLineEdit* branchBox_ = nullptr;
    QLineEdit* accountBox_ = nullptr;
    QLineEdit* contactBox_ = nullptr;
    QLineEdit* emailBox_ = nullptr;
    QLineEdit* birthdayBox_ = nullptr;
    QTextEdit* notesBox_ = nullptr;
    QTableWidget* contactsGrid_ = nullptr;
    QTableWidget* searchGrid_ = nullptr;
};

}  // namespace zelvora
