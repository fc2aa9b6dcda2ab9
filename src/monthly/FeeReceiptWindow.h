#pragma once

#include <QList>

#include "monthly/FeeReceiptPrintout.h"
#include "monthly/MonthlyCustomer.h"
#include "shell/common/WindowRegistry.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace zelvora {

// The monthly-fee receipt "RECIBO": one installment of a monthly customer paid, posted to the
// cash book, the fee ledger and the ticket table, and printed.
class FeeReceiptWindow : public FormWindow {
    Q_OBJECT
  public:
    static constexpr const char* kName = "RECIBO";

    explicit FeeReceiptWindow(QWidget* parent = nullptr);
    void load() override;

    // The commands of the menu and of the picture buttons.
    void save();
    void clearScreen();
    // Loads the customer of the name box: plates, fee, due day and open installments.
    void loadCustomer();
    // Takes an installment of the list as the one being paid.
    void chooseInstallment(int row);

  private:
    void build();
    void showInstallments(const QList<FeeInstallmentRecord>& open);
    // Sub-Total := Mensalidade + Extra; Total := Sub-Total + Multa (written in the amount
    // pattern, as the boxes show amounts).
    void computeSubtotal();
    void computeTotal();
    // No installment chosen any more: the next save asks for one.
    void dropChosenInstallment();
    // The customer's open installments as the ledger now holds them, none chosen.
    void showLedgerAsStored();
    void print();
    FeeReceiptFields fields() const;

    QComboBox* customerCombo_ = nullptr;
    QLineEdit* documentBox_ = nullptr;
    QComboBox* modelCombo_ = nullptr;
    QComboBox* plateCombo_ = nullptr;
    QLineEdit* periodBox_ = nullptr;
    QLineEdit* feeBox_ = nullptr;
    QLineEdit* extraBox_ = nullptr;
    QLineEdit* subtotalBox_ = nullptr;
    QLineEdit* fineBox_ = nullptr;
    QLineEdit* totalBox_ = nullptr;
    QLineEdit* dateBox_ = nullptr;
    QComboBox* employeeCombo_ = nullptr;
    QLineEdit* receiptNumberBox_ = nullptr;
    QLineEdit* dueDayBox_ = nullptr;
    QLineEdit* copiesBox_ = nullptr;
    QTableWidget* installmentGrid_ = nullptr;
    QLineEdit* installmentNumberBox_ = nullptr;
    QLineEdit* openTotalBox_ = nullptr;
    QLineEdit* companyNameBox_ = nullptr;
    QLineEdit* companyAddressBox_ = nullptr;
    QLineEdit* companyPhoneBox_ = nullptr;
    QLineEdit* companyCnpjBox_ = nullptr;
    QLineEdit* fontSizeBox_ = nullptr;
    QLabel* printerChannelLabel_ = nullptr;
    QLineEdit* documentTextBox_ = nullptr;
    // The installments the list shows, row by row, as read.
    QList<FeeInstallmentRecord> listed_;
    // The installment the number box names, as the list showed it, and the customer it was chosen
    // for.
    FeeInstallmentRecord chosen_;
    QString chosenFor_;
};

}  // namespace zelvora
