#include "carwash/ServiceOrders.h"

#include "carwash/OrderPosting.h"
#include "data/Database.h"
#include "data/Numbering.h"
#include "shell/common/Money.h"
#include "shell/common/PtBr.h"

namespace zelvora {

namespace {

ServiceOrderRecord fromRow(const Row& row) {
    return ServiceOrderRecord{row.value("CODIGO"), row.value("R2"), row.value("R3"),
                              row.value("R4"),     row.value("R5"), row.value("R6"),
                              row.value("R7"),     row.value("R8"), row.value("R9"),
                              row.value("R10"),    row.value("R11")};
}

Params fieldsOf(const ServiceOrderRecord& o) {
    return {o.date,   o.client,  o.phone,    o.plate,  o.model,
            o.doneBy, o.service, o.service2, o.status, o.value};
}

void insert(Database& db, const ServiceOrderRecord& order) {
    Params params{order.number};
    params += fieldsOf(order);
    db.execute(
        "INSERT INTO servi (CODIGO, R2, R3, R4, R5, R6, R7, R8, R9, R10, R11) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        params);
}

// Adds the order under its own number when that is free, else under the next free one.
QString insertNew(Database& db, ServiceOrderRecord order) {
    if (!order.number.isEmpty()) {
        try {
            insert(db, order);
            return order.number;
        } catch (const DbError& e) {
            if (!e.isConstraint()) throw;
        }
    }
    return Numbering::insertNext(db, "servi", "CODIGO", ServiceOrders::kNumberWidth,
                                 [&](const QString& number) {
                                     order.number = number;
                                     insert(db, order);
                                 });
}

}  // namespace

QString ServiceOrders::padNumber(const QString& typed) {
    return Numbering::padTyped(typed, kNumberWidth);
}

QString ServiceOrders::nextNumber() {
    Database db = Database::open(kFile);
    return Numbering::next(db, "servi", "CODIGO", kNumberWidth);
}

int ServiceOrders::count() {
    Database db = Database::open(kFile);
    return db.scalar("SELECT COUNT(*) FROM servi").toInt();
}

std::optional<ServiceOrderRecord> ServiceOrders::find(const QString& number) {
    Database db = Database::open(kFile);
    const auto row = db.first("SELECT * FROM servi WHERE CODIGO = ?", {number});
    if (!row) return std::nullopt;
    return fromRow(*row);
}

ServiceOrders::Saved ServiceOrders::save(const ServiceOrderRecord& shown,
                                         const QString& loadedNumber, const QDate& today) {
    Saved saved;
    ServiceOrderRecord& order = saved.order;
    order = shown;
    order.number = padNumber(shown.number);
    const QDate date = ptbr::parseDate(shown.date);
    order.date = ptbr::formatDate(date.isValid() ? date : today);
    order.value = Money::parseOrZero(shown.value).toText();

    Database db = OrderPosting::openWithCashBook();
    Transaction tx(db);
    bool wasClosed = false;
    bool replaced = false;
    saved.storedStatus = orderstatus::kOpen;
    if (!order.number.isEmpty() && order.number == padNumber(loadedNumber)) {
        if (const auto stored =
                db.first("SELECT rowid, R10 FROM servi WHERE CODIGO = ?", {order.number})) {
            saved.storedStatus = stored->value("R10");
            wasClosed = saved.storedStatus == orderstatus::kClosed;
            Params params = fieldsOf(order);
            params << stored->rowid();
            db.execute(
                "UPDATE servi SET R2 = ?, R3 = ?, R4 = ?, R5 = ?, R6 = ?, R7 = ?, R8 = ?, R9 = ?, "
                "R10 = ?, R11 = ? WHERE rowid = ?",
                params);
            replaced = true;
        }
    }
    if (!replaced) order.number = insertNew(db, order);
    const bool posted = wasClosed || OrderPosting::carWashRowCarries(db, order.number);
    tx.commit();
    saved.offerPosting = order.status == orderstatus::kClosed && !posted;
    return saved;
}

void ServiceOrders::setStatus(const QString& number, const QString& status) {
    Database db = Database::open(kFile);
    db.execute("UPDATE servi SET R10 = ? WHERE CODIGO = ?", {status, number});
}

bool ServiceOrders::remove(const QString& number) {
    Database db = Database::open(kFile);
    return db.execute("DELETE FROM servi WHERE CODIGO = ?", {number}) > 0;
}

}  // namespace zelvora
