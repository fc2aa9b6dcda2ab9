/*
 * Stores suppliers in one database file and their contact persons in a second, tied together by
 * the supplier code. Loads of a full supplier end in loadOne, which runs one query, adds the
 * contacts and keeps the rows it read as a RecordRead. The caller hands that RecordRead back to
 * save or remove, which compare it with the stored rows inside their own transaction before they
 * write. No connection is kept between calls, so the RecordRead is the sole link from a load to a
 * later save.
 */
#include "payables/SupplierStore.h"

#include "core/PtBr.h"
#include "data/Database.h"
#include "data/Numbering.h"
#include "payables/SupplierFieldRules.h"
#include "shell/common/Guard.h"
#include "shell/common/Routines.h"

namespace zelvora {

namespace {

constexpr const char* kSuppliers = "FORNEX.MDB";
constexpr const char* kContacts = "forne2.MDB";
constexpr const char* kCarriers = "TRAN.mdb";

// The order matters: save binds the code for a1 and then valuesOf for the other 20 columns,
// position by position.
const char* const kColumns =
    "a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a14, a15, a16, a17, a18, a19, a20, a21, a24, "
    "a34";
// Codes are whole numbers; walking and numbering go by their value, which an index answers.
const char* const kCodeOrder = "CAST(a1 AS INTEGER)";

SupplierRecord recordOf(const Row& row) {
    SupplierRecord r;
    r.code = row["a1"];
    r.name = row["a2"];
    r.tradeName = row["a3"];
    r.registrationDate = row["a4"];
    r.phone1 = row["a5"];
    r.phone2 = row["a6"];
    r.fax = row["a7"];
    r.document = row["a8"];
    r.stateRegistration = row["a9"];
    r.address = row["a10"];
    r.district = row["a11"];
    r.city = row["a14"];
    r.state = row["a15"];
    r.postalCode = row["a16"];
    r.site = row["a17"];
    r.bank = row["a18"];
    r.branch = row["a19"];
    r.productLine = row["a20"];
    r.account = row["a21"];
    r.carrier = row["a24"];
    r.notes = row["a34"];
    return r;
}

// The values of kColumns without the code, in the same order. The insert puts the code in front
// and the update puts it behind, for its WHERE. A new column has to be added here, in kColumns, in
// recordOf, in the UPDATE text and in the placeholder count of save.
Params valuesOf(const SupplierRecord& r) {
    return {r.name,   r.tradeName,   r.registrationDate,  r.phone1,  r.phone2,
            r.fax,    r.document,    r.stateRegistration, r.address, r.district,
            r.city,   r.state,       r.postalCode,        r.site,    r.bank,
            r.branch, r.productLine, r.account,           r.carrier, r.notes};
}

// The table name goes into the SQL text itself, so it must be a name fixed in the code: "CLI" when
// the contacts file is open alone, "contacts.CLI" when it is attached. The rowid order gives back
// the order in which save inserted the rows.
std::vector<SupplierContact> contactsIn(Database& db, const QString& table, const QString& code) {
    std::vector<SupplierContact> contacts;
    for (const Row& row : db.select(
             QString("SELECT A1, A2, A3 FROM %1 WHERE CD = ? ORDER BY rowid").arg(table), {code}))
        contacts.push_back({row["A1"], row["A2"], row["A3"]});
    return contacts;
}

// The statements that spell out "contacts.CLI" depend on this value.
constexpr const char* kContactsSchema = "contacts";

// Both files hold a table called CLI, so statements on this connection name it main.CLI or
// contacts.CLI.
Database openSupplierFiles() {
    Database db = Database::open(kSuppliers);
    db.attach(kContacts, kContactsSchema);
    return db;
}

// The supplier's rows under a code, on a connection of openSupplierFiles.
RecordRead readSupplier(Database& db, const QString& code, const QString& name) {
    RecordRead read(SupplierStore::recordName(code, name));
    read.read(db, kSuppliers, "CLI", "a1 = ?", {code});
    read.read(db, kContacts, "CLI", "CD = ?", {code}, kContactsSchema);
    return read;
}

// The supplier of the first row the query gives, with its contacts, read in one connection and
// one read transaction, so that a failure leaves nothing half read and what the window shows is
// what its save checks.
std::optional<SupplierWithContacts> loadOne(const QString& where, const Params& params) {
    Database db = openSupplierFiles();
    const ReadMoment moment(db);
    const auto row =
        db.first(QString("SELECT %1 FROM main.CLI %2 LIMIT 1").arg(kColumns, where), params);
    // Finding nobody is an ordinary result, not an error.
    if (!row) return std::nullopt;
    // The contacts are looked up by the code in the row found, since the query may have searched
    // by name or by position.
    SupplierWithContacts found{recordOf(*row), {}, {}};
    found.contacts = contactsIn(db, "contacts.CLI", found.record.code);
    found.read = readSupplier(db, found.record.code, found.record.name);
    return found;
}

// Throws ChangedElsewhere unless the supplier's rows are still those read.
void checkRead(Database& db, const RecordRead& read) {
    read.check(db, kContacts, kContactsSchema);
}

}  // namespace

QStringList SupplierStore::names() {
    QStringList names;
    Database db = Database::open(kSuppliers);
    for (const Row& row : db.select(QString("SELECT a2 FROM CLI ORDER BY a2, %1").arg(kCodeOrder)))
        names << row["a2"];
    return names;
}

std::vector<SupplierListRow> SupplierStore::listRows() {
    std::vector<SupplierListRow> rows;
    Database db = Database::open(kSuppliers);
    for (const Row& row :
         db.select(QString("SELECT a1, a2, a5, a20 FROM CLI ORDER BY a2, %1").arg(kCodeOrder)))
        rows.push_back({row["a1"], row["a2"], row["a5"], row["a20"]});
    return rows;
}

QStringList SupplierStore::carriers() {
    QStringList names;
    Database db = Database::open(kCarriers);
    for (const Row& row : db.select("SELECT a2 FROM cli ORDER BY a2")) names << row["a2"];
    return names;
}

std::optional<SupplierWithContacts> SupplierStore::findByCode(const QString& code) {
    return loadOne("WHERE a1 = ?", {code});
}

std::optional<SupplierWithContacts> SupplierStore::findByName(const QString& name) {
    return loadOne(QString("WHERE a2 = ? ORDER BY %1").arg(kCodeOrder), {name});
}

std::vector<SupplierContact> SupplierStore::contactsOf(const QString& code) {
    Database db = Database::open(kContacts);
    return contactsIn(db, "CLI", code);
}

std::optional<SupplierWithContacts> SupplierStore::first() {
    return loadOne(QString("ORDER BY %1 ASC").arg(kCodeOrder), {});
}

std::optional<SupplierWithContacts> SupplierStore::last() {
    return loadOne(QString("ORDER BY %1 DESC").arg(kCodeOrder), {});
}

// Compares by value, so the code itself need not exist: with 000001 and 000003 stored, 000002
// gives 000001. As text, "1000000" would come before "200000"; as numbers it comes after.
std::optional<SupplierWithContacts> SupplierStore::before(const QString& code) {
    return loadOne(QString("WHERE %1 < CAST(? AS INTEGER) ORDER BY %1 DESC").arg(kCodeOrder),
                   {code});
}

std::optional<SupplierWithContacts> SupplierStore::after(const QString& code) {
    return loadOne(QString("WHERE %1 > CAST(? AS INTEGER) ORDER BY %1 ASC").arg(kCodeOrder),
                   {code});
}

bool SupplierStore::exists(const QString& code) {
    Database db = Database::open(kSuppliers);
    return db.first("SELECT 1 FROM CLI WHERE a1 = ?", {code}).has_value();
}

// The name and the rows are read under one ReadMoment, so they belong to the same state of the
// files. The name serves only to word messages about the record.
RecordRead SupplierStore::readOf(const QString& code) {
    Database db = openSupplierFiles();
    const ReadMoment moment(db);
    const QVariant name = db.scalar("SELECT a2 FROM main.CLI WHERE a1 = ?", {code});
    return readSupplier(db, code, name.toString());
}

// A blank name leaves out the parentheses, giving "O fornecedor 000001".
QString SupplierStore::recordName(const QString& code, const QString& name) {
    const QString trimmed = name.trimmed();
    return trimmed.isEmpty() ? QString("O fornecedor %1").arg(code)
                             : QString("O fornecedor %1 (%2)").arg(code, trimmed);
}

QString SupplierStore::save(const SupplierRecord& record,
                            const std::vector<SupplierContact>& contacts) {
    // Starts with no rows read, and what the save puts into it is dropped on return.
    RecordRead nothingRead;
    return save(record, contacts, nothingRead);
}

// Document and date are checked before a file is opened, so a refusal costs no lock. After that
// the order is fixed: begin the transaction, compare the rows, write both tables, read them back,
// commit.
QString SupplierStore::save(const SupplierRecord& shown,
                            const std::vector<SupplierContact>& contacts, RecordRead& read) {
    SupplierRecord record = shown;
    record.document = digitsOf(shown.document);
    if (const QString refusal = supplierfields::documentRefusal(record.document);
        !refusal.isEmpty())
        throw Refused(refusal, "A8");
    // A masked box with nothing typed still yields its slashes, so emptiness is judged on the
    // digits. Eight digits are required: "03052024" passes, while "030524" is refused.
    const QString dateDigits = digitsOf(shown.registrationDate);
    const QDate date = ptbr::parseDate(dateDigits);
    if (!dateDigits.isEmpty() && (dateDigits.size() != 8 || !date.isValid()))
        throw Refused(kInvalidDateMessage, "A4");
    record.registrationDate = dateDigits.isEmpty() ? QString() : ptbr::formatDate(date);
    Database db = openSupplierFiles();
    // Opened before the check, so that no other station can slip a change in between the
    // comparison and the writes that rely on it.
    Transaction transaction(db);
    checkRead(db, read);
    // One placeholder for a1 and 20 more for the values of valuesOf, 21 in all, as many as
    // kColumns has names.
    const QString insertSql = QString("INSERT INTO main.CLI (%1) VALUES (?%2)")
                                  .arg(kColumns, QString(", ?").repeated(20));
    // Takes the code as an argument because insertNext chooses the number itself and then calls
    // this with it.
    auto insert = [&](const QString& code) {
        db.execute(insertSql, Params{code} + valuesOf(record));
    };

    QString code = record.code;
    if (code.isEmpty()) {
        code = Numbering::insertNext(db, "main.CLI", "a1", kCodeWidth, insert);
    } else if (db.first("SELECT 1 FROM main.CLI WHERE a1 = ?", {code})) {
        db.execute(
            "UPDATE main.CLI SET a2 = ?, a3 = ?, a4 = ?, a5 = ?, a6 = ?, a7 = ?, a8 = ?, a9 = ?, "
            "a10 = ?, a11 = ?, a14 = ?, a15 = ?, a16 = ?, a17 = ?, a18 = ?, a19 = ?, a20 = ?, "
            "a21 = ?, a24 = ?, a34 = ? WHERE a1 = ?",
            valuesOf(record) + Params{code});
    } else {
        insert(code);
    }
    // The contacts are replaced as a whole: one taken off the list disappears, and the new rows
    // follow the order of the list passed in.
    db.execute("DELETE FROM contacts.CLI WHERE CD = ?", {code});
    for (const SupplierContact& c : contacts)
        db.execute("INSERT INTO contacts.CLI (CD, A1, A2, A3) VALUES (?, ?, ?, ?)",
                   {code, c.name, c.email, c.birthday});
    // Read back before the commit, so it holds what this save wrote and not a change another
    // station makes right after. It reaches the caller's read only once the commit has succeeded;
    // a failed save leaves that as it was.
    RecordRead stored = readSupplier(db, code, record.name);
    transaction.commit();
    read = std::move(stored);
    return code;
}

// The check and both deletions share one transaction, so a supplier cannot vanish while its
// contacts remain. A code that is not stored deletes no rows and raises no error here.
void SupplierStore::remove(const QString& code, const RecordRead& read) {
    Database db = openSupplierFiles();
    Transaction transaction(db);
    checkRead(db, read);
    db.execute("DELETE FROM main.CLI WHERE a1 = ?", {code});
    db.execute("DELETE FROM contacts.CLI WHERE CD = ?", {code});
    transaction.commit();
}

}  // namespace zelvora
