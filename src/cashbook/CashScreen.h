#pragma once

#include <QDate>
#include <optional>

#include "ledger/CashLedger.h"
#include "shell/common/Dialogs.h"
#include "core/Money.h"
#include "shell/common/WindowRegistry.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zelvora {
class AmountBox;
}

namespace zelvora {

// The cash screen "Caixa": the manual entry of cash rows, one day's rows with their debit and
// credit totals and a general balance, the payment forms, the deletions and the plate search.
class CashScreen : public FormWindow {
    Q_OBJECT
  public:
    static constexpr const char* kName = "CAIXA";
    static constexpr const char* kFailed = kNotDoneMessage;
    // "Exclui" found the entry the screen shows changed or deleted since it was read.
    static constexpr const char* kChangedElsewhere =
        "Lançamento alterado ou excluído em outra estação. A exclusão não foi realizada.";

    explicit CashScreen(QWidget* parent = nullptr);
    void load() override;

    // The toolbar's and menus' operations.
    void save();
    void startNew();
    void deleteEntry();
    void openSearch();
    void openReports();
    // The bottom row's and the payment-form button's operations.
    void deleteTicket();
    void searchPlate();
    void editPaymentForms();

  private:
    enum class BalanceSpan { Today, UpToToday };

    void build();
    void leaveDate();
    void pick(int row);
    // Lists the day and computes the balance over the span; a file that cannot be read leaves
    // an empty list and zero totals after the failure message.
    void showDay(const QDate& day, BalanceSpan span);
    void fillList(const CashListing& listing);
    void appendLine(const CashListedRow& row, const QString& amountCell);
    void showTotals();
    void refillPaymentForms();
    QDate typedDate() const;

    QLineEdit* dateBox_ = nullptr;
    QComboBox* operationCombo_ = nullptr;
    QLineEdit* documentBox_ = nullptr;
    QComboBox* paymentFormCombo_ = nullptr;
    QLineEdit* valueBox_ = nullptr;
    AmountBox* amount_ = nullptr;
    QComboBox* descriptionCombo_ = nullptr;
    QComboBox* accountPlanCombo_ = nullptr;
    QLineEdit* entryNumberBox_ = nullptr;
    QLabel* companyNameLabel_ = nullptr;
    QTableWidget* entryGrid_ = nullptr;
    QLabel* debitTotalLabel_ = nullptr;
    QLabel* creditTotalLabel_ = nullptr;
    QLabel* balanceLabel_ = nullptr;
    QLineEdit* ticketBox_ = nullptr;
    QLineEdit* plateBox_ = nullptr;

    // The stored entry whose number stands in the entry number box (picked or saved last), as it
    // was read; none once this screen deleted it.
    std::optional<CashRowRef> shown_;

    Money debit_;
    Money credit_;
    Money balance_;
};

}  // namespace zelvora
