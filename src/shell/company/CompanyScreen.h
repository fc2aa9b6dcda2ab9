#pragma once

#include <QList>

#include "shell/company/CompanyRecord.h"
#include "shell/common/WindowRegistry.h"

class QComboBox;
class QLineEdit;
class QTabWidget;
class QPushButton;

namespace zelvora {

class AmountBox;

// "CADEMPE" (Cadastro do Zelvora): shows and edits the company record with its printing
// settings. Saving writes the whole record and ends the program; "Volta" closes without writing.
class CompanyScreen : public FormWindow {
    Q_OBJECT
  public:
    static constexpr const char* kName = "CADEMPE";
    static constexpr const char* kSavedMessage = "Operação realizada. O software será fechado.";

    explicit CompanyScreen(QWidget* parent = nullptr);
    void load() override;

    // The record as the boxes hold it (the fee as typed, not as shown).
    CompanyRecord record() const;
    // Menu "Grava" / Command16.
    void save();

  protected:
    // Enter and Tab follow the screen's focus order across both tab pages, bringing forward the
    // page of the box that takes the focus.
    bool focusNextPrevChild(bool next) override;

  private:
    void fill(const CompanyRecord& record);

    QTabWidget* tabs_ = nullptr;
    QLineEdit* a1_ = nullptr;   // nome
    QLineEdit* a9_ = nullptr;   // end
    QLineEdit* a12_ = nullptr;  // cidade (phone)
    QLineEdit* a23_ = nullptr;  // cnpj
    QLineEdit* a4_ = nullptr;   // fone (opening hours)
    QLineEdit* ie_ = nullptr;
    QLineEdit* a15_ = nullptr;
    QLineEdit* a6_ = nullptr;
    QLineEdit* a11_ = nullptr;
    QComboBox* x1_ = nullptr;
    QLineEdit* a10_ = nullptr;  // COMP
    QComboBox* combo1_ = nullptr;
    QLineEdit* x5_ = nullptr;
    QLineEdit* a5_ = nullptr;  // fee, shown as "#,##0.00" while not focused
    QPushButton* command7_ = nullptr;
    QPushButton* command16_ = nullptr;
    QList<QWidget*> focusOrder_;
    AmountBox* fee_ = nullptr;     // the fee box A5
    QString storedMonthlySwitch_;  // X1 as loaded, kept when it is neither entry
};

}  // namespace zelvora
