#include "carwash/OrderPosting.h"

#include "carwash/ServiceOrders.h"
#include "cashbook/CashBook.h"
#include "data/Database.h"
#include "shell/common/Money.h"

namespace zelvora {

namespace {

struct CarWashCredit {
    QString document;
    QString kind;
    QString amount;
    QString history;
    QString plan;
};

// Appends the credit to the cash book reachable as schema. The operator is not written.
QString appendCredit(Database& db, const QString& schema, const CarWashCredit& c,
                     const QDate& day) {
    CashEntryRecord entry;
    entry.date = day;
    entry.operation = CashBook::kCredit;
    entry.document = c.document;
    entry.form = c.kind;
    entry.amount = Money::parseOrZero(c.amount);
    entry.history = c.history;
    entry.plan = c.plan;
    entry.companyName = QString("");
    return CashBook::append(db, entry, schema);
}

bool carries(Database& db, const QString& schema, const QString& number) {
    return db
        .scalar("SELECT 1 FROM " + schema + ".Cada WHERE A3 = ? AND PLANO IN (?, ?) LIMIT 1",
                {number, OrderPosting::kSlipPlan, OrderPosting::kClosingPlan})
        .isValid();
}

}  // namespace

Database OrderPosting::openWithCashBook() {
    Database db = Database::open(CashBook::kFile);
    db.attach(ServiceOrders::kFile, "sv");
    return db;
}

bool OrderPosting::carWashRowCarries(Database& db, const QString& number) {
    return carries(db, "main", number);
}

std::optional<QString> OrderPosting::postClosedOrder(const ServiceOrderRecord& order,
                                                     const QDate& today) {
    Database db = Database::open(CashBook::kFile);
    Transaction tx(db);
    if (carries(db, "main", order.number)) return std::nullopt;
    const QString number = appendCredit(
        db, "main", {order.number, kSlipPlan, order.value, order.client, kClosingPlan}, today);
    tx.commit();
    return number;
}

bool OrderPosting::postExitSlip(const ServiceOrderRecord& order, const QDate& today) {
    Database db = openWithCashBook();
    Transaction tx(db);
    const bool storedClosed =
        db.scalar("SELECT 1 FROM sv.servi WHERE CODIGO = ? AND R10 = ? LIMIT 1",
                  {order.number, orderstatus::kClosed})
            .isValid();
    if (storedClosed || carries(db, "main", order.number)) return false;
    appendCredit(
        db, "main",
        {order.number, order.doneBy, order.value, order.client + "-" + order.model, kSlipPlan},
        today);
    db.execute("UPDATE sv.servi SET R10 = ? WHERE CODIGO = ? AND R10 = ?",
               {orderstatus::kClosed, order.number, orderstatus::kOpen});
    tx.commit();
    return true;
}

}  // namespace zelvora
