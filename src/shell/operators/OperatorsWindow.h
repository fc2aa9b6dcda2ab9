#pragma once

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
    OperatorRecord fromScreen() const;
    void checkDate();
    void toggleRight(int row);
    void openFromList(int row);
    // Runs work and reports a failure of the operators' file instead of losing the window.
    void guarded(const std::function<void()>& work);

    QTabWidget* tabs_;
    QComboBox* a1_;
    QLineEdit* a2_;
    QLineEdit* a3_;
    QLineEdit* a4_;
    QLineEdit* a5_;
    QLineEdit* a6_;
    QLineEdit* a7_;
    QLineEdit* a8_;
    QLineEdit* a9_;
    QLineEdit* a10_;
    QLineEdit* a11_;
    QLineEdit* a12_;
    QTextEdit* a13_;
    QTableWidget* grid1_;
    QTableWidget* grid2_;
    AmountBox* salary_;   // the salary box A12
    QString loadedName_;  // the operator on the screen as loaded or last saved; empty for a new one
};

}  // namespace zelvora
