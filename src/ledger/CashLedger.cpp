#include "ledger/CashLedger.h"

#include "core/Plate.h"
#include "core/PtBr.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "ledger/CashBook.h"

namespace zelvora {

namespace {

// The stored values a later change or deletion compares with what was read.
const QStringList kStoredColumns = {"codigo", "A1", "A2",    "A3",   "A4",
                                    "A5",     "A6", "PLANO", "NOME", "X1"};

bool keyed(Database& db) {
    return db.scalar("SELECT count(*) FROM pragma_table_info('Cada') WHERE name = 'chave'")
               .toInt() > 0;
}

void add(CashListing& listing, const Row& row) {
    CashListedRow listed{CashBook::fromRow(row), CashLedger::refOf(row)};
    if (CashBook::isDebit(listed.entry.operation)) listing.debit += listed.entry.amount;
    if (CashBook::isCredit(listed.entry.operation)) listing.credit += listed.entry.amount;
    listing.rows.push_back(std::move(listed));
}

}  // namespace

void CashLedger::prepareKeys(Database& db) {
    if (keyed(db)) return;
    // The counter only grows: the key of a deleted row is never handed out again.
    db.executeScript(
        "ALTER TABLE Cada ADD COLUMN chave INTEGER;"
        "CREATE TABLE IF NOT EXISTS CadaChave (ultima INTEGER NOT NULL);"
        "INSERT INTO CadaChave (ultima) SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM CadaChave);"
        "CREATE TRIGGER IF NOT EXISTS Cada_chave AFTER INSERT ON Cada WHEN NEW.chave IS NULL "
        "BEGIN"
        "  UPDATE CadaChave SET ultima = ultima + 1;"
        "  UPDATE Cada SET chave = (SELECT ultima FROM CadaChave) WHERE rowid = NEW.rowid; "
        "END;");
}

void CashLedger::prepareChangeLog(Database& db) {
    // The same objects as a new installation's book holds (install/Caixa.Mdb.sql).
    const QString logs =
        "BEGIN"
        "  UPDATE CadaMudanca SET ultima = ultima + 1;"
        "  INSERT INTO CadaMudou (seq, codigo, linha) SELECT ultima, OLD.codigo, OLD.rowid "
        "FROM CadaMudanca;"
        "  DELETE FROM CadaMudou WHERE seq <= (SELECT ultima FROM CadaMudanca) - 1000; "
        "END;";
    db.executeScript(
        "CREATE TABLE IF NOT EXISTS CadaMudanca (ultima INTEGER NOT NULL);"
        "INSERT INTO CadaMudanca (ultima) SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM CadaMudanca);"
        "CREATE TABLE IF NOT EXISTS CadaMudou (seq INTEGER PRIMARY KEY, codigo TEXT, "
        "linha INTEGER NOT NULL);"
        "CREATE TRIGGER IF NOT EXISTS Cada_mudou_altera AFTER UPDATE OF codigo, A1, A2, A3, A4, "
        "A5, A6, PLANO, NOME, X1 ON Cada " +
        logs + "CREATE TRIGGER IF NOT EXISTS Cada_mudou_exclui AFTER DELETE ON Cada " + logs);
}

CashRowRef CashLedger::refOf(const Row& row) {
    CashRowRef ref;
    ref.rowid = row.rowid();
    ref.chave = row.raw("chave");
    for (const QString& column : kStoredColumns) ref.stored << row.raw(column);
    return ref;
}

CashRowFilter CashLedger::sameRow(const CashRowRef& ref) {
    return {"rowid = ? AND chave IS ?", {ref.rowid, ref.chave}};
}

CashRowFilter CashLedger::unchanged(const CashRowRef& ref) {
    QStringList same;
    for (const QString& column : kStoredColumns) same << column + " IS ? COLLATE BINARY";
    CashRowFilter filter = sameRow(ref);
    filter.sql += " AND " + same.join(" AND ");
    filter.params += ref.stored;
    return filter;
}

CashListedRow CashLedger::append(const CashEntryRecord& entry) {
    Database db = Database::open(CashBook::kFile);
    Transaction tx(db);
    CashBook::append(db, entry);
    const std::optional<Row> row =
        db.first("SELECT rowid, * FROM Cada WHERE rowid = ?", {db.lastInsertRowid()});
    if (!row) throw DbError(DbError::Kind::Other, "the appended cash row cannot be read back");
    tx.commit();
    return {CashBook::fromRow(*row), refOf(*row)};
}

CashListing CashLedger::day(const QDate& day) {
    CashListing listing;
    Database db = Database::open(CashBook::kFile);
    db.forEach("SELECT rowid, * FROM Cada WHERE A1 = ? ORDER BY CAST(codigo AS INTEGER)",
               {ptbr::isoDate(day)}, [&](const Row& row) {
                   add(listing, row);
                   return true;
               });
    return listing;
}

namespace {
// The histories a plate can be: the plate index holds them by their plate form. The plate search
// writes the condition as the index does, so that the index serves it.
constexpr const char* kPlateHistory = "length(A6) <= 16";
}  // namespace

QString CashLedger::plateIndex() {
    return QString(
               "CREATE INDEX IF NOT EXISTS Cada_placa ON Cada (PLATE_KEY(A6), CAST(codigo AS "
               "INTEGER)) WHERE %1")
        .arg(kPlateHistory);
}

CashListing CashLedger::plate(const QString& plate) {
    CashListing listing;
    Database db = Database::open(CashBook::kFile);
    // A history that is a plate is short (the plate index holds the histories of up to 16
    // characters by their plate form); one typed exactly as searched is found by the history
    // index whatever its length. The plate forms are compared here.
    const QString wanted = Plate::normalise(plate);
    if (wanted.isEmpty()) return listing;
    db.forEach(
        QString("SELECT rowid, * FROM Cada WHERE A6 = ? OR (PLATE_KEY(A6) = ? AND %1) ORDER BY "
                "CAST(codigo AS INTEGER)")
            .arg(kPlateHistory),
        {plate, wanted}, [&](const Row& row) {
            if (!row.isNull("A6") && Plate::normalise(row.value("A6")) == wanted) add(listing, row);
            return true;
        });
    return listing;
}

Money CashLedger::balanceOf(const QDate& day) {
    Database db = Database::open(CashBook::kFile);
    return CashBook::totals(db, day, day).balance();
}

Money CashLedger::balanceUpTo(const QDate& day) {
    Database db = Database::open(CashBook::kFile);
    return CashBook::totalsUpTo(db, day).balance();
}

bool CashLedger::remove(const CashRowRef& row) {
    const CashRowFilter same = unchanged(row);
    Database db = Database::open(CashBook::kFile);
    Transaction tx(db);
    const int deleted = db.execute("DELETE FROM Cada WHERE " + same.sql, same.params);
    tx.commit();
    return deleted > 0;
}

int CashLedger::correct(Database& db, const CashRowRef& row, const CashEntryRecord& e) {
    // A field without a value is written NULL, as it was read.
    const auto optionalText = [](const std::optional<QString>& value) {
        return value ? QVariant(*value) : QVariant();
    };
    const CashRowFilter same = unchanged(row);
    Params params{ptbr::isoDate(e.date), e.operation,       optionalText(e.document),
                  optionalText(e.form),  e.amount.toText(), optionalText(e.history),
                  optionalText(e.plan)};
    params += same.params;
    return db.execute(
        "UPDATE Cada SET A1 = ?, A2 = ?, A3 = ?, A4 = ?, A5 = ?, A6 = ?, PLANO = ? WHERE " +
            same.sql,
        params);
}

int CashLedger::eraseAll() {
    Database db = Database::open(CashBook::kFile);
    // The entries present now: the keys given so far (and the entries from before keys).
    const qint64 newestKey = db.scalar("SELECT ultima FROM CadaChave").toLongLong();
    // Its turn comes between the short writes of a station posting entry after entry.
    db.tryOftenWhenBusy();
    Transaction tx(db);
    QStringList columns;
    for (const Row& column : db.select("SELECT name FROM pragma_table_info('Cada')"))
        columns << column.value("name");
    const QString list = columns.join(", ");
    // Entries posted since, set aside with their place in the file, go back as they were.
    db.execute("CREATE TEMP TABLE CadaMantida AS SELECT rowid AS linha, " + list +
                   " FROM Cada WHERE chave > ?",
               {newestKey});
    // Without triggers on the table, one statement frees its pages and those of its indexes
    // without reading the entries one by one (the connection overwrites the freed pages with
    // zeros, so no erased entry stays in the file); the triggers come back, as they were, in the
    // same commit, so no other station ever writes without them.
    const std::vector<Row> triggers = db.select(
        "SELECT name, sql FROM sqlite_master WHERE type = 'trigger' AND tbl_name = 'Cada' "
        "ORDER BY rowid");
    for (const Row& trigger : triggers)
        db.execute(QString("DROP TRIGGER \"%1\"").arg(trigger.value("name")));
    const int emptied = db.execute("DELETE FROM Cada");
    for (const Row& trigger : triggers) db.executeScript(trigger.value("sql"));
    // The sums of the book left: none until the entries kept go back in (their triggers add them).
    db.execute("DELETE FROM CadaDia");
    db.execute("DELETE FROM CadaMes");
    const int kept = db.execute("INSERT INTO Cada (rowid, " + list + ") SELECT linha, " + list +
                                " FROM temp.CadaMantida");
    db.execute("DROP TABLE temp.CadaMantida");
    const int erased = emptied - kept;
    // The record of changes counts the deletions but lists none of them: a reader that saw the
    // book before finds the changes after the last it saw gone, and starts over.
    if (erased > 0) {
        db.execute("UPDATE CadaMudanca SET ultima = ultima + ?", {erased});
        db.execute("DELETE FROM CadaMudou");
    }
    tx.commit();
    return erased;
}

QString CashLedger::dateCell(const CashEntryRecord& row) {
    return ptbr::formatDate(row.date);
}

QString CashLedger::amountCell(const CashEntryRecord& row) {
    return row.amount.formatGrid();
}

}  // namespace zelvora
