/*
 * Stores the car-wash orders in table servi and settles which are still to be paid: an order
 * counts as paid once its CAIXA column holds a cash row, whatever its status says. Methods given a
 * Database and a schema work on the caller's connection, so they can share its transaction; the
 * others open their own. Save checks the caller's earlier read before replacing an order and
 * returns a fresh one for the next write. For an exit, toChargeAtExit lists the open unpaid orders
 * of a plate and day, and changedSince tells whether that list still holds.
 */
#include "carwash/ServiceOrders.h"

#include <algorithm>

#include "core/Money.h"
#include "core/Plate.h"
#include "core/PtBr.h"
#include "data/Database.h"
#include "data/Numbering.h"

namespace zelvora {

namespace {

// The one rule of an order not paid yet: no cash row has been stored with it.
const char* const kUnpaid = "COALESCE(CAIXA, '') = ''";

ServiceOrderRecord fromRow(const Row& row) {
    return ServiceOrderRecord{row.value("CODIGO"), row.value("R2"), row.value("R3"),
                              row.value("R4"),     row.value("R5"), row.value("R6"),
                              row.value("R7"),     row.value("R8"), row.value("R9"),
                              row.value("R10"),    row.value("R11")};
}

// The values of R2 to R11 in column order, shared by INSERT and UPDATE. The number is left out
// because INSERT needs it in front, while UPDATE puts the rowid behind.
Params fieldsOf(const ServiceOrderRecord& o) {
    return {o.date,   o.client,  o.phone,    o.plate,  o.model,
            o.doneBy, o.service, o.service2, o.status, o.value};
}

// CAIXA is not among the columns; save adds it separately when a cash row already exists.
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
            // A constraint error is taken to mean that the number is in use and leads on to the
            // next free one. Any other failure is passed to the caller.
            if (!e.isConstraint()) throw;
        }
    }
    return Numbering::insertNext(db, "servi", "CODIGO", ServiceOrders::kNumberWidth,
                                 [&](const QString& number) {
                                     // Changes this function's own copy of the order, so the row
                                     // is stored with the number being tried.
                                     order.number = number;
                                     insert(db, order);
                                 });
}

}  // namespace

QString ServiceOrders::padNumber(const QString& typed) {
    return Numbering::padTyped(typed, kNumberWidth);
}

// Reserves nothing: two stations can be given the same number, and insertNew settles it when they
// save.
QString ServiceOrders::nextNumber() {
    Database db = Database::open(kFile);
    return Numbering::next(db, "servi", "CODIGO", kNumberWidth);
}

int ServiceOrders::count() {
    Database db = Database::open(kFile);
    return db.scalar("SELECT COUNT(*) FROM servi").toInt();
}

// Returns the order without a RecordRead, so its result cannot be checked for changes before a
// write; load is the one for editing.
std::optional<ServiceOrderRecord> ServiceOrders::find(const QString& number) {
    Database db = Database::open(kFile);
    const auto row = db.first("SELECT * FROM servi WHERE CODIGO = ?", {number});
    if (!row) return std::nullopt;
    return fromRow(*row);
}

QString ServiceOrders::recordName(const QString& number) {
    return "A ordem de serviço " + number;
}

RecordRead ServiceOrders::readOrder(Database& db, const QString& number, const QString& schema) {
    RecordRead read(recordName(number));
    read.read(db, kFile, "servi", "CODIGO = ?", {number}, schema);
    return read;
}

std::optional<ServiceOrders::Loaded> ServiceOrders::load(const QString& number) {
    Database db = Database::open(kFile);
    // The read first: a write of another station between the two reads then shows on screen and
    // fails the check, where the other order would let the screen's older values overwrite it.
    RecordRead read = readOrder(db, number);
    const auto row = db.first("SELECT * FROM servi WHERE CODIGO = ?", {number});
    if (!row) return std::nullopt;
    return Loaded{fromRow(*row), std::move(read)};
}

// Replaces the order only when its number is still the loaded one; otherwise it adds a new row and
// leaves the loaded order as it was.
ServiceOrders::Saved ServiceOrders::save(const ServiceOrderRecord& shown,
                                         const QString& loadedNumber, const RecordRead& loaded,
                                         const QDate& today, const QString& paidBy) {
    Saved saved;
    ServiceOrderRecord& order = saved.order;
    // order refers into saved, so the corrections below reach the caller.
    order = shown;
    order.number = padNumber(shown.number);
    const QDate date = ptbr::parseDate(shown.date);
    order.date = ptbr::formatDate(date.isValid() ? date : today);
    // Text that is not an amount is stored as zero, and a readable one in the uniform form of
    // toText.
    order.value = Money::parseOrZero(shown.value).toText();

    Database db = Database::open(kFile);
    Transaction tx(db);
    std::optional<qint64> rowid;
    // Both sides are padded, so a typed short number still matches. An empty number always leads
    // to an insert.
    if (!order.number.isEmpty() && order.number == padNumber(loadedNumber)) {
        // The stored order the screen shows: still as read, or nothing is written.
        loaded.check(db);
        const auto stored = db.first("SELECT rowid FROM servi WHERE CODIGO = ?", {order.number});
        if (!stored) throw ChangedElsewhere(recordName(order.number), true);
        Params params = fieldsOf(order);
        // Goes last, because the rowid is the final placeholder of the UPDATE.
        params << stored->rowid();
        db.execute(
            "UPDATE servi SET R2 = ?, R3 = ?, R4 = ?, R5 = ?, R6 = ?, R7 = ?, R8 = ?, R9 = ?, "
            "R10 = ?, R11 = ? WHERE rowid = ?",
            params);
        rowid = stored->rowid();
    } else {
        // The number may come back different from the one asked for, and the steps below must use
        // the stored one.
        order.number = insertNew(db, order);
        // Must follow the insert directly, as a further insert on this connection would change it.
        rowid = db.lastInsertRowid();
        // Covers an exit slip posted before the order was stored: the order is recorded as paid,
        // so its credit is not offered again.
        if (!paidBy.isEmpty())
            db.execute("UPDATE servi SET CAIXA = ? WHERE rowid = ?", {paidBy, *rowid});
    }
    // Asked after the writes, so a cash row stored just above counts as paid.
    const bool paid = !unpaidRow(db, "main", order.number).has_value();
    // Read before the commit, so it describes this save and not a later write from another
    // station.
    saved.read = readOrder(db, order.number);
    tx.commit();
    // Only a closed order without a cash row is offered: PAGO and RECEBER never ask, nor does
    // FECHADA once it has been posted.
    saved.offerPosting = order.status == orderstatus::kClosed && !paid;
    return saved;
}

bool ServiceOrders::remove(const QString& number, const RecordRead& shown) {
    Database db = Database::open(kFile);
    Transaction tx(db);
    shown.check(db);
    const bool deleted = db.execute("DELETE FROM servi WHERE CODIGO = ?", {number}) > 0;
    // Nothing deleted is an error only if the caller had read the order. With an empty read, for a
    // number merely typed, the result is simply false.
    if (!deleted && shown.found()) throw ChangedElsewhere(recordName(number), true);
    tx.commit();
    return deleted;
}

std::vector<ServiceOrders::Charge> ServiceOrders::toChargeAtExit(const QString& plate,
                                                                 const QDate& day) {
    if (plate.trimmed().isEmpty()) return {};
    Database db = Database::open(kFile);
    return toChargeAtExit(db, "main", plate, day);
}

std::vector<ServiceOrders::Charge> ServiceOrders::toChargeAtExit(Database& db,
                                                                 const QString& schema,
                                                                 const QString& plate,
                                                                 const QDate& day) {
    std::vector<Charge> orders;
    // A blank plate returns nothing, so it cannot collect the orders stored without one.
    if (plate.trimmed().isEmpty()) return orders;
    // Both plates are normalised, so differences in spelling do not matter. The schema is placed
    // in the text because SQL cannot bind a name; plate and status are bound.
    for (const Row& row :
         db.select(QString("SELECT rowid, CODIGO, R2, R11 FROM %1.servi WHERE PLATE_KEY(R5) = ? "
                           "AND R10 = ? AND %2 ORDER BY rowid")
                       .arg(schema, kUnpaid),
                   {Plate::normalise(plate), orderstatus::kOpen})) {
        // R2 is text in dd/mm/yyyy form, so the day is compared here as a parsed date.
        if (ptbr::parseDate(row.value("R2")) != day) continue;
        orders.push_back(
            Charge{row.rowid(), Money::parseOrZero(row.value("R11")), row.value("CODIGO")});
    }
    return orders;
}

// Returns the first difference found, or nothing when the shown list still holds. Shown orders are
// checked in their given order, and added ones only after all of those match.
std::optional<ServiceOrders::ChargeChange> ServiceOrders::changedSince(
    Database& db, const QString& schema, const QString& plate, const QDate& day,
    const std::vector<Charge>& shown) {
    using Kind = ChargeChange::Kind;
    for (const Charge& order : shown) {
        ChargeChange change{Kind::Value, order.number, order.value, Money(), QString()};
        const auto row =
            db.first(QString("SELECT CODIGO, R2, R10, R11, %2 AS unpaid, PLATE_KEY(R5) = ? AS "
                             "samePlate FROM %1.servi WHERE rowid = ?")
                         .arg(schema, kUnpaid),
                     {Plate::normalise(plate), order.rowid});
        // A rowid can be reused after a deletion, so the number must match as well before the row
        // is taken for the same order.
        if (!row || row->value("CODIGO") != order.number) {
            change.kind = Kind::Gone;
            return change;
        }
        change.now = Money::parseOrZero(row->value("R11"));
        change.status = row->value("R10");
        // The first matching reason wins: an order both paid and closed is reported as paid. One
        // that is only repriced from 30,00 to 35,00 passes the first three tests and is reported
        // with both amounts.
        if (row->raw("unpaid").toInt() != 1)
            change.kind = Kind::Paid;
        else if (change.status != orderstatus::kOpen)
            change.kind = Kind::Closed;
        else if (row->raw("samePlate").toInt() != 1 || ptbr::parseDate(row->value("R2")) != day)
            change.kind = Kind::Moved;
        else if (change.now != order.value)
            change.kind = Kind::Value;
        else
            continue;
        return change;
    }
    for (const Charge& now : toChargeAtExit(db, schema, plate, day)) {
        const bool wasShown = std::any_of(shown.begin(), shown.end(), [&](const Charge& order) {
            return order.rowid == now.rowid;
        });
        // An added order has no earlier value, so the old amount is an empty Money and the new one
        // its current value.
        if (!wasShown) return ChargeChange{Kind::Added, now.number, Money(), now.value, {}};
    }
    return std::nullopt;
}

// Empty both for a paid order and for a number that does not exist; a caller that must tell them
// apart has to know that the row is there.
std::optional<qint64> ServiceOrders::unpaidRow(Database& db, const QString& schema,
                                               const QString& number) {
    const auto row =
        db.first(QString("SELECT rowid FROM %1.servi WHERE CODIGO = ? AND %2").arg(schema, kUnpaid),
                 {number});
    if (!row) return std::nullopt;
    return row->rowid();
}

// Returns true only when this call marked the order. The unpaid condition is part of the UPDATE
// itself, so a second attempt matches no row and cannot replace the first cash row.
bool ServiceOrders::markPaid(Database& db, const QString& schema, qint64 rowid,
                             const QString& cashRow, bool closeIfOpen, bool onlyIfOpen) {
    const QString status = closeIfOpen ? "CASE WHEN R10 = ? THEN ? ELSE R10 END" : "R10";
    // The parameters are added in the order of the placeholders: cash row, the two statuses of the
    // CASE if used, rowid, and last the status required by onlyIfOpen.
    Params params{cashRow};
    if (closeIfOpen) params << orderstatus::kOpen << orderstatus::kClosed;
    params << rowid;
    QString where = QString("rowid = ? AND %1").arg(kUnpaid);
    if (onlyIfOpen) {
        where += " AND R10 = ?";
        params << orderstatus::kOpen;
    }
    return db.execute(QString("UPDATE %1.servi SET CAIXA = ?, R10 = %2 WHERE %3")
                          .arg(schema, status, where),
                      params) == 1;
}

}  // namespace zelvora
