#pragma once

#include "data/RecordRead.h"
#include "shell/common/WindowRegistry.h"

class QComboBox;
class QLineEdit;
class QTableWidget;
class QTabWidget;
class QTextEdit;

namespace zelvora {

struct AgreementRecord;

// The agreements register "convenio": partner businesses by name, each tied to a named special
// price table; saved by name, found, cleared and deleted.
class AgreementWindow : public FormWindow {
    Q_OBJECT
  public:
    explicit AgreementWindow(QWidget* parent = nullptr);
    void load() override;

    // The commands of the menu and of the picture buttons.
    void save();
    void clearScreen();
    void remove();

  private:
    void build();
    void fillNameList();
    void fillSearchList();
    void lookUp();
    // After another station changed or deleted the agreement: shows it as stored, or clears the
    // screen when it is gone.
    void showAsStored();
    // The rows the window read of the agreement of that name; nothing read when the name is not
    // the one looked up last.
    RecordRead readOf(const QString& name) const;
    void display(const AgreementRecord& record);
    AgreementRecord fromScreen() const;

    QTabWidget* tabs_ = nullptr;
    QComboBox* nameCombo_ = nullptr;
    QComboBox* priceTableCombo_ = nullptr;
    QLineEdit* cnpjBox_ = nullptr;
    QLineEdit* contactBox_ = nullptr;
    QLineEdit* addressBox_ = nullptr;
    QLineEdit* complementBox_ = nullptr;
    QLineEdit* cityBox_ = nullptr;
    QLineEdit* stateBox_ = nullptr;
    QLineEdit* firstPhoneBox_ = nullptr;
    QLineEdit* secondPhoneBox_ = nullptr;
    QLineEdit* settlementDayBox_ = nullptr;
    QLineEdit* periodBox_ = nullptr;
    QLineEdit* vehicleValueBox_ = nullptr;
    QTextEdit* notesEdit_ = nullptr;
    QTableWidget* agreementGrid_ = nullptr;
    // The agreement the screen holds as the window read it: its rows (none for a name looked up
    // and not found) and the name they were read by.
    RecordRead read_;
    QString readName_;
};

}  // namespace zelvora
