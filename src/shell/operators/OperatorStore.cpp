/*
 * Reads and writes operators as groups of rows in table a1, where the personal data and the
 * password hash repeat and the permission label and mark differ. Lookups pass through findBy,
 * which folds the rows into one record and can hand back a RecordRead of them. save and remove
 * check that RecordRead inside their transaction, before they delete anything, and both refuse to
 * take away the last grant of the operators screen. insertRows and insertFirstOperator work on the
 * caller's connection.
 */
#include "shell/operators/OperatorStore.h"

#include <stdexcept>

#include "core/PasswordHash.h"
#include "core/Settings.h"
#include "data/Database.h"
#include "data/RecordRead.h"
#include "shell/operators/PermissionLabels.h"

namespace zelvora {

namespace {

// Every column but the password, in the order of the table.
const char* kRowColumns = "rowid, a1, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, p4, p5";

// Folds one operator's rows into a record: personal data from the first row, rights from every row
// in the order given, so callers select by rowid. No rows gives nullopt.
std::optional<OperatorRecord> recordOf(const std::vector<Row>& rows) {
    if (rows.empty()) return std::nullopt;
    const Row& first = rows.front();
    OperatorRecord record;
    record.name = first.value("a1");
    record.cpf = first.value("a3");
    record.address = first.value("a4");
    record.district = first.value("a5");
    record.city = first.value("a6");
    record.state = first.value("a7");
    record.phones = first.value("a8");
    record.admission = first.value("a9");
    record.job = first.value("a10");
    record.hours = first.value("a11");
    record.salary = first.value("a12");
    record.notes = first.value("a13");
    for (const Row& row : rows) record.rights << OperatorRight{row.value("p4"), row.value("p5")};
    return record;
}

// Every row of the operator of that name, as a record the messages name "O funcionário <name>".
RecordRead rowsNamed(Database& db, const QString& name) {
    RecordRead read("O funcionário " + name);
    read.read(db, OperatorStore::kFile, "a1", "a1 = ?", {name});
    return read;
}

std::optional<OperatorRecord> findBy(Database& db, const QString& column, const QString& value,
                                     RecordRead* read) {
    // The column name becomes part of the SQL text, so it has to be a fixed one from the code (a1,
    // a2 or a3 here); the value is bound.
    const QString sql =
        QString("SELECT %1 FROM a1 WHERE %2 = ? ORDER BY rowid").arg(kRowColumns, column);
    std::vector<Row> rows = db.select(sql, {value});
    if (!read) return recordOf(rows);
    // The operator's rows are taken before the values shown (a write between the two makes a save
    // refused, never lost), and the value is looked up again until it finds the operator whose
    // rows were taken.
    for (int round = 0; round < 3 && !rows.empty(); ++round) {
        // Say a CPF moves from operator A to B during round 0: A's rows are taken, the second
        // select finds B, and the names differ. Round 1 then takes B's rows and looks again.
        const QString name = rows.front().value("a1");
        RecordRead asRead = rowsNamed(db, name);
        rows = db.select(sql, {value});
        if (!rows.empty() && sameCaseFolded(rows.front().value("a1"), name)) {
            *read = std::move(asRead);
            return recordOf(rows);
        }
    }
    // Another station keeps moving the value from operator to operator: nobody is loaded.
    return std::nullopt;
}

std::optional<OperatorRecord> findBy(const QString& column, const QString& value,
                                     RecordRead* read) {
    Database db = Database::open(OperatorStore::kFile);
    return findBy(db, column, value, read);
}

// The distinct password hashes, in the order their first rows were written; only those of names
// other than exceptName when it is given.
QStringList storedHashes(Database& db, const std::optional<QString>& exceptName = std::nullopt) {
    // Grouping gives one entry per hash instead of one per permission row, so the slow
    // verification is not repeated for the same hash.
    QStringList hashes;
    const auto rows =
        exceptName ? db.select(
                         "SELECT a2 FROM a1 WHERE a2 <> '' AND a1 <> ? "
                         "GROUP BY a2 ORDER BY min(rowid)",
                         {*exceptName})
                   : db.select("SELECT a2 FROM a1 WHERE a2 <> '' GROUP BY a2 ORDER BY min(rowid)");
    for (const Row& row : rows) hashes << row.value("a2");
    return hashes;
}

// How many rows grant the operators screen, leaving out the rows of exceptName when given.
int operatorsScreenHolders(Database& db, const std::optional<QString>& exceptName = std::nullopt) {
    const QString sql = "SELECT count(*) FROM a1 WHERE p4 = ? AND p5 = ?";
    if (exceptName)
        return db
            .scalar(sql + " AND a1 <> ?",
                    {permission::kOperators, permission::kGranted, *exceptName})
            .toInt();
    return db.scalar(sql, {permission::kOperators, permission::kGranted}).toInt();
}

bool grantsOperatorsScreen(const OperatorRecord& record) {
    for (const OperatorRight& right : record.rights)
        if (right.label == permission::kOperators && right.mark == permission::kGranted)
            return true;
    return false;
}

}  // namespace

QString OperatorStore::hashPassword(const QString& password) {
    // Folding must be the same here, in matches and in matchEach: "Abc" and "ABC" are both hashed
    // as "abc".
    return PasswordHash::hash(password.toCaseFolded());
}

bool OperatorStore::matches(const QString& hash, const QString& password) {
    if (password.isEmpty()) return false;
    return PasswordHash::verify(hash, password.toCaseFolded());
}

QList<bool> OperatorStore::matchEach(const QStringList& hashes, const QString& password) {
    // The result has one entry per hash even for an empty password, so callers can index it by the
    // position of the hash.
    if (password.isEmpty()) return QList<bool>(hashes.size(), false);
    return PasswordHash::verifyEach(hashes, password.toCaseFolded());
}

int OperatorStore::firstMatch(const QStringList& hashes, const QString& password) {
    return int(matchEach(hashes, password).indexOf(true));
}

std::optional<OperatorRecord> OperatorStore::findByName(const QString& name, RecordRead* read) {
    return findBy("a1", name, read);
}

std::optional<OperatorRecord> OperatorStore::findByCpf(const QString& cpfDigits, RecordRead* read) {
    return findBy("a3", cpfDigits, read);
}

std::optional<OperatorRecord> OperatorStore::findByPassword(const QString& password,
                                                            RecordRead* read) {
    if (password.isEmpty()) return std::nullopt;
    Database db = Database::open(kFile);
    // The hashes are salted, so hashing the typed password again would not give the stored text.
    // The stored hashes are tried instead, and the one that matches is looked up as a plain value
    // in a2.
    const QStringList hashes = storedHashes(db);
    const int match = firstMatch(hashes, password);
    if (match < 0) return std::nullopt;
    return findBy(db, "a2", hashes[match], read);
}

QList<OperatorListLine> OperatorStore::list() {
    Database db = Database::open(kFile);
    QList<OperatorListLine> lines;
    // A name whose rows differ in telephones or password hash gives one line for each combination,
    // so names() can repeat a name.
    db.forEach("SELECT a1, a8 FROM a1 GROUP BY a1, a8, a2 ORDER BY a1, min(rowid)", {},
               [&](const Row& row) {
                   lines << OperatorListLine{row.value("a1"), row.value("a8")};
                   return true;
               });
    return lines;
}

QStringList OperatorStore::names() {
    QStringList names;
    for (const OperatorListLine& line : list()) names << line.name;
    return names;
}

// Opens no transaction, so the caller has to hold one for the rows to be stored together. Rights
// without a label are skipped, and a record with no labelled right writes no row.
void OperatorStore::insertRows(Database& db, const OperatorRecord& r, const QString& passwordHash) {
    for (const OperatorRight& right : r.rights) {
        if (right.label.isEmpty()) continue;
        db.execute(
            "INSERT INTO a1 (a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, p4, p5) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {r.name, passwordHash, r.cpf, r.address, r.district, r.city, r.state, r.phones,
             r.admission, r.job, r.hours, r.salary, r.notes, right.label, right.mark});
    }
}

// Neither looks for operators already stored nor commits: FirstOperator::setUp does both around
// the call.
void OperatorStore::insertFirstOperator(Database& db, const QString& password) {
    if (password.isEmpty())
        throw std::invalid_argument("a senha do primeiro operador não foi informada");
    OperatorRecord admin;
    admin.name = Settings::value(Settings::kAdminName);
    if (admin.name.isEmpty()) admin.name = Settings::defaultValue(Settings::kAdminName);
    admin.salary = "0,00";
    for (const QString& label : permission::all())
        admin.rights << OperatorRight{label, permission::kGranted};
    insertRows(db, admin, hashPassword(password));
}

OperatorStore::SaveResult OperatorStore::save(const OperatorRecord& record,
                                              const QString& password) {
    RecordRead notRead;
    return save(record, password, record.name, notRead);
}

OperatorStore::SaveResult OperatorStore::save(const OperatorRecord& record, const QString& password,
                                              const QString& loadedName, RecordRead& read) {
    if (record.name.isEmpty()) return SaveResult::EmptyName;
    Database db = Database::open(kFile);
    // Tells changing the loaded operator from creating one. A loaded operator saved under a new
    // name counts as creating: the rows under the old name stay, and the password may not be the
    // one they hold.
    const bool sameOperator =
        !loadedName.isEmpty() && record.name.toCaseFolded() == loadedName.toCaseFolded();
    const auto nameTaken = [&] {
        return !sameOperator &&
               db.scalar("SELECT count(*) FROM a1 WHERE a1 = ?", {record.name}).toInt() > 0;
    };
    if (nameTaken()) return SaveResult::NameTaken;
    QString hash;
    if (password.isEmpty()) {
        // Fetched now because the DELETE below removes the rows that hold it. A name not yet
        // stored has no hash, so a new operator needs a password.
        hash = db.scalar("SELECT a2 FROM a1 WHERE a1 = ? AND a2 <> '' ORDER BY rowid LIMIT 1",
                         {record.name})
                   .toString();
        if (hash.isEmpty()) {
            // The loaded operator's rows, its password with them, went since they were read:
            // that is what is said.
            if (sameOperator) read.check(db);
            return SaveResult::EmptyPassword;
        }
    } else {
        // The slow checks run before the file is locked for writing.
        if (firstMatch(storedHashes(db, record.name), password) >= 0)
            return SaveResult::PasswordTaken;
        // Hashed once for all the rows: the salt would make a second hash of the same password
        // differ, and findByPassword selects an operator's rows by one hash.
        hash = hashPassword(password);
    }

    Transaction transaction(db);
    if (sameOperator) read.check(db);
    // Another station may have made an operator of this name since the look above.
    if (nameTaken()) return SaveResult::NameTaken;
    // Counted before the DELETE, while the old rows are there. When this operator holds the only
    // grant the counts are 1 and 0, and a record without the right is refused. When nobody holds
    // it the first count is 0 and the save goes on.
    if (operatorsScreenHolders(db) > 0 && operatorsScreenHolders(db, record.name) == 0 &&
        !grantsOperatorsScreen(record))
        return SaveResult::LastOperatorsRight;
    db.execute("DELETE FROM a1 WHERE a1 = ?", {record.name});
    insertRows(db, record, hash);
    // Read before the commit, so the snapshot is what this save wrote and not another station's
    // later write. The caller's copy is replaced only after the commit.
    RecordRead stored = rowsNamed(db, record.name);
    transaction.commit();
    read = std::move(stored);
    return SaveResult::Saved;
}

OperatorStore::DeleteResult OperatorStore::remove(const QString& name) {
    return remove(name, RecordRead());
}

OperatorStore::DeleteResult OperatorStore::remove(const QString& name, const RecordRead& read) {
    Database db = Database::open(kFile);
    Transaction transaction(db);
    read.check(db);
    // Holding 1 of 2 grants gives counts of 2 and 1, and the deletion goes on; holding the only
    // one gives 1 and 0, and it is refused.
    if (operatorsScreenHolders(db) > 0 && operatorsScreenHolders(db, name) == 0)
        return DeleteResult::LastOperatorsRight;
    db.execute("DELETE FROM a1 WHERE a1 = ?", {name});
    transaction.commit();
    return DeleteResult::Deleted;
}

}  // namespace zelvora
