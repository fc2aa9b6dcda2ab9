/*
 * Reads, saves and deletes a monthly customer whose data lies in three database files: the record,
 * the plates and the fee ledger, joined by the customer's name. load reads the files one after the
 * other and returns, beside the rows to show, a RecordRead of what was stored. save and remove
 * take that RecordRead back and check it before they write, on one connection that holds all three
 * files, so a single transaction covers the whole change. save also returns the stored
 * installments and a new RecordRead, which the caller needs for its next save or remove.
 */
#include "monthly/MonthlyRegister.h"

#include <QSet>

#include "core/PtBr.h"
#include "data/Database.h"
#include "data/Numbering.h"
#include "gate/PlateLookup.h"
#include "shell/common/Guard.h"

namespace zelvora {

namespace {

// valuesOf supplies its values by position in this order, and the INSERT in save has one
// placeholder for each of the seventeen columns. The UPDATE in save spells out the same order by
// hand, so a change here has to be made in all three places.
const char* kRecordColumns =
    "A1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a15, a16, a17, X1";

// Turns a null QString into an empty one, so that a key or field without a value is bound as empty
// text; in SQL a comparison with NULL matches no row.
QVariant text(const QString& value) {
    return value.isNull() ? QString("") : value;
}

// Reads by column name, so the order of the SELECT does not matter here. a7 is selected but has no
// field in the record.
MonthlyCustomerRecord recordOf(const Row& row) {
    MonthlyCustomerRecord r;
    r.name = row.value("A1");
    r.company = row.value("a2");
    r.address = row.value("a3");
    r.complement = row.value("a4");
    r.city = row.value("a5");
    r.state = row.value("a6");
    r.phone1 = row.value("a8");
    r.phone2 = row.value("a9");
    r.dueDay = row.value("a10");
    r.period = row.value("a11");
    r.document = row.value("a12");
    r.note = row.value("a13");
    r.plate = row.value("a15");
    r.model = row.value("a16");
    r.fee = row.value("a17");
    r.status = row.value("X1");
    return r;
}

// The field values in the order of kRecordColumns; a7 is always written empty.
Params valuesOf(const MonthlyCustomerRecord& r, const QString& fee) {
    // The fee is passed apart from the record because save replaces an empty one when it adds a
    // customer.
    return {text(r.name),   text(r.company),  text(r.address), text(r.complement), text(r.city),
            text(r.state),  QString(""),      text(r.phone1),  text(r.phone2),     text(r.dueDay),
            text(r.period), text(r.document), text(r.note),    text(r.plate),      text(r.model),
            text(fee),      text(r.status)};
}

// The ledger keeps due dates as ISO dates so that they compare; screens show dd/mm/yyyy.
QString storedDate(const QString& shown) {
    // "05/03/2025" is stored as "2025-03-05"; text that is no date is stored as it stands.
    const QDate date = ptbr::parseDate(shown);
    return date.isValid() ? ptbr::isoDate(date) : shown;
}

// The reverse of storedDate. Text that is no date passes through here too, so showing a row and
// saving it again keeps such text.
QString shownDate(const QString& stored) {
    const QDate date = ptbr::fromIso(stored);
    return date.isValid() ? ptbr::formatDate(date) : stored;
}

// The three files of a customer on one connection: the record's file is the main schema, the
// plates and the ledger are attached in the order every writer takes them.
constexpr const char* kPlatesSchema = "plates";
// The queries in save and remove write these schema names out as "plates." and "ledger.", so
// renaming a constant means changing those queries as well.
constexpr const char* kLedgerSchema = "ledger";

Database openCustomerFiles() {
    Database db = Database::open(MonthlyCustomerRecord::kFile);
    db.attach(CustomerPlateRecord::kFile, kPlatesSchema);
    db.attach(FeeInstallmentRecord::kFile, kLedgerSchema);
    return db;
}

// Given to RecordRead::check by save and remove. load opens each file on its own connection,
// whereas here the plates and the ledger are attached, so a file name has to be translated into
// the schema it has on the joined connection. Any other file name means the main schema.
QString schemaOf(const QString& file) {
    if (file == CustomerPlateRecord::kFile) return kPlatesSchema;
    if (file == FeeInstallmentRecord::kFile) return kLedgerSchema;
    return "main";
}

// Every stored row of the customer, table by table, on a connection of openCustomerFiles.
RecordRead readCustomer(Database& db, const QString& name) {
    // The tables and conditions must stay the same as those in load, because the result takes the
    // place of load's RecordRead after a save.
    RecordRead read(MonthlyRegister::recordName(name));
    const Params key{text(name)};
    read.read(db, MonthlyCustomerRecord::kFile, "CADA", "A1 = ?", key);
    read.read(db, CustomerPlateRecord::kFile, "PLACA", "A1 = ?", key, kPlatesSchema);
    read.read(db, FeeInstallmentRecord::kFile, "cada", "nome = ?", key, kLedgerSchema);
    return read;
}

// The table name goes into the SQL text because a placeholder can stand only for a value. It is
// "cada" when the ledger is the opened file and "ledger.cada" when it is attached; callers pass
// fixed text, not typed input.
QList<FeeInstallmentRecord> installmentsIn(Database& db, const QString& table,
                                           const QString& name) {
    QList<FeeInstallmentRecord> list;
    db.forEach(
        QString("SELECT cd, data, valor, status FROM %1 WHERE nome = ? ORDER BY rowid").arg(table),
        {text(name)}, [&](const Row& row) {
            list << FeeInstallmentRecord{row.value("cd"), shownDate(row.value("data")),
                                         row.value("valor"), row.value("status")};
            return true;
        });
    return list;
}

}  // namespace

QString MonthlyRegister::recordName(const QString& name) {
    return QString("O cliente mensalista %1").arg(name);
}

MonthlyRegister::Loaded MonthlyRegister::load(const QString& name) {
    // File by file, each read at one moment: the rows shown of a file are the rows its part of
    // the RecordRead holds (a file another station holds is named when it fails). The record's
    // own row comes first: its absence now is the customer deleted.
    Loaded loaded;
    loaded.read.setRecord(recordName(name));
    const Params key{text(name)};
    {
        Database db = Database::open(MonthlyCustomerRecord::kFile);
        // Has to live until both reads of this block are done, so that the RecordRead and the rows
        // shown come from the same state of the file. The block then ends it and closes the
        // connection before the next file is opened.
        const ReadMoment moment(db);
        loaded.read.read(db, MonthlyCustomerRecord::kFile, "CADA", "A1 = ?", key);
        // Without a row the record stays unset, but the plates and installments stored under the
        // name are still read.
        if (const auto row =
                db.first(QString("SELECT %1 FROM CADA WHERE A1 = ? ORDER BY rowid LIMIT 1")
                             .arg(kRecordColumns),
                         key))
            loaded.record = recordOf(*row);
    }
    {
        Database db = Database::open(CustomerPlateRecord::kFile);
        const ReadMoment moment(db);
        loaded.read.read(db, CustomerPlateRecord::kFile, "PLACA", "A1 = ?", key);
        db.forEach("SELECT A2, A3 FROM PLACA WHERE A1 = ? ORDER BY rowid", key,
                   [&](const Row& row) {
                       loaded.plates << CustomerPlateRecord{row.value("A2"), row.value("A3")};
                       return true;
                   });
    }
    Database db = Database::open(FeeInstallmentRecord::kFile);
    const ReadMoment moment(db);
    loaded.read.read(db, FeeInstallmentRecord::kFile, "cada", "nome = ?", key);
    loaded.installments = installmentsIn(db, "cada", name);
    return loaded;
}

QStringList MonthlyRegister::names() {
    QStringList names;
    Database db = Database::open(MonthlyCustomerRecord::kFile);
    db.forEach("SELECT A1 FROM CADA ORDER BY A1", {}, [&](const Row& row) {
        names << row.value("A1");
        return true;
    });
    return names;
}

QList<MonthlyCustomerRecord> MonthlyRegister::all() {
    QList<MonthlyCustomerRecord> list;
    Database db = Database::open(MonthlyCustomerRecord::kFile);
    db.forEach(QString("SELECT %1 FROM CADA ORDER BY A1").arg(kRecordColumns), {},
               [&](const Row& row) {
                   list << recordOf(row);
                   return true;
               });
    return list;
}

std::optional<MonthlyCustomerRecord> MonthlyRegister::find(const QString& name) {
    Database db = Database::open(MonthlyCustomerRecord::kFile);
    // The lowest rowid decides when a name is stored more than once; save updates and remove
    // deletes by the same rule.
    const auto row = db.first(
        QString("SELECT %1 FROM CADA WHERE A1 = ? ORDER BY rowid LIMIT 1").arg(kRecordColumns),
        {text(name)});
    if (!row) return std::nullopt;
    return recordOf(*row);
}

QList<CustomerPlateRecord> MonthlyRegister::plates(const QString& name) {
    QList<CustomerPlateRecord> list;
    Database db = Database::open(CustomerPlateRecord::kFile);
    db.forEach("SELECT A2, A3 FROM PLACA WHERE A1 = ? ORDER BY rowid", {text(name)},
               [&](const Row& row) {
                   list << CustomerPlateRecord{row.value("A2"), row.value("A3")};
                   return true;
               });
    return list;
}

QList<FeeInstallmentRecord> MonthlyRegister::installments(const QString& name) {
    Database db = Database::open(FeeInstallmentRecord::kFile);
    return installmentsIn(db, "cada", name);
}

bool MonthlyRegister::sameCustomer(const QString& a, const QString& b) {
    return sameCaseFolded(a, b);
}

MonthlyRegister::SaveOutcome MonthlyRegister::save(const MonthlyCustomerRecord& record,
                                                   const QList<CustomerPlateRecord>& plates,
                                                   const QList<FeeInstallmentRecord>& installments,
                                                   const QString& readFor, const RecordRead& read) {
    // readFor is the name the caller's rows were read under. Saving them under another name would
    // replace that customer's plates, so this is refused before a file is opened.
    if (!sameCustomer(readFor, record.name)) throw Refused(kRowsOfAnotherCustomer);
    const QVariant name = text(record.name);
    Database db = openCustomerFiles();
    Transaction transaction(db);
    // Must come before the first write: the plates are deleted a few steps below, and a later
    // check would meet this save's own changes.
    read.check(db, schemaOf);

    // An installment read for another customer carries the number of that customer's row.
    for (const FeeInstallmentRecord& i : installments) {
        if (i.number.isEmpty()) continue;
        // A number no longer in the ledger has no owner and passes; its installment is added
        // further down under a new number.
        const QVariant owner = db.scalar("SELECT nome FROM ledger.cada WHERE cd = ?", {i.number});
        if (owner.isValid() && !sameCustomer(owner.toString(), record.name))
            throw Refused(kRowsOfAnotherCustomer);
    }

    // Plates: the name's rows are replaced by the grid's, in grid order.
    db.execute("DELETE FROM plates.PLACA WHERE A1 = ?", {name});
    // The insertion order matters because the plates are read back by rowid. An empty grid leaves
    // the customer without plates.
    for (const CustomerPlateRecord& p : plates)
        db.execute("INSERT INTO plates.PLACA (A1, A2, A3) VALUES (?,?,?)",
                   {name, text(p.plate), text(p.model)});

    // The record: updated when the name is stored in any letter case, else added.
    SaveOutcome outcome;
    // Updating by rowid changes one row only and lets A1 itself take the letter case now typed.
    const QVariant rowid =
        db.scalar("SELECT rowid FROM main.CADA WHERE A1 = ? ORDER BY rowid LIMIT 1", {name});
    if (rowid.isValid()) {
        Params values = valuesOf(record, record.fee);
        // The rowid comes last, as the eighteenth value, to fill the WHERE clause.
        values << rowid;
        db.execute(
            "UPDATE main.CADA SET A1 = ?, a2 = ?, a3 = ?, a4 = ?, a5 = ?, a6 = ?, a7 = ?, "
            "a8 = ?, a9 = ?, a10 = ?, a11 = ?, a12 = ?, a13 = ?, a15 = ?, a16 = ?, "
            "a17 = ?, X1 = ? WHERE rowid = ?",
            values);
        outcome.result = SaveResult::Changed;
    } else {
        // Only a new record gets "0" for an empty fee; an update stores the empty text.
        const QString fee = record.fee.isEmpty() ? QString("0") : record.fee;
        db.execute(QString("INSERT INTO main.CADA (%1) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)")
                       .arg(kRecordColumns),
                   valuesOf(record, fee));
        outcome.result = SaveResult::Added;
    }

    // The ledger: kept open rows stay under their numbers, the other open rows of the name go, new
    // rows are numbered above the highest number stored. Paid rows are left as they stand.
    if (!installments.isEmpty()) {
        // An empty list skips this whole block, so saving without installments leaves the ledger
        // as it is and does not delete the open rows.
        QHash<QString, QString> storedStatus;  // number -> status of the name's stored rows
        db.forEach("SELECT cd, status FROM ledger.cada WHERE nome = ?", {name},
                   [&](const Row& row) {
                       storedStatus.insert(row.value("cd"), row.value("status"));
                       return true;
                   });
        // A number that is not stored gives an empty status and so counts as not paid.
        auto paid = [&](const QString& number) {
            return storedStatus.value(number) == FeeInstallmentRecord::kPaid;
        };
        // Numbers that are both in the list and stored for this name. With 000004 and 000005 open
        // and 000006 paid, a list of 000004 and one unnumbered row keeps 000004, deletes 000005,
        // leaves 000006 alone and adds the unnumbered row.
        QSet<QString> kept;
        for (const FeeInstallmentRecord& i : installments)
            if (!i.number.isEmpty() && storedStatus.contains(i.number)) kept.insert(i.number);
        for (auto it = storedStatus.cbegin(); it != storedStatus.cend(); ++it)
            if (!kept.contains(it.key()) && !paid(it.key()))
                db.execute("DELETE FROM ledger.cada WHERE cd = ?", {it.key()});

        // Numbers already dealt with in this save. When the list holds a kept number twice, the
        // first row updates it and the second is added as a new installment instead of overwriting
        // the first.
        QSet<QString> written;
        for (const FeeInstallmentRecord& i : installments) {
            const QString reference = FeeInstallmentRecord::kReferencePrefix + i.dueDate;
            if (kept.contains(i.number) && !written.contains(i.number)) {
                // Only the receipt marks an installment paid; a save neither undoes nor alters a
                // payment.
                if (!paid(i.number))
                    db.execute(
                        "UPDATE ledger.cada SET nome = ?, data = ?, refe = ?, valor = ?, "
                        "status = ? WHERE cd = ?",
                        {name, storedDate(i.dueDate), reference, text(i.amount), text(i.status),
                         i.number});
                written.insert(i.number);
            } else {
                // The rows dropped above are already gone at this point, so a number freed there
                // may be given out again; a number alone does not identify an installment across
                // saves.
                written.insert(Numbering::insertNext(
                    db, "ledger.cada", "cd", FeeInstallmentRecord::kNumberWidth,
                    [&](const QString& number) {
                        db.execute(
                            "INSERT INTO ledger.cada (cd, nome, data, refe, valor, status) "
                            "VALUES (?,?,?,?,?,?)",
                            {number, name, storedDate(i.dueDate), reference, text(i.amount),
                             text(i.status)});
                    }));
            }
        }
    }
    // Read back before the commit, on the same connection, so the caller gets this save's rows
    // with their new numbers and not another station's later change.
    outcome.installments = installmentsIn(db, "ledger.cada", record.name);
    outcome.read = readCustomer(db, record.name);

    // Whatever throws before this line leaves all three files unchanged.
    transaction.commit();
    return outcome;
}

// Removes all ledger rows of the name, paid ones included, then the plates and the first record
// row. The check again has to precede the deletes, and the single commit keeps plates or
// installments from being left behind without their customer if a step fails.
void MonthlyRegister::remove(const QString& name, const RecordRead& read) {
    Database db = openCustomerFiles();
    Transaction transaction(db);
    read.check(db, schemaOf);
    db.execute("DELETE FROM ledger.cada WHERE nome = ?", {text(name)});
    db.execute("DELETE FROM plates.PLACA WHERE A1 = ?", {text(name)});
    db.execute(
        "DELETE FROM main.CADA WHERE rowid = (SELECT rowid FROM main.CADA WHERE A1 = ? "
        "ORDER BY rowid LIMIT 1)",
        {text(name)});
    transaction.commit();
}

void MonthlyRegister::clearEntryCounts() {
    PlateLookup::removeAllEntries();
}

}  // namespace zelvora
