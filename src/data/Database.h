#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "data/DbError.h"

struct sqlite3;

namespace zelvora {

// Values bound to the '?' placeholders of a query, in order. QVariant() binds NULL;
// an empty QString binds empty text, which is a different value.
using Params = QVariantList;

// One row of a result. Fields are read by column name, ignoring letter case; NULL reads as "".
class Row {
  public:
    Row(std::shared_ptr<const QStringList> columns, QVariantList values);

    QString value(const QString& column) const;
    QString operator[](const QString& column) const { return value(column); }
    QVariant raw(const QString& column) const;
    bool isNull(const QString& column) const;
    bool has(const QString& column) const { return indexOf(column) >= 0; }
    // The row's rowid, when the query selected it as "rowid".
    qint64 rowid() const { return raw("rowid").toLongLong(); }
    const QStringList& columns() const { return *columns_; }

  private:
    int indexOf(const QString& column) const;
    std::shared_ptr<const QStringList> columns_;
    QVariantList values_;
};

// One data file of the program folder, open for the length of one operation (closed when the
// object goes out of scope). Every typed value goes in as a bound parameter.
class Database {
  public:
    // Opens an existing file of the program folder; a missing file is an error, never created.
    static Database open(const QString& fileName);
    // Opens an existing file by its full path. Every open of a data file goes through here (or
    // openDamaged, create), read-write even when it only reads: the open reads the file at once,
    // and a hot journal a write cut short left beside it (a station's crash, an interrupted
    // upgrade) is rolled back before anything is read, so what is read is what the last commit
    // left. A file that is not a database, or whose journal cannot be rolled back, throws here.
    static Database openPath(const QString& path);
    // Opens a damaged file for the repair to read what it still can: no check that it is a
    // database, and a file shorter than its header says is read as far as it goes.
    static Database openDamaged(const QString& path);
    // Creates a new, empty file (installation and repair only).
    static Database create(const QString& path);
    // Opens a new private database (SQLite's temporary database, on an empty file name): empty,
    // seen by this connection only, kept in a file of the system's temporary folder (not in
    // memory) and deleted when the connection closes. See PrintWork.
    static Database openPrivate();

    Database(Database&& other) noexcept;
    Database& operator=(Database&& other) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database();

    std::vector<Row> select(const QString& sql, const Params& params = {});
    std::optional<Row> first(const QString& sql, const Params& params = {});
    // Walks the rows one by one; the callback returns false to stop.
    void forEach(const QString& sql, const Params& params,
                 const std::function<bool(const Row&)>& callback);
    // The first column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const Params& params = {});
    // Runs a statement that returns no rows; gives the number of rows changed.
    int execute(const QString& sql, const Params& params = {});
    // Runs several statements without parameters (schema scripts).
    void executeScript(const QString& sql);
    qint64 lastInsertRowid() const;

    // Makes another file of the program folder reachable as alias.table in this connection,
    // so that one commit covers both files.
    void attach(const QString& fileName, const QString& alias);

    void begin();
    void commit();
    void rollback();

    QString path() const { return path_; }
    // Throws DbError (Damaged) when the file ends in the middle of a page or before the last page
    // its header counts: cut short by an interrupted copy or a full disk. The engine reads what is
    // missing of a page as zeros and would not say so.
    void checkWholeFile();
    sqlite3* handle() const { return db_; }

    // For long work that must get its turn between other stations' short writes (a piece of the
    // start-up upgrade, "Apaga tudo"): while a file is busy this connection tries again every few
    // milliseconds, instead of in SQLite's steps of up to a tenth of a second, for the busy
    // timeout at least. A station posting entry after entry, which takes the file again as soon as
    // it lets it go, then cannot keep the work out until the timeout.
    void tryOftenWhenBusy();

    // How long an operation waits for a file that another station holds busy: the program's own
    // wait unless changed (the tests change it).
    static constexpr int kProgramBusyTimeoutMs = 5000;
    static void setBusyTimeoutMs(int ms);
    static int busyTimeoutMs();

    // A table, column, index or trigger name written into a statement: between double quotes,
    // a double quote inside it doubled ("Cada" -> "\"Cada\"").
    static QString quoted(const QString& name);

  private:
    Database(sqlite3* db, QString path);
    void close();

    sqlite3* db_ = nullptr;
    QString path_;
};

// Commits when told to; rolls back when it goes out of scope first (an exception on the way).
// It takes the write lock of every file of the connection at once, in the order they were opened
// and attached. Two stations never wait on each other only when every writer takes the files it
// shares with another writer in the same order: CADA.mdb, PLACAx.MDB, PLACA.MDB, mensa.MDB,
// Caixa.Mdb, servi.Mdb, mensa2.MDB (the bills before the cash book).
class Transaction {
  public:
    explicit Transaction(Database& db);
    ~Transaction();
    void commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

  private:
    Database& db_;
    bool done_ = false;
};

// The collation every text column that screens compare uses: letter case is ignored,
// accented capitals included ("JOÃO" = "joão"), accents themselves are not.
inline constexpr const char* kCaseFoldCollation = "UNICASE";
// Compares two texts as that collation does (<0, 0, >0); the one place its rule is written.
int caseFoldCompare(const QString& a, const QString& b);
inline bool sameCaseFolded(const QString& a, const QString& b) {
    return caseFoldCompare(a, b) == 0;
}

// The SQL function, registered on every connection beside the collation, that reads a stored
// amount text exactly: MONEY_UNITS('1.234,50') = 12345000 (units of 1/10000 of a real); text that
// is not an amount reads as 0. Sums over it are exact integers.
inline constexpr const char* kMoneyUnitsFunction = "MONEY_UNITS";
// The SQL function, registered on every connection, that gives a stored plate in the one form
// plates are compared in (Plate::normalise): PLATE_KEY(' klm-3344') = 'KLM3344'. Indexes over
// it let a plate typed any way find the rows stored any way.
inline constexpr const char* kPlateKeyFunction = "PLATE_KEY";

}  // namespace zelvora
