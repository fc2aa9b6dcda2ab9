#include "carwash/OrderPosting.h"

#include "carwash/ServiceOrders.h"
#include "data/Database.h"
#include "data/Numbering.h"
#include "shell/common/Money.h"
#include "shell/common/PtBr.h"

namespace zelvora {

namespace {

constexpr const char* kCashFile = "Caixa.Mdb";
constexpr const char* kCredit = "Crédito";

struct CarWashCredit {
    QString document;
    QString kind;
    QString amount;
    QString history;
    QString plan;
};

// Appends the credit to the cash book reachable as schema, under the next free number.
QString appendCredit(Database& db, const QString& schema, const CarWashCredit& c,
                     const QDate& day) {
    const QString table = schema + ".Cada";
    return Numbering::insertNext(db, table, "codigo", 7, [&](const QString& number) {
        db.execute("INSERT INTO " + table +
                       " (codigo, A1, A2, A3, A4, A5, A6, PLANO, NOME) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   {number, ptbr::isoDate(day), kCredit, c.document, c.kind,
                    Money::parseOrZero(c.amount).toText(), c.history, c.plan, QString("")});
    });
}

bool carries(Database& db, const QString& schema, const QString& number) {
    return db
        .scalar("SELECT 1 FROM " + schema + ".Cada WHERE A3 = ? AND PLANO IN (?, ?) LIMIT 1",
                {number, OrderPosting::kSlipPlan, OrderPosting::kClosingPlan})
        .isValid();
}

}  // namespace

void OrderPosting::attachCashBook(Database& db) {
    db.attach(kCashFile, "cx");
}

bool OrderPosting::carWashRowCarries(Database& db, const QString& number) {
    return carries(db, "cx", number);
}

std::optional<QString> OrderPosting::postClosedOrder(const ServiceOrderRecord& order,
                                                     const QDate& today) {
    Database db = Database::open(kCashFile);
    Transaction tx(db);
    if (carries(db, "main", order.number)) return std::nullopt;
    const QString number = appendCredit(
        db, "main", {order.number, kSlipPlan, order.value, order.client, kClosingPlan}, today);
    tx.commit();
    return number;
}

bool OrderPosting::postExitSlip(const ServiceOrderRecord& order, const QDate& today) {
    Database db = Database::open(ServiceOrders::kFile);
    attachCashBook(db);
    Transaction tx(db);
    const bool storedClosed = db.scalar("SELECT 1 FROM servi WHERE CODIGO = ? AND R10 = ? LIMIT 1",
                                        {order.number, orderstatus::kClosed})
                                  .isValid();
    if (storedClosed || carries(db, "cx", order.number)) return false;
    appendCredit(
        db, "cx",
        {order.number, order.doneBy, order.value, order.client + "-" + order.model, kSlipPlan},
        today);
    db.execute("UPDATE servi SET R10 = ? WHERE CODIGO = ? AND R10 = ?",
               {orderstatus::kClosed, order.number, orderstatus::kOpen});
    tx.commit();
    return true;
}

}  // namespace zelvora
