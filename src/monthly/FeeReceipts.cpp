#include "monthly/FeeReceipts.h"

#include "core/Plate.h"
#include "core/PtBr.h"
#include "data/Database.h"
#include "data/RecordRead.h"
#include "gate/TicketStore.h"
#include "ledger/CashBook.h"

namespace zelvora {

namespace {

// The receipt's "Crédito" row of the cash book; X1 (operator) is left without a value.
QString appendCashRow(Database& db, const FeePayment& p) {
    return CashBook::append(
        db,
        CashBook::entry({.kind = CashBook::kCredit,
                         .document = QString(""),
                         .form = p.plate.isNull() ? QString("") : p.plate,
                         .amount = p.total,
                         .history = p.customerName.isNull() ? QString("") : p.customerName,
                         .plan = QString(FeeReceipts::kCashPlan),
                         .date = p.today}),
        "cash");
}

}  // namespace

QString FeeReceipts::shownDueDate(const QString& stored) {
    const QDate due = ptbr::fromIso(stored);
    return due.isValid() ? ptbr::formatDate(due) : stored;
}

QList<FeeInstallmentRecord> FeeReceipts::openInstallments(const QString& customerName) {
    QList<FeeInstallmentRecord> open;
    Database db = Database::open(FeeInstallmentRecord::kFile);
    db.forEach("SELECT cd, data, valor, status FROM cada WHERE nome = ? ORDER BY rowid",
               {customerName.isNull() ? QString("") : customerName}, [&](const Row& row) {
                   if (row.value("status") != FeeInstallmentRecord::kOpen) return true;
                   open << FeeInstallmentRecord{row.value("cd"), shownDueDate(row.value("data")),
                                                row.value("valor"), row.value("status")};
                   return true;
               });
    return open;
}

bool FeeReceipts::receiptExists(const QString& number) {
    if (number.isEmpty()) return false;
    return TicketStore::exists(number);
}

FeePosting FeeReceipts::post(const FeePayment& p) {
    FeePosting out;
    if (p.total <= Money()) return out;  // a stored amount is never negative, nor a payment zero
    Database db = Database::open(TicketRecord::kFile);
    db.attach(CashBook::kFile, "cash");
    db.attach(FeeInstallmentRecord::kFile, "ledger");
    Transaction transaction(db);

    // The installment as the list showed it; the ledger's numbers are drawn again after a
    // customer's schedule is saved, so the number alone may name another installment by now.
    const FeeInstallmentRecord& shown = p.installment;
    const auto stored = db.first(
        "SELECT data, valor FROM ledger.cada WHERE cd = ? AND nome = ? AND status = ? "
        "COLLATE BINARY ORDER BY rowid LIMIT 1",
        {shown.number, p.customerName, QString(FeeInstallmentRecord::kOpen)});
    if (!stored || shownDueDate(stored->value("data")) != shown.dueDate ||
        stored->value("valor") != shown.amount) {
        // Rolled back, nothing written: the installment was paid, changed or removed at another
        // station since the list showed it.
        const bool gone = !db.first("SELECT 1 FROM ledger.cada WHERE cd = ?", {shown.number});
        throw ChangedElsewhere(installmentName(shown.number, p.customerName), gone);
    }
    const int paid = db.execute(
        "UPDATE ledger.cada SET status = ? WHERE cd = ? AND nome = ? AND data = ? AND valor = ? "
        "AND status = ? COLLATE BINARY",
        {QString(FeeInstallmentRecord::kPaid), shown.number, p.customerName, stored->value("data"),
         stored->value("valor"), QString(FeeInstallmentRecord::kOpen)});
    // Zero rows changed is no payment.
    if (paid == 0) throw ChangedElsewhere(installmentName(shown.number, p.customerName), false);

    out.cashNumber = appendCashRow(db, p);
    out.receiptNumber = TicketStore::addFeeReceipt(
        db, {Plate::normalise(p.plate), p.time.toString("hh:mm:ss"), p.total.toText(),
             p.vehicle.toUpper() + p.customerName, QString(kReceiptType), dateText(p.receiptDate)});
    transaction.commit();
    out.posted = true;
    return out;
}

QString FeeReceipts::installmentName(const QString& number, const QString& customerName) {
    return QString("O lançamento da parcela %1 de %2").arg(number, customerName);
}

QString FeeReceipts::dateText(const QDate& date) {
    if (!date.isValid()) return QString();
    return QString::number(date.day()) + "/" + ptbr::formatDate(date).mid(3);
}

}  // namespace zelvora
