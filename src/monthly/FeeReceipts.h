#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <optional>

#include "monthly/MonthlyCustomer.h"
#include "shell/common/Money.h"

namespace zelvora {

// The payment of one fee installment, as the receipt window hands it over.
struct FeePayment {
    QString customerName;  // the name box
    QString installment;   // the number of the chosen installment
    QString plate;         // the plate box as typed
    QString vehicle;       // the vehicle box as typed
    Money total;           // the total box
    QDate receiptDate;     // the date box
    QDate today;           // the cash row's date
    QTime time;            // the receipt row's time
};

// What a posting did.
struct FeePosting {
    // False when the installment is no longer this customer's open installment: nothing written.
    bool posted = false;
    QString receiptNumber;  // the receipt row's number in the tickets' sequence
    QString cashNumber;     // the cash row's number
};

// The monthly-fee receipts: the customers' open installments and the posting of one payment.
class FeeReceipts {
  public:
    static constexpr const char* kCashPlan = "Receita Mensalista";
    static constexpr const char* kReceiptType = "5";

    // The customer's installments still "Em aberto", in stored order.
    static QList<FeeInstallmentRecord> openInstallments(const QString& customerName);
    // True when a row of the ticket table holds this number ("" never matches).
    static bool receiptExists(const QString& number);

    // Posts the payment in one commit across the cash book, the fee ledger and the ticket table:
    // the "Crédito" cash row, the installment's "Pago" and the receipt row of type "5" numbered in
    // the tickets' own sequence. Only the row with that number, that customer and "Em aberto" is
    // paid; when there is none, nothing is written. Throws DbError when a file fails (nothing
    // written then either).
    static FeePosting post(const FeePayment& payment);

    // An amount as the receipt's boxes read it: a decimal comma, dots grouping thousands ("1.000"
    // is a thousand); nothing for text that is not an amount.
    static std::optional<Money> amountOf(const QString& text);

    // A receipt date as the masked date box's eight digits are laid out with "##/##/####": the
    // day loses its leading zero (5/12/2024).
    static QString dateText(const QDate& date);
};

}  // namespace zelvora
