#pragma once

#include <QList>

#include "data/RecordRead.h"
#include "shell/common/WindowRegistry.h"
#include "shell/company/CompanyRecord.h"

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
    // After another station saved the record: the boxes show it as stored.
    void showAsStored();

    QTabWidget* tabs_ = nullptr;
    QLineEdit* nameBox_ = nullptr;
    QLineEdit* addressBox_ = nullptr;
    QLineEdit* phoneBox_ = nullptr;
    QLineEdit* cnpjBox_ = nullptr;
    QLineEdit* hoursBox_ = nullptr;
    QLineEdit* noteLine1Box_ = nullptr;
    QLineEdit* noteLine2Box_ = nullptr;
    QLineEdit* noteLine3Box_ = nullptr;
    QLineEdit* noteLine4Box_ = nullptr;
    QComboBox* monthlySwitchCombo_ = nullptr;
    QLineEdit* parkingSpacesBox_ = nullptr;
    QComboBox* printerChannelCombo_ = nullptr;
    QLineEdit* fontSizeBox_ = nullptr;
    QLineEdit* entryFeeBox_ = nullptr;  // fee, shown as "#,##0.00" while not focused
    QPushButton* backButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QList<QWidget*> focusOrder_;
    AmountBox* fee_ = nullptr;     // the entry fee box
    QString storedMonthlySwitch_;  // the monthly switch as loaded, kept when it is neither entry
    RecordRead read_;              // the record's rows as the boxes were filled from them
};

}  // namespace zelvora
