/*
 * Checks a data file for damage, writes a compacted copy of one, moves a file over another, and
 * copies a group of files while they are held still. For the group, take() opens a read
 * transaction per file through lockOne() and keeps the connections; copyTo() hands the matching
 * one to copyHeldFile(), which reads the raw bytes through it. The locks last until release(), a
 * new take() or the snapshot's end, so the copies have to be made before that.
 */
#include "data/Maintenance.h"

#include <sqlite3.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <map>
#ifdef _WIN32
#include <windows.h>
#endif

#include "core/FileCopy.h"
#include "data/Database.h"

namespace zelvora {

// Gives "ok" or the first problem found. The engine's check comes first and ends the matter when
// it fails; the search for NUL characters, which reads through the tables, runs on a file the
// engine accepts.
QString Maintenance::integrityCheck(const QString& path) {
    Database db = Database::openPath(path);
    const auto rows = db.select("PRAGMA integrity_check");
    if (rows.empty()) return "ok";
    const QString check = rows.front().raw(rows.front().columns().value(0)).toString();
    if (check != "ok") return check;
    const QString table = tableWithNulText(db);
    return table.isEmpty()
               ? check
               : QString("texto com caractere nulo na tabela %1 (registro danificado)").arg(table);
}

// Names the first table, in catalogue order, with a NUL inside a text value; empty when there is
// none. The columns' tests are joined with OR, so a table is scanned once however many columns it
// has, and the scan stops at the first hit.
QString Maintenance::tableWithNulText(Database& db) {
    QStringList tables;
    db.forEach(
        "SELECT name FROM main.sqlite_master WHERE type = 'table' AND name NOT LIKE "
        "'sqlite_%' ORDER BY rowid",
        {}, [&](const Row& row) {
            tables << row.value("name");
            return true;
        });
    for (const QString& table : tables) {
        // instr() finds the NUL in the text itself, whatever the file's encoding.
        QStringList holds;
        db.forEach(
            QString("PRAGMA main.table_info(%1)").arg(Database::quoted(table)), {},
            [&](const Row& row) {
                const QString column = Database::quoted(row.value("name"));
                // The typeof test leaves blobs out, where zero bytes are ordinary data.
                holds << QString("(typeof(%1) = 'text' AND instr(%1, char(0)) > 0)").arg(column);
                return true;
            });
        // With no column to test, the WHERE below would be empty and the statement would not
        // parse.
        if (holds.isEmpty()) continue;
        if (db.first(QString("SELECT 1 FROM main.%1 WHERE %2 LIMIT 1")
                         .arg(Database::quoted(table), holds.join(" OR "))))
            return table;
    }
    return QString();
}

void Maintenance::compactInto(const QString& path, const QString& workPath) {
    // VACUUM INTO by itself accepts an existing file that is empty; here that is refused too.
    if (QFile::exists(workPath))
        throw DbError(DbError::Kind::Other,
                      QString("O arquivo de trabalho já existe: %1").arg(workPath));
    Database db = Database::openPath(path);
    db.execute("VACUUM INTO ?", {workPath});
}

bool Maintenance::replaceAtomically(const QString& source, const QString& target) {
    // rename(2) replaces the target atomically on POSIX; Qt's rename refuses an existing target.
#ifdef _WIN32
    return MoveFileExW(reinterpret_cast<LPCWSTR>(source.utf16()),
                       reinterpret_cast<LPCWSTR>(target.utf16()),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    // A rename does not cross file systems, so the source must lie on the target's own; otherwise
    // this returns false and the target stays as it was.
    return std::rename(QFile::encodeName(source).constData(),
                       QFile::encodeName(target).constData()) == 0;
#endif
}

struct DataSnapshot::Held {
    std::map<QString, sqlite3*> files;  // by path, each in an open read transaction
};

DataSnapshot::DataSnapshot() : held_(std::make_unique<Held>()) {}

DataSnapshot::~DataSnapshot() {
    release();
}

void DataSnapshot::release() {
    // Nothing was written in these transactions, so the rollback just gives the read locks back.
    // Clearing the map afterwards makes a second call harmless.
    for (auto& [path, db] : held_->files) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db);
    }
    held_->files.clear();
}

namespace {
enum class Lock { Held, Busy, NotADatabase };

// Opens one file and takes its read lock without waiting.
Lock lockOne(const QString& path, sqlite3** out) {
    *out = nullptr;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK) {
        // The engine usually hands back a connection even when opening fails, and it must be
        // closed; closing null does nothing.
        sqlite3_close_v2(db);
        return Lock::NotADatabase;
    }
    sqlite3_busy_timeout(db, 0);
    int rc = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    // The first read takes the lock, and keeps it until the transaction ends.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        *out = db;
        return Lock::Held;
    }
    // The low byte is the primary code: 261 (busy, during recovery) & 0xFF gives 5, SQLITE_BUSY.
    const int primary = rc & 0xFF;
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED ? Lock::Busy : Lock::NotADatabase;
}
}  // namespace

// Holds the files together or, when one is busy, none: if the third is busy, the first two are let
// go before the pause, so that this station does not block others while it waits. A file that
// lockOne() finds NotADatabase is passed over without an error, and holds() then tells that it is
// missing.
void DataSnapshot::take(const QStringList& paths) {
    release();
    QDeadlineTimer deadline(Database::busyTimeoutMs());
    for (;;) {
        QString busy;
        for (const QString& path : paths) {
            sqlite3* db = nullptr;
            const Lock lock = lockOne(path, &db);
            if (lock == Lock::Held) held_->files[path] = db;
            if (lock == Lock::Busy) {
                busy = path;
                break;
            }
        }
        if (busy.isEmpty()) return;
        release();
        // Looked at after a failed round, so the list is tried at least once whatever the timeout.
        if (deadline.hasExpired())
            throw DbError(DbError::Kind::Busy,
                          QString("O arquivo %1 está em uso por outra estação.")
                              .arg(QFileInfo(busy).fileName()));
        QThread::msleep(10);
    }
}

// The path must be spelled exactly as it was given to take().
bool DataSnapshot::holds(const QString& path) const {
    return held_->files.count(path) > 0;
}

bool DataSnapshot::copyTo(const QString& path, const QString& target, QString* error) const {
    const auto found = held_->files.find(path);
    if (found == held_->files.end()) {
        if (error) *error = "o arquivo não está preso à cópia";
        return false;
    }
    return Maintenance::copyHeldFile(found->second, target, error);
}

// The caller keeps a read transaction open on `db` throughout; without it another station could
// write between two chunks and the copy would mix old and new pages.
bool Maintenance::copyHeldFile(sqlite3* db, const QString& target, QString* error) {
    auto fail = [&](const QString& reason) {
        if (error) *error = reason;
        return false;
    };
    // The file's own handle: opening the file a second time in this process and closing it
    // would give back the locks that keep it still.
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods)
        return fail("o arquivo não pôde ser lido");
    sqlite3_int64 size = 0;
    if (file->pMethods->xFileSize(file, &size) != SQLITE_OK)
        return fail("o tamanho do arquivo não pôde ser lido");
    CopyTarget out(target);
    QString why;
    if (!out.open(&why)) return fail(why);
    QByteArray chunk;
    for (sqlite3_int64 at = 0; at < size;) {
        // The last chunk is cut to what remains, as xRead reports a short read as an error: 150000
        // bytes go as 65536, 65536 and 18928.
        const int n = int(std::min<sqlite3_int64>(size - at, 1 << 16));
        chunk.resize(n);
        if (file->pMethods->xRead(file, chunk.data(), n, at) != SQLITE_OK)
            return fail("o arquivo não pôde ser lido");
        if (!out.write(chunk.constData(), n, &why)) return fail(why);
        at += n;
    }
    if (!out.finish(&why)) return fail(why);
    return true;
}

}  // namespace zelvora
