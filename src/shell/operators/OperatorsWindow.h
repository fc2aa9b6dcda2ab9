#pragma once

#include "data/RecordRead.h"
#include "shell/common/WindowRegistry.h"
#include "shell/operators/OperatorRecord.h"

class QComboBox;
class QKeyEvent;
class QLineEdit;
class QTabWidget;
class QTableWidget;
class QTextEdit;

namespace zelvora {

class AmountBox;

// The operators screen "funci": operators with their personal data, password and thirteen rights.
// One operator at a time: the one last loaded (by name, password or CPF) or a new one being typed.
// The password box sets or replaces the password and is never filled from the file; left empty,
// the password on file is kept.
class OperatorsWindow : public FormWindow {
    Q_OBJECT
  public:
    static constexpr const char* kName = "funci";

    explicit OperatorsWindow(QWidget* parent = nullptr);
    void load() override;

    void save();                         // Command16, "Grava  "
    void reset() { resetScreen(true); }  // Command8, "Novo   "
    void remove();                       // Command11, "Exclui   "

  private:
    enum class Key { Name, Password, Cpf };

    void resetScreen(bool emptyBoxes);
    void fillLists();
    void loadBy(Key key);
    void display(const OperatorRecord& record, bool keepPassword);
    // After another station changed or deleted the operator on the screen: shows it as stored, or
    // empties the screen when it is gone.
    void showAsStored();
    OperatorRecord fromScreen() const;
    void checkDate();
    void toggleRight(int row);
    void openFromList(int row);
    // Runs work and reports a failure of the operators' file instead of losing the window.
    void guarded(const std::function<void()>& work);

    QTabWidget* tabs_;
    QComboBox* nameCombo_;
    QLineEdit* passwordBox_;
    QLineEdit* cpfBox_;
    QLineEdit* addressBox_;
    QLineEdit* districtBox_;
    QLineEdit* cityBox_;
    QLineEdit* stateBox_;
    QLineEdit* phonesBox_;
    QLineEdit* admissionDateBox_;
    QLineEdit* roleBox_;
    QLineEdit* workingHoursBox_;
    QLineEdit* salaryBox_;
    QTextEdit* notesEdit_;
    QTableWidget* rightsGrid_;
    QTableWidget* operatorGrid_;
    AmountBox* salary_;   // the salary box A12
    QString loadedName_;  // the operator on the screen as loaded or last saved; empty for a new one
    RecordRead read_;     // that operator's rows as loaded or last saved
};

}  // namespace zelvora
