/*
 * Maps agreement records to and from the rows of table CADA, opening the database anew in each
 * operation that reads or writes. find() can hand out the rows behind a record as a RecordRead,
 * and the caller gives them back to save() or remove(). Both check them inside the transaction
 * that does the write, so nothing can change between check and write.
 */
#include "catalogues/Agreements.h"

#include "data/Database.h"
#include "data/RecordRead.h"

namespace zelvora {

namespace {

AgreementRecord fromRow(const Row& row) {
    AgreementRecord r;
    r.name = row.value("A1");
    r.priceTable = row.value("X1");
    r.contact = row.value("a2");
    r.address = row.value("a3");
    r.complement = row.value("a4");
    r.city = row.value("a5");
    r.state = row.value("a6");
    r.phone1 = row.value("a8");
    r.phone2 = row.value("a9");
    r.settlementDay = row.value("a10");
    r.period = row.value("a11");
    r.cnpj = row.value("a12");
    r.notes = row.value("a13");
    r.valuePerVehicle = row.value("a17");
    return r;
}

// The stored fields in the column order of kColumns.
Params fieldsOf(const AgreementRecord& r) {
    return {r.name,  r.priceTable, r.contact,   r.address,   r.complement,     r.city,
            r.state, QString(""),  r.phone1,    r.phone2,    r.settlementDay,  r.period,
            r.cnpj,  r.notes,      QString(""), QString(""), r.valuePerVehicle};
}

// fieldsOf() fills these 17 columns by position, so a column added here needs its value at the
// same place there. Index 7, for example, is a7 and receives an empty string, and index 8 is a8
// with the first telephone.
const QStringList kColumns = {"A1", "X1",  "a2",  "a3",  "a4",  "a5",  "a6",  "a7", "a8",
                              "a9", "a10", "a11", "a12", "a13", "a15", "a16", "a17"};

constexpr const char* kFile = "conveni.mdb";

// The stored rows of the name, as a record the messages name "O convênio <name>".
RecordRead rowsNamed(Database& db, const QString& name) {
    RecordRead read("O convênio " + name);
    read.read(db, kFile, "CADA", "A1 = ?", {name});
    return read;
}

}  // namespace

QStringList Agreements::names() {
    Database db = Database::open("conveni.mdb");
    QStringList result;
    db.forEach("SELECT A1 FROM CADA ORDER BY A1", {}, [&](const Row& row) {
        result << row.value("A1");
        return true;
    });
    return result;
}

std::vector<std::pair<QString, QString>> Agreements::nameAndPhone() {
    Database db = Database::open("conveni.mdb");
    std::vector<std::pair<QString, QString>> result;
    db.forEach("SELECT A1, a8 FROM CADA ORDER BY A1", {}, [&](const Row& row) {
        result.emplace_back(row.value("A1"), row.value("a8"));
        return true;
    });
    return result;
}

std::optional<AgreementRecord> Agreements::find(const QString& name, RecordRead* read) {
    Database db = Database::open(kFile);
    // The rows are taken before the values shown: a write between the two makes a save refused,
    // never lost.
    if (read) *read = rowsNamed(db, name);
    // If several rows share the name, the one with the lowest rowid is shown, which is also the
    // one remove() deletes.
    const auto row = db.first("SELECT * FROM CADA WHERE A1 = ? ORDER BY rowid", {name});
    if (!row) return std::nullopt;
    AgreementRecord record = fromRow(*row);
    // The messages then use the stored spelling instead of the one typed.
    if (read) read->setRecord("O convênio " + record.name);
    return record;
}

// Accepts either an agreement's name or a table's own name. An agreement tied to table "T1" gives
// "T1"; a name with no agreement, or one without a table, comes back unchanged.
QString Agreements::priceTableFor(const QString& choice) {
    const auto agreement = find(choice);
    if (!agreement || agreement->priceTable.isEmpty()) return choice;
    return agreement->priceTable;
}

Agreements::SaveResult Agreements::save(const AgreementRecord& record) {
    RecordRead notRead;
    return save(record, notRead);
}

Agreements::SaveResult Agreements::save(const AgreementRecord& record, RecordRead& read) {
    Database db = Database::open(kFile);
    Transaction transaction(db);
    // Must precede the UPDATE, which would otherwise alter the very rows being compared. If the
    // check throws, commit() is not reached.
    read.check(db);
    QStringList assignments;
    for (const QString& column : kColumns) assignments << column + " = ?";
    Params params = fieldsOf(record);
    // One more value for the WHERE clause: 17 assignments and the name make 18 parameters.
    params << record.name;
    SaveResult result = SaveResult::Changed;
    // A count of 0 means no row has this name, and the record is inserted instead. The default "0"
    // goes into a copy, leaving the caller's record as it was.
    if (db.execute("UPDATE CADA SET " + assignments.join(", ") + " WHERE A1 = ?", params) == 0) {
        AgreementRecord added = record;
        if (added.valuePerVehicle.isEmpty()) added.valuePerVehicle = "0";
        const QString placeholders = QStringList(kColumns.size(), "?").join(", ");
        db.execute("INSERT INTO CADA (" + kColumns.join(", ") + ") VALUES (" + placeholders + ")",
                   fieldsOf(added));
        result = SaveResult::Added;
    }
    // Read inside the transaction, so the rows are those just written and not a later change. The
    // caller's read is replaced only after the commit, so a failed save leaves it intact.
    RecordRead stored = rowsNamed(db, record.name);
    transaction.commit();
    read = std::move(stored);
    return result;
}

bool Agreements::remove(const QString& name) {
    return remove(name, RecordRead());
}

bool Agreements::remove(const QString& name, const RecordRead& read) {
    Database db = Database::open(kFile);
    Transaction transaction(db);
    read.check(db);
    // Takes out a single row even when the name occurs more than once; the result is false when
    // there was none to delete.
    const bool deleted = db.execute(
                             "DELETE FROM CADA WHERE rowid = (SELECT rowid FROM CADA WHERE A1 = ? "
                             "ORDER BY rowid LIMIT 1)",
                             {name}) > 0;
    transaction.commit();
    return deleted;
}

}  // namespace zelvora
