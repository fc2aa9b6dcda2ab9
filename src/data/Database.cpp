#include "data/Database.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cerrno>

#include "core/Money.h"
#include "core/Plate.h"
#include "core/ProgramFolder.h"
#include "core/SystemReason.h"

namespace zelvora {

int caseFoldCompare(const QString& a, const QString& b) {
    const int result = QString::compare(a, b, Qt::CaseInsensitive);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

namespace {

std::atomic<int> g_busyTimeoutMs{Database::kProgramBusyTimeoutMs};

int caseFoldCollation(void*, int lengthA, const void* a, int lengthB, const void* b) {
    return caseFoldCompare(QString::fromUtf8(static_cast<const char*>(a), lengthA),
                           QString::fromUtf8(static_cast<const char*>(b), lengthB));
}

// The amount a stored text holds, in units of 1/10000 of a real (Money's units), read exactly;
// text that is not an amount (NULL and empty included) reads as 0, as every total counts it.
void moneyUnits(sqlite3_context* context, int, sqlite3_value** argv) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    if (!text) {
        sqlite3_result_int64(context, 0);
        return;
    }
    const QString value = QString::fromUtf8(text, sqlite3_value_bytes(argv[0]));
    sqlite3_result_int64(context, Money::parseOrZero(value).units());
}

// A stored plate in the form every plate is compared in (Plate::normalise), so that a plate
// typed with blanks, a dash or small letters is the same plate; NULL stays NULL.
void plateKey(sqlite3_context* context, int, sqlite3_value** argv) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    if (!text) {
        sqlite3_result_null(context);
        return;
    }
    const QByteArray key =
        Plate::normalise(QString::fromUtf8(text, sqlite3_value_bytes(argv[0]))).toUtf8();
    sqlite3_result_text(context, key.constData(), int(key.size()), SQLITE_TRANSIENT);
}

// Whether a failed system call was refused for lack of permission (the mode of a file or of its
// folder, a disk mounted read-only), from the error number the engine kept of it
// (sqlite3_system_errno).
bool refusedBySystem(int systemError) {
#ifdef _WIN32
    return systemError == 5 /* ERROR_ACCESS_DENIED */ ||
           systemError == 19 /* ERROR_WRITE_PROTECT */;
#else
    return systemError == EACCES || systemError == EPERM || systemError == EROFS;
#endif
}

QString fileNameOf(const char* path) {
    return path && *path ? QFileInfo(QString::fromUtf8(path)).fileName() : QString();
}

// The full paths of the files a connection holds: its own first, then those attached to it.
QStringList pathsOf(sqlite3* db) {
    QStringList paths;
    for (int i = 0; const char* name = sqlite3_db_name(db, i); ++i) {
        const char* path = sqlite3_db_filename(db, name);
        if (path && *path) paths << QString::fromUtf8(path);
    }
    return paths;
}

// The file of a connection that the system refuses to let be written: one of its files the
// engine could open for reading only (write-protected), else the connection's own file.
QString notWritableFileOf(sqlite3* db) {
    for (int i = 0; const char* name = sqlite3_db_name(db, i); ++i)
        if (sqlite3_db_readonly(db, name) == 1) return fileNameOf(sqlite3_db_filename(db, name));
    return fileNameOf(sqlite3_db_filename(db, "main"));
}

// A file the system does not let the program open at all.
DbError readingRefused(const QString& file) {
    return DbError(DbError::Kind::NotPermitted,
                   QString("o sistema não permitiu ler nem gravar o arquivo %1").arg(file), file);
}

// The failure of a write the system refuses, in the operator's words and naming the file.
DbError notPermitted(sqlite3* db, int code) {
    const QString file = notWritableFileOf(db);
    const QString text =
        code == SQLITE_READONLY_DIRECTORY
            ? QString("o sistema não permite gravar na pasta do arquivo %1").arg(file)
            : QString("o sistema não permite gravar o arquivo %1").arg(file);
    return DbError(DbError::Kind::NotPermitted, text, file);
}

// A write the disk did not take, in the operator's words as every file operation says it: a full
// disk (the engine keeps no system error for it) or the system's own error of a failed read or
// write. "" for every other failure.
QString diskReason(sqlite3* db, int primary) {
    if (primary == SQLITE_FULL) return systemReason(ENOSPC);
    if (primary != SQLITE_IOERR) return QString();
#ifdef _WIN32
    // The engine keeps the Windows error there, not an errno value.
    const int error = 0;
#else
    const int error = db ? sqlite3_system_errno(db) : 0;
#endif
    return systemReason(error != 0 ? error : EIO);
}

DbError errorFrom(sqlite3* db, int code, const QString& context = {}) {
    const int primary = code & 0xff;
    DbError::Kind kind = DbError::Kind::Other;
    // A file the repair replaced under the connection cannot be written through it any more:
    // refused as when another station holds the file, and the next operation opens the new one.
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED || code == SQLITE_READONLY_DBMOVED)
        kind = DbError::Kind::Busy;
    else if (primary == SQLITE_CONSTRAINT)
        kind = DbError::Kind::Constraint;
    else if (primary == SQLITE_READONLY || primary == SQLITE_PERM)
        kind = DbError::Kind::NotPermitted;
    else if (primary == SQLITE_CANTOPEN)
        // A journal the system does not let be made beside the file is a refused write.
        kind = db && refusedBySystem(sqlite3_system_errno(db)) ? DbError::Kind::NotPermitted
                                                               : DbError::Kind::Open;
    else if (primary == SQLITE_NOTADB)
        kind = DbError::Kind::Open;
    else if (primary == SQLITE_CORRUPT)
        kind = DbError::Kind::Damaged;
    if (kind == DbError::Kind::NotPermitted && db) return notPermitted(db, code);
    // The engine's own words (the context of a script is its message) give way to the disk's.
    QString text = diskReason(db, primary);
    if (text.isEmpty()) {
        text = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(code));
        if (!context.isEmpty()) text = context + ": " + text;
    } else {
        kind = DbError::Kind::Disk;
    }
    // A damaged file is named, so that its repair can be offered: the connection's own file; so is
    // a file the engine takes for no database any more (its beginning overwritten), and the files
    // a full disk refused. A statement over attached files does not say which of them failed: all
    // of them are kept.
    QString file;
    QStringList files;
    if ((kind == DbError::Kind::Damaged || kind == DbError::Kind::Disk ||
         primary == SQLITE_NOTADB) &&
        db) {
        file = fileNameOf(sqlite3_db_filename(db, "main"));
        files = pathsOf(db);
        if (files.size() < 2) files.clear();
    }
    // A file held by another station is named when the connection holds that one file only.
    if (kind == DbError::Kind::Busy && db && pathsOf(db).size() == 1)
        file = fileNameOf(sqlite3_db_filename(db, "main"));
    return DbError(kind, text, file, files);
}

// The first bytes of every SQLite database file.
constexpr char kDatabaseHeader[] = "SQLite format 3";

bool startsAsDatabase(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    return file.read(sizeof kDatabaseHeader) == QByteArray(kDatabaseHeader, sizeof kDatabaseHeader);
}

void check(sqlite3* db, int code) {
    if (code != SQLITE_OK && code != SQLITE_DONE && code != SQLITE_ROW) throw errorFrom(db, code);
}

void bindAll(sqlite3* db, sqlite3_stmt* stmt, const Params& params) {
    const int expected = sqlite3_bind_parameter_count(stmt);
    if (expected != params.size())
        throw DbError(
            DbError::Kind::Other,
            QString("parâmetros esperados: %1, recebidos: %2").arg(expected).arg(params.size()));
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params[i];
        int rc = SQLITE_OK;
        switch (v.typeId()) {
            case QMetaType::UnknownType:
                rc = sqlite3_bind_null(stmt, i + 1);
                break;
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::UInt:
            case QMetaType::ULongLong:
            case QMetaType::Bool:
                rc = sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
                break;
            case QMetaType::Double:
                rc = sqlite3_bind_double(stmt, i + 1, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray bytes = v.toByteArray();
                rc = sqlite3_bind_blob(stmt, i + 1, bytes.constData(), int(bytes.size()),
                                       SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray utf8 = v.toString().toUtf8();
                rc = sqlite3_bind_text(stmt, i + 1, utf8.constData(), int(utf8.size()),
                                       SQLITE_TRANSIENT);
                break;
            }
        }
        check(db, rc);
    }
}

QVariant columnValue(sqlite3_stmt* stmt, int i) {
    switch (sqlite3_column_type(stmt, i)) {
        case SQLITE_NULL:
            return QVariant();
        case SQLITE_INTEGER:
            return QVariant(qlonglong(sqlite3_column_int64(stmt, i)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(stmt, i));
        case SQLITE_BLOB:
            return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, i)),
                                       sqlite3_column_bytes(stmt, i)));
        default:
            // Text is read with its byte count, so stored control codes (NUL included) survive.
            return QVariant(
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                  sqlite3_column_bytes(stmt, i)));
    }
}

class Statement {
  public:
    Statement(sqlite3* db, const QString& sql) : db_(db) {
        const QByteArray utf8 = sql.toUtf8();
        check(db, sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &stmt_, nullptr));
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    sqlite3_stmt* get() const { return stmt_; }
    bool step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw errorFrom(db_, sqlite3_extended_errcode(db_));
    }

  private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

std::shared_ptr<const QStringList> columnNames(sqlite3_stmt* stmt) {
    QStringList names;
    for (int i = 0; i < sqlite3_column_count(stmt); ++i)
        names << QString::fromUtf8(sqlite3_column_name(stmt, i));
    return std::make_shared<const QStringList>(std::move(names));
}

sqlite3* openHandle(const QString& path, int flags) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString file = QFileInfo(path).fileName();
        // A file the system does not let the program read (its mode) is told apart from one that
        // is no database, by the error of the open the system refused.
        DbError error = db && refusedBySystem(sqlite3_system_errno(db))
                            ? readingRefused(file)
                            : DbError(DbError::Kind::Open,
                                      QString("Não foi possível abrir o arquivo %1: %2")
                                          .arg(file, QString::fromUtf8(db ? sqlite3_errmsg(db)
                                                                          : sqlite3_errstr(rc))));
        sqlite3_close(db);
        throw error;
    }
    sqlite3_extended_result_codes(db, 1);
    // The pages and cells a deletion frees are overwritten with zeros: no erased row stays in a
    // data file, where a repair that lost the list of free pages could read it back. A private
    // database (no path) holds no data file's rows.
    if (!path.isEmpty()) sqlite3_exec(db, "PRAGMA secure_delete = ON", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(db, g_busyTimeoutMs.load());
    sqlite3_create_collation(db, kCaseFoldCollation, SQLITE_UTF8, nullptr, caseFoldCollation);
    sqlite3_create_function(db, kMoneyUnitsFunction, 1,
                            SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                            moneyUnits, nullptr, nullptr);
    sqlite3_create_function(db, kPlateKeyFunction, 1,
                            SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                            plateKey, nullptr, nullptr);
    return db;
}

// How often a connection that tries often (Database::tryOftenWhenBusy) tries a busy file again.
constexpr int kTryOftenEveryMs = 2;

// The busy handler of such a connection: asked for the `tries`-th time, it sleeps a moment and
// tries again until it has slept for the busy timeout (its real wait is longer: the tries take
// time).
int tryOften(void*, int tries) {
    if (qint64(tries) * kTryOftenEveryMs >= g_busyTimeoutMs.load()) return 0;
    sqlite3_sleep(kTryOftenEveryMs);
    return 1;
}

}  // namespace

Row::Row(std::shared_ptr<const QStringList> columns, QVariantList values)
    : columns_(std::move(columns)), values_(std::move(values)) {}

int Row::indexOf(const QString& column) const {
    for (int i = 0; i < columns_->size(); ++i)
        if (columns_->at(i).compare(column, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant Row::raw(const QString& column) const {
    const int i = indexOf(column);
    return i < 0 ? QVariant() : values_.at(i);
}

QString Row::value(const QString& column) const {
    const QVariant v = raw(column);
    return v.isValid() ? v.toString() : QString("");
}

bool Row::isNull(const QString& column) const {
    return !raw(column).isValid();
}

Database::Database(sqlite3* db, QString path) : db_(db), path_(std::move(path)) {}

Database Database::open(const QString& fileName) {
    return openPath(ProgramFolder::file(fileName));
}

Database Database::openDamaged(const QString& path) {
    Database db(openHandle(path, SQLITE_OPEN_READWRITE), path);
    db.execute("PRAGMA writable_schema = ON");
    return db;
}

Database Database::openPath(const QString& path) {
    if (!QFileInfo(path).isFile())
        throw DbError(DbError::Kind::Open,
                      QString("Arquivo não encontrado: %1").arg(QFileInfo(path).fileName()));
    Database db(openHandle(path, SQLITE_OPEN_READWRITE), path);
    // A file that is not a database is found out here rather than halfway through an operation,
    // and this first read rolls back a hot journal (which a read-only open could not do).
    try {
        db.scalar("SELECT count(*) FROM sqlite_master");
    } catch (const DbError& error) {
        // A file that starts as a database but whose header the engine refuses is a damaged
        // database, not a file of another kind.
        if (error.kind() != DbError::Kind::Open) throw;
        const QString file = QFileInfo(path).fileName();
        if (!startsAsDatabase(path)) throw DbError(DbError::Kind::Open, error.description(), file);
        throw DbError(DbError::Kind::Damaged, error.description(), file);
    }
    return db;
}

void Database::checkWholeFile() {
    // Under a read lock no station writes the file, so its size is the one its pages give.
    execute("BEGIN");
    qint64 pages = 0;
    qint64 pageSize = 0;
    try {
        scalar("SELECT count(*) FROM sqlite_master");
        pages = scalar("PRAGMA page_count").toLongLong();
        pageSize = scalar("PRAGMA page_size").toLongLong();
    } catch (const DbError&) {
        rollback();
        throw;
    }
    const qint64 bytes = QFileInfo(path_).size();
    rollback();
    if (pageSize > 0 && (bytes % pageSize != 0 || bytes < pages * pageSize))
        throw DbError(
            DbError::Kind::Damaged,
            QString("o arquivo %1 termina no meio de uma página").arg(QFileInfo(path_).fileName()),
            QFileInfo(path_).fileName());
}

Database Database::create(const QString& path) {
    return Database(openHandle(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE), path);
}

Database Database::openPrivate() {
    // An unnamed database lives in a file unless the library keeps its temporary data in memory:
    // its default (compiled TEMP_STORE=1) keeps it in a file, and the database is made before any
    // setting of the connection. What the connection sorts and indexes meanwhile goes to files
    // too, set explicitly.
    Database db(openHandle(QString(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE), QString());
    db.execute("PRAGMA temp_store = FILE");
    return db;
}

Database::Database(Database&& other) noexcept : db_(other.db_), path_(std::move(other.path_)) {
    other.db_ = nullptr;
}

Database& Database::operator=(Database&& other) noexcept {
    if (this != &other) {
        close();
        db_ = other.db_;
        path_ = std::move(other.path_);
        other.db_ = nullptr;
    }
    return *this;
}

Database::~Database() {
    close();
}

void Database::close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

std::vector<Row> Database::select(const QString& sql, const Params& params) {
    std::vector<Row> rows;
    forEach(sql, params, [&rows](const Row& row) {
        rows.push_back(row);
        return true;
    });
    return rows;
}

std::optional<Row> Database::first(const QString& sql, const Params& params) {
    std::optional<Row> result;
    forEach(sql, params, [&result](const Row& row) {
        result = row;
        return false;
    });
    return result;
}

void Database::forEach(const QString& sql, const Params& params,
                       const std::function<bool(const Row&)>& callback) {
    Statement stmt(db_, sql);
    bindAll(db_, stmt.get(), params);
    const auto names = columnNames(stmt.get());
    while (stmt.step()) {
        QVariantList values;
        values.reserve(names->size());
        for (int i = 0; i < names->size(); ++i) values << columnValue(stmt.get(), i);
        if (!callback(Row(names, std::move(values)))) break;
    }
}

QVariant Database::scalar(const QString& sql, const Params& params) {
    Statement stmt(db_, sql);
    bindAll(db_, stmt.get(), params);
    if (!stmt.step() || sqlite3_column_count(stmt.get()) == 0) return QVariant();
    return columnValue(stmt.get(), 0);
}

int Database::execute(const QString& sql, const Params& params) {
    Statement stmt(db_, sql);
    bindAll(db_, stmt.get(), params);
    while (stmt.step()) {
    }
    return sqlite3_changes(db_);
}

void Database::executeScript(const QString& sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        const QString text = message ? QString::fromUtf8(message) : QString();
        sqlite3_free(message);
        throw errorFrom(db_, rc, text);
    }
}

qint64 Database::lastInsertRowid() const {
    return sqlite3_last_insert_rowid(db_);
}

void Database::attach(const QString& fileName, const QString& alias) {
    const QString path = ProgramFolder::file(fileName);
    if (!QFileInfo(path).isFile())
        throw DbError(DbError::Kind::Open, QString("Arquivo não encontrado: %1").arg(fileName));
    try {
        execute("ATTACH DATABASE ? AS \"" + alias + "\"", {path});
    } catch (const DbError& error) {
        // The file the system refused to open, or that is no database, is the one attached,
        // not the connection's own.
        if (error.isNotPermitted()) throw readingRefused(fileName);
        if (error.kind() == DbError::Kind::Open)
            throw DbError(DbError::Kind::Open, error.description(), fileName);
        throw;
    }
}

void Database::begin() {
    execute("BEGIN IMMEDIATE");
}
void Database::commit() {
    execute("COMMIT");
}
void Database::rollback() {
    if (!sqlite3_get_autocommit(db_)) execute("ROLLBACK");
}

void Database::tryOftenWhenBusy() {
    sqlite3_busy_handler(db_, tryOften, nullptr);
}

QString Database::quoted(const QString& name) {
    return '"' + QString(name).replace('"', "\"\"") + '"';
}

void Database::setBusyTimeoutMs(int ms) {
    g_busyTimeoutMs = ms;
}
int Database::busyTimeoutMs() {
    return g_busyTimeoutMs.load();
}

Transaction::Transaction(Database& db) : db_(db) {
    db_.begin();
}

Transaction::~Transaction() {
    if (!done_) {
        try {
            db_.rollback();
        } catch (...) {
        }
    }
}

void Transaction::commit() {
    db_.commit();
    done_ = true;
}

}  // namespace zelvora
