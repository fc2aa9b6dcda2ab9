#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <optional>

#include "core/Money.h"
#include "monthly/MonthlyCustomer.h"

namespace zelvora {

// The payment of one fee installment, as the receipt window hands it over.
struct FeePayment {
    QString customerName;  // the name box
    // The chosen installment as the list showed it: number, due date and stored amount.
    FeeInstallmentRecord installment;
    QString plate;      // the plate box as typed
    QString vehicle;    // the vehicle box as typed
    Money total;        // the total box
    QDate receiptDate;  // the date box
    QDate today;        // the cash row's date
    QTime time;         // the receipt row's time
};

// What a posting did.
struct FeePosting {
    // False when the total is not above zero: nothing written.
    bool posted = false;
    QString receiptNumber;  // the receipt row's number in the tickets' sequence
    QString cashNumber;     // the cash row's number
};

// The monthly-fee receipts: the customers' open installments and the posting of one payment.
class FeeReceipts {
  public:
    static constexpr const char* kCashPlan = "Receita Mensalista";
    static constexpr const char* kReceiptType = "5";

    // The customer's installments still "Em aberto", in stored order: the due date as shown
    // (dd/mm/yyyy), the amount as stored.
    static QList<FeeInstallmentRecord> openInstallments(const QString& customerName);
    // True when a row of the ticket table holds this number ("" never matches).
    static bool receiptExists(const QString& number);

    // Posts the payment in one commit across the cash book, the fee ledger and the ticket table:
    // the "Crédito" cash row, the installment's "Pago" and the receipt row of type "5" numbered in
    // the tickets' own sequence. Only the installment as the list showed it is paid: that number,
    // that customer, that due date, that amount, still "Em aberto". When the ledger no longer
    // holds it so (paid at another station, removed, renumbered or changed meanwhile) nothing is
    // written and ChangedElsewhere names the installment; when the total is not above zero nothing
    // is written either. Throws DbError when a file fails (nothing written then either).
    static FeePosting post(const FeePayment& payment);

    // How messages name an installment: "O lançamento da parcela 000003 de JOÃO DA SILVA".
    static QString installmentName(const QString& number, const QString& customerName);

    // A stored due date as the list shows it: dd/mm/yyyy, or the stored text when it is no date.
    static QString shownDueDate(const QString& stored);

    // A receipt date as the masked date box's eight digits are laid out with "##/##/####": the
    // day loses its leading zero (5/12/2024).
    static QString dateText(const QDate& date);
};

}  // namespace zelvora
