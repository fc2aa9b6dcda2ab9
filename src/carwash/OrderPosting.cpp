#include "carwash/OrderPosting.h"

#include "carwash/ServiceOrders.h"
#include "ledger/CashBook.h"
#include "data/Database.h"
#include "core/Money.h"

namespace zelvora {

namespace {

struct CarWashCredit {
    QString document;
    QString kind;
    QString amount;
    QString history;
    QString plan;
};

// Appends the credit to the cash book (the connection's main file). The operator is not written.
QString appendCredit(Database& db, const CarWashCredit& c, const QDate& day) {
    return CashBook::append(db,
                            CashBook::entry({.kind = CashBook::kCredit,
                                             .document = c.document,
                                             .form = c.kind,
                                             .amount = Money::parseOrZero(c.amount),
                                             .history = c.history,
                                             .plan = c.plan,
                                             .date = day}),
                            "main");
}

const char* const kOrders = "sv";

}  // namespace

Database OrderPosting::openWithCashBook() {
    Database db = Database::open(CashBook::kFile);
    db.attach(ServiceOrders::kFile, kOrders);
    return db;
}

std::optional<QString> OrderPosting::postClosedOrder(const ServiceOrderRecord& order,
                                                     const QDate& today) {
    Database db = openWithCashBook();
    Transaction tx(db);
    const auto rowid = ServiceOrders::unpaidRow(db, kOrders, order.number);
    if (!rowid) return std::nullopt;
    const QString cashRow =
        appendCredit(db, {order.number, kSlipPlan, order.value, order.client, kClosingPlan}, today);
    if (!ServiceOrders::markPaid(db, kOrders, *rowid, cashRow, false)) return std::nullopt;
    tx.commit();
    return cashRow;
}

OrderPosting::SlipPosting OrderPosting::postExitSlip(const ServiceOrderRecord& order, bool stored,
                                                     const QDate& today) {
    Database db = openWithCashBook();
    Transaction tx(db);
    std::optional<qint64> rowid;
    if (stored) {
        rowid = ServiceOrders::unpaidRow(db, kOrders, order.number);
        if (!rowid) return {};
    }
    SlipPosting posting;
    posting.cashRow = appendCredit(
        db, {order.number, order.doneBy, order.value, order.client + "-" + order.model, kSlipPlan},
        today);
    if (rowid && !ServiceOrders::markPaid(db, kOrders, *rowid, posting.cashRow, true)) return {};
    tx.commit();
    posting.posted = true;
    return posting;
}

}  // namespace zelvora
