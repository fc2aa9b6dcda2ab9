/*
 * Posts a car-wash order's credit to the cash book and marks a stored order as paid by that cash
 * row. Both postings work on one connection that holds the two files, inside one transaction: a
 * stored order is first checked against what the screen read, then the credit is appended, then
 * the order is marked. The commit comes last, so a return or an exception before it leaves both
 * files as they were.
 */
#include "carwash/OrderPosting.h"

#include "carwash/ServiceOrders.h"
#include "core/Money.h"
#include "data/Database.h"
#include "ledger/CashBook.h"

namespace zelvora {

namespace {

// The amount stays text, as the order holds it, until appendCredit parses it; text that is not an
// amount is posted as zero.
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

// Schema name of the attached orders' file. The calls below must pass it, because the connection's
// main file is the cash book.
const char* const kOrders = "sv";

}  // namespace

Database OrderPosting::openWithCashBook() {
    Database db = Database::open(CashBook::kFile);
    db.attach(ServiceOrders::kFile, kOrders);
    return db;
}

std::optional<OrderPosting::Posted> OrderPosting::postClosedOrder(const ServiceOrderRecord& order,
                                                                  const RecordRead& shown,
                                                                  const QDate& today) {
    Database db = openWithCashBook();
    Transaction tx(db);
    shown.check(db, ServiceOrders::kFile, kOrders);
    // Looked up inside the transaction, so an order already paid ends here before a cash row is
    // appended.
    const auto rowid = ServiceOrders::unpaidRow(db, kOrders, order.number);
    if (!rowid) return std::nullopt;
    Posted posted;
    posted.cashRow =
        appendCredit(db, {order.number, kSlipPlan, order.value, order.client, kClosingPlan}, today);
    // Marking needs the cash row's identifier, so the credit has to be appended first; when the
    // marking fails, leaving without the commit drops that credit too.
    if (!ServiceOrders::markPaid(db, kOrders, *rowid, posted.cashRow, false)) return std::nullopt;
    posted.read = ServiceOrders::readOrder(db, order.number, kOrders);
    tx.commit();
    return posted;
}

OrderPosting::SlipPosting OrderPosting::postExitSlip(const ServiceOrderRecord& order, bool stored,
                                                     const QDate& today, const RecordRead& shown) {
    Database db = openWithCashBook();
    Transaction tx(db);
    std::optional<qint64> rowid;
    // For an order not stored yet rowid stays empty, which skips the marking and the reading back
    // further down.
    if (stored) {
        shown.check(db, ServiceOrders::kFile, kOrders);
        rowid = ServiceOrders::unpaidRow(db, kOrders, order.number);
        if (!rowid) return {};
    }
    SlipPosting posting;
    // The history joins client and model: "Ana" and "Sedan" give "Ana-Sedan".
    posting.cashRow = appendCredit(
        db, {order.number, order.doneBy, order.value, order.client + "-" + order.model, kSlipPlan},
        today);
    if (rowid && !ServiceOrders::markPaid(db, kOrders, *rowid, posting.cashRow, true)) return {};
    if (rowid) posting.read = ServiceOrders::readOrder(db, order.number, kOrders);
    tx.commit();
    // Set after the commit, so the early returns above report posted as false.
    posting.posted = true;
    return posting;
}

}  // namespace zelvora
