/*
 * Writes, closes, deletes and reads the rows of PEDIDO, and keeps the gate cash lines and the
 * plate memory in step with new tickets. The methods that take a Database work on the caller's
 * connection, so several changes can share one transaction; the others open a connection for
 * themselves. Each row read as a record is selected with kColumns and turned into a TicketRecord
 * by fromRow, so a new column has to be added to both. A stay is written open by writeIn, read
 * again by openStay and closed by closeStay, all recognising it by its exit time and type.
 */
#include "gate/TicketStore.h"

#include "catalogues/StayPricing.h"
#include "core/Money.h"
#include "core/Plate.h"
#include "core/PtBr.h"
#include "data/Numbering.h"

namespace zelvora {

namespace {

// The function-local static gives the setter and the writer one shared hook, empty until a test
// sets it.
std::function<void(Database&, const QString&)>& beforeInsertHook() {
    static std::function<void(Database&, const QString&)> hook;
    return hook;
}

// A null string is replaced by the empty text because the car park lists test A4 = '', which SQL
// never finds true for NULL. An open ticket with a null exitTime must therefore be stored with ''.
QVariant text(const QString& value) {
    return value.isNull() ? QString("") : value;
}

// The fee is written only when one is charged.
QVariant entryFeeValue(const QString& fee) {
    // An invalid QVariant stands for SQL NULL, so a ticket without a fee comes back from fromRow
    // with amountNull set.
    if (!EntryFee::applies(fee)) return QVariant();
    return fee;
}

const char* kColumns = TicketStore::kColumns;

}  // namespace

// Passing an empty function switches the hook off again, since writeIn tests it before calling.
void TicketStore::setBeforeInsertHook(std::function<void(Database&, const QString&)> hook) {
    beforeInsertHook() = std::move(hook);
}

// Attaching the plate file to the same connection lets one commit cover the ticket, its cash line
// and the plate memory. An exception from writeIn skips the commit.
WrittenTicket TicketStore::write(const NewTicket& ticket) {
    Database db = Database::open(TicketRecord::kFile);
    db.attach(kPlateMemoryFile, "plates");
    Transaction transaction(db);
    WrittenTicket written = writeIn(db, ticket, "main", "plates");
    transaction.commit();
    return written;
}

WrittenTicket TicketStore::writeIn(Database& db, const NewTicket& ticket, const QString& cadaSchema,
                                   const QString& plateSchema) {
    const QString pedido = cadaSchema + ".PEDIDO";
    const QString date = ptbr::formatDate(ticket.date);
    const QString plate = ticket.plate.toUpper();
    const QString model = ticket.model.toUpper();
    // The exit time alone decides the form of the row: "14:30" writes a closed ticket with a cash
    // line, an empty one an open stay.
    const bool closed = !ticket.exitTime.isEmpty();

    WrittenTicket written;
    // The callback may run again with another number when the first was taken meanwhile. The value
    // list is built inside it, so a repeat starts afresh and does not append to the old values.
    written.number = Numbering::insertNext(
        db, pedido, "Codigo", TicketRecord::kNumberWidth, [&](const QString& number) {
            if (beforeInsertHook()) beforeInsertHook()(db, number);
            Params values{number, plate, text(ticket.entryTime), text(ticket.exitTime)};
            if (closed) {
                // A ticket looked up for exit still on the desk: the row is born closed.
                values << text(ticket.amountBox) << model << text(ticket.codeBox);
            } else {
                // While the stay is open, A7 holds the entry fee or NULL, and the type is "2" for
                // a monthly plate, otherwise "0".
                values << entryFeeValue(ticket.entryFee) << model
                       << QString(ticket.monthly ? TicketRecord::kMonthly : TicketRecord::kHourly);
            }
            values << date << text(ticket.customerType) << text(ticket.colour)
                   << text(ticket.operatorName);
            // Values are bound by position: the eleven appended above must keep the order of
            // kColumns, from Codigo to ope. Reordering that constant would put values in the wrong
            // columns here, though fromRow, which reads by name, would not notice.
            db.execute(
                QString("INSERT INTO %1 (%2) VALUES (?,?,?,?,?,?,?,?,?,?,?)").arg(pedido, kColumns),
                values);
        });

    // The cash line has its own number sequence, seven wide, in CX. For an open stay
    // cashLineNumber stays empty.
    if (closed) {
        const QString cx = cadaSchema + ".CX";
        written.cashLineNumber =
            Numbering::insertNext(db, cx, "CODIGO", kCashLineWidth, [&](const QString& number) {
                db.execute(
                    QString("INSERT INTO %1 (CODIGO, C1, C2, C3, C6, x1, C9) "
                            "VALUES (?,?,?,?,?,?,'C')")
                        .arg(cx),
                    {number, date, QString("Entrada caixa.Placa ") + ticket.plate,
                     text(ticket.amountBox), text(ticket.codeBox), text(ticket.customerType)});
            });
    }

    rememberPlate(db, plateSchema, ticket.plate, ticket.model, ticket.colour);
    return written;
}

void TicketStore::rememberPlate(Database& db, const QString& plateSchema, const QString& plate,
                                const QString& model, const QString& colour) {
    // ON CONFLICT needs a unique index on a1. The latest values replace the old ones, so an empty
    // model or colour also overwrites a remembered one, and a1 takes the spelling given last.
    db.execute(QString("INSERT INTO %1.A1 (a1, a2, a3) VALUES (?,?,?) ON CONFLICT (a1) DO UPDATE "
                       "SET a1 = excluded.a1, a2 = excluded.a2, a3 = excluded.a3")
                   .arg(plateSchema),
               {plate, text(model), text(colour)});
}

std::optional<PlateMemory> TicketStore::plateMemory(const QString& plate) {
    Database db = Database::open(kPlateMemoryFile);
    auto row = db.first("SELECT a1, a2, a3 FROM A1 WHERE a1 = ?", {Plate::normalise(plate)});
    if (!row) return std::nullopt;
    return PlateMemory{row->value("a1"), row->value("a2"), row->value("a3")};
}

// No number means the whole table. An empty string is still a number here: it only looks for a row
// whose Codigo is ''.
int TicketStore::removeIn(Database& db, const std::optional<QString>& number,
                          const QString& cadaSchema) {
    const QString table = cadaSchema + ".PEDIDO";
    if (number)
        return db.execute(
            QString("DELETE FROM %1 WHERE rowid = (SELECT rowid FROM %1 WHERE Codigo = ? LIMIT 1)")
                .arg(table),
            {*number});
    return db.execute(QString("DELETE FROM %1").arg(table));
}

int TicketStore::remove(const std::optional<QString>& number) {
    Database db = Database::open(TicketRecord::kFile);
    Transaction transaction(db);
    const int removed = removeIn(db, number);
    transaction.commit();
    return removed;
}

// COALESCE counts a NULL exit time as open too, unlike TicketRecord::inCarPark. The type test is
// then what keeps out fee receipts, type "5", whose exit time is never written.
std::optional<TicketRecord> TicketStore::openStay(Database& db, const QString& number,
                                                  const QString& cadaSchema) {
    const auto open = db.first(QString("SELECT %1 FROM %2.PEDIDO WHERE Codigo = ? AND "
                                       "COALESCE(A4, '') = '' AND A11 IN ('0', '2')")
                                   .arg(kColumns, cadaSchema),
                               {number});
    if (!open) return std::nullopt;
    return fromRow(*open);
}

bool TicketStore::closeStay(Database& db, const StayClosing& c, const QString& cadaSchema) {
    // The WHERE repeats the test of openStay, so checking and closing are one statement: if the
    // stay was closed since it was read, no row changes and the result is false. The number is
    // bound last because its placeholder comes last.
    const int closed = db.execute(
        QString("UPDATE %1.PEDIDO SET ope = ?, A1 = ?, A2 = ?, A10 = ?, A11 = ?, A7 = ?, A4 = ?, "
                "x1 = ?, D = ? "
                "WHERE Codigo = ? AND COALESCE(A4, '') = '' AND A11 IN ('0', '2')")
            .arg(cadaSchema),
        {c.operatorName, c.plate, c.entryTime, c.model, c.type, c.amount, c.exitTime,
         c.customerType, c.date, c.number});
    return closed == 1;
}

// Receipts draw from the same number sequence as tickets. A4 is not among the columns written,
// which is how exitTimeNull marks these rows and why A4 = '' passes over them.
QString TicketStore::addFeeReceipt(Database& db, const FeeReceiptRow& r,
                                   const QString& cadaSchema) {
    const QString pedido = cadaSchema + ".PEDIDO";
    return Numbering::insertNext(
        db, pedido, "Codigo", TicketRecord::kNumberWidth, [&](const QString& number) {
            db.execute(QString("INSERT INTO %1 (Codigo, A1, A2, A7, A10, A11, D) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?)")
                           .arg(pedido),
                       {number, r.plate, r.time, r.amount, r.vehicle, r.type, r.date});
        });
}

bool TicketStore::exists(const QString& number) {
    Database db = Database::open(TicketRecord::kFile);
    return db.scalar("SELECT 1 FROM PEDIDO WHERE Codigo = ? LIMIT 1", {number}).isValid();
}

std::vector<TicketRecord> TicketStore::select(Database& db, const QString& filter,
                                              const Params& params) {
    std::vector<TicketRecord> rows;
    db.forEach(QString("SELECT %1 FROM PEDIDO %2").arg(kColumns, filter), params,
               [&](const Row& row) {
                   rows.push_back(fromRow(row));
                   return true;
               });
    return rows;
}

// Dates are stored as dd/mm/yyyy text, which does not sort by day, so the wanted dates are listed
// singly instead of as a range. Two dates give "WHERE D IN (?, ?)"; the customer type is bound
// after them, matching its place in the filter.
std::vector<TicketRecord> TicketStore::onDates(Database& db, const QStringList& dates,
                                               const std::optional<QString>& customerType) {
    Params params;
    for (const QString& date : dates) params << date;
    QStringList marks;
    for (int i = 0; i < dates.size(); ++i) marks << "?";
    QString filter = QString("WHERE D IN (%1)").arg(marks.join(", "));
    if (customerType) {
        filter += " AND x1 = ?";
        params << *customerType;
    }
    return select(db, filter, params);
}

std::vector<TicketRecord> TicketStore::onDates(const QStringList& dates) {
    Database db = Database::open(TicketRecord::kFile);
    return onDates(db, dates);
}

std::vector<TicketRecord> TicketStore::withNumber(const QString& number) {
    Database db = Database::open(TicketRecord::kFile);
    return select(db, "WHERE Codigo = ? ORDER BY CAST(Codigo AS INTEGER) DESC", {number});
}

std::vector<TicketRecord> TicketStore::withPlate(const QString& plate) {
    // Every row keeps its plate in the plate form: the first test finds the rows through the plate
    // index (its collation ignores letter case), the second keeps the ones of exactly that form.
    const QString stored = Plate::normalise(plate);
    Database db = Database::open(TicketRecord::kFile);
    return select(db,
                  "WHERE A1 = ? AND A1 = ? COLLATE BINARY ORDER BY CAST(Codigo AS INTEGER) DESC",
                  {stored, stored});
}

// Numbers are text and grow wider past 99999, so they are compared as integers: as text, "100000"
// would sort before "99999". A bound of 0 is a real bound here, whereas page takes it as none.
std::vector<TicketRecord> TicketStore::pageBelow(std::optional<qint64> below, int limit) {
    Database db = Database::open(TicketRecord::kFile);
    if (below)
        return select(db,
                      "WHERE CAST(Codigo AS INTEGER) < ? ORDER BY CAST(Codigo AS INTEGER) DESC "
                      "LIMIT ?",
                      {*below, limit});
    return select(db, "ORDER BY CAST(Codigo AS INTEGER) DESC LIMIT ?", {limit});
}

// The NULL flags are kept beside the texts because inCarPark must tell an unwritten exit time from
// an empty one.
TicketRecord TicketStore::fromRow(const Row& row) {
    TicketRecord t;
    t.number = row.value("Codigo");
    t.plate = row.value("A1");
    t.entryTime = row.value("A2");
    t.exitTime = row.value("A4");
    t.exitTimeNull = row.isNull("A4");
    t.amount = row.value("A7");
    t.amountNull = row.isNull("A7");
    t.model = row.value("A10");
    t.type = row.value("A11");
    t.date = row.value("D");
    t.customerType = row.value("x1");
    t.colour = row.value("x2");
    t.operatorName = row.value("ope");
    return t;
}

namespace {
// The first ticket of PEDIDO that a filter (with its ordering) selects.
std::optional<TicketRecord> firstTicket(const QString& filter, const Params& params) {
    Database db = Database::open(TicketRecord::kFile);
    auto row = db.first(QString("SELECT %1 FROM PEDIDO %2").arg(kColumns, filter), params);
    if (!row) return std::nullopt;
    return TicketStore::fromRow(*row);
}
}  // namespace

// Typing "42" finds ticket "00042"; loadExact, which does not pad, would not.
std::optional<TicketRecord> TicketStore::load(const QString& number) {
    return firstTicket("WHERE Codigo = ?",
                       {Numbering::padTyped(number, TicketRecord::kNumberWidth)});
}

std::optional<TicketRecord> TicketStore::loadExact(const QString& number) {
    return firstTicket("WHERE Codigo = ?", {number});
}

// Only the exit time is tested, not the type, so a row under checkout is found as well while A4 is
// still ''.
std::optional<TicketRecord> TicketStore::findInCarPark(const QString& plate) {
    return firstTicket("WHERE A1 = ? AND A4 = '' ORDER BY CAST(Codigo AS INTEGER) DESC LIMIT 1",
                       {Plate::normalise(plate)});
}

std::optional<TicketRecord> TicketStore::findByPlate(const QString& plate) {
    return firstTicket("WHERE A1 = ? ORDER BY CAST(Codigo AS INTEGER) DESC LIMIT 1",
                       {Plate::normalise(plate)});
}

// The clause goes into the SQL as it stands with nothing bound, so callers pass fixed text,
// complete with its WHERE.
std::vector<TicketRecord> TicketStore::list(const QString& where) {
    std::vector<TicketRecord> result;
    Database db = Database::open(TicketRecord::kFile);
    db.forEach(QString("SELECT %1 FROM PEDIDO %2 ORDER BY CAST(Codigo AS INTEGER) DESC")
                   .arg(kColumns, where),
               {}, [&](const Row& row) {
                   result.push_back(fromRow(row));
                   return true;
               });
    return result;
}

// Conditions and parameters are added in the same order, with the limit last. NotHourly below 120
// with limit 50 gives "WHERE A11 <> '0' AND CAST(Codigo AS INTEGER) < ?", bound to 120 and 50.
// Paging by number rather than offset means tickets added meanwhile do not shift the next page.
std::vector<TicketRecord> TicketStore::page(Listing listing, qint64 below, int limit) {
    std::vector<TicketRecord> result;
    QStringList conditions;
    if (listing == Listing::NotHourly) conditions << "A11 <> '0'";
    Params params;
    if (below > 0) {
        conditions << "CAST(Codigo AS INTEGER) < ?";
        params << below;
    }
    params << limit;
    const QString where = conditions.isEmpty() ? QString() : "WHERE " + conditions.join(" AND ");
    Database db = Database::open(TicketRecord::kFile);
    db.forEach(QString("SELECT %1 FROM PEDIDO %2 ORDER BY CAST(Codigo AS INTEGER) DESC LIMIT ?")
                   .arg(kColumns, where),
               params, [&](const Row& row) {
                   result.push_back(fromRow(row));
                   return true;
               });
    return result;
}

// Type "0" alone selects the rows; the exit time is not looked at. A stay leaves this list when
// its type changes, as closeStay does with the type it is given.
std::vector<TicketRecord> TicketStore::inYard() {
    std::vector<TicketRecord> result;
    Database db = Database::open(TicketRecord::kFile);
    db.forEach(QString("SELECT %1 FROM PEDIDO WHERE A11 = '0' ORDER BY CAST(Codigo AS INTEGER)")
                   .arg(kColumns),
               {}, [&](const Row& row) {
                   result.push_back(fromRow(row));
                   return true;
               });
    return result;
}

std::vector<TicketRecord> TicketStore::carPark() {
    return list("WHERE A4 = ''");
}

std::vector<TicketRecord> TicketStore::monthlyInCarPark() {
    return list("WHERE A4 = '' AND A11 = '2'");
}

}  // namespace zelvora
