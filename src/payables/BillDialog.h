#pragma once

#include <QDate>
#include <optional>

#include "core/Money.h"
#include "data/RecordRead.h"
#include "payables/BillRecord.h"
#include "shell/common/WindowRegistry.h"

class QComboBox;
class QLineEdit;

namespace zelvora {

// The bill dialog "Contas" ("Baixa"): one bill, settled, changed or deleted here. The bill search
// opens it modal on a control number.
class BillDialog : public FormWindow {
    Q_OBJECT
  public:
    static constexpr const char* kName = "bxx";

    explicit BillDialog(QWidget* parent = nullptr);
    void load() override;

    // Loads the bill with this control number; a number no bill has leaves the dialog empty.
    void openBill(const QString& code);

    void settle();
    void change();
    void remove();

  private:
    void build();
    void leavePaidAmount();
    // The operation and description are required; the amounts must read as amounts.
    bool validate();
    BillRecord fromScreen() const;
    // After another station changed or deleted the bill: the dialog shows it as it now is, or
    // holds no bill when it is gone.
    void showAsNow();
    void clearBill();
    // Rebuilds the search window's list and closes the dialog.
    void finish(bool emptyCodeFirst);

    QComboBox* operationCombo_ = nullptr;
    QLineEdit* issueDateBox_ = nullptr;
    QLineEdit* documentNumberBox_ = nullptr;
    QLineEdit* dueDateBox_ = nullptr;
    QLineEdit* operationDateBox_ = nullptr;
    QComboBox* documentTypeCombo_ = nullptr;
    QLineEdit* valueBox_ = nullptr;
    QComboBox* descriptionCombo_ = nullptr;
    QLineEdit* paidAmountBox_ = nullptr;
    QLineEdit* paidWithDocumentBox_ = nullptr;
    QLineEdit* supplierBox_ = nullptr;
    QComboBox* accountPlanCombo_ = nullptr;
    QLineEdit* daysLateBox_ = nullptr;
    QLineEdit* interestPercentBox_ = nullptr;
    QLineEdit* interestBox_ = nullptr;
    QLineEdit* codeBox_ = nullptr;
    // The stored bill as the dialog read it: its change, deletion and settlement check it.
    RecordRead read_;
};

}  // namespace zelvora
