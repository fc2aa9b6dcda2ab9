#include "data/FileTurn.h"

#include <sqlite3.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <utility>

namespace zelvora {

namespace {

// The lock file a connection holds is no longer the one at its path: the station that had the
// turn removed it as its turn ended.
bool movedAway(sqlite3* db) {
    int moved = 0;
    return sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK &&
           moved != 0;
}

QString notMade(const QString& path) {
    return QString(
               "o sistema não permitiu gravar na pasta do programa: o arquivo de trabalho %1 não "
               "pôde ser criado")
        .arg(QFileInfo(path).fileName());
}

}  // namespace

std::optional<FileTurn> FileTurn::take(const QString& lockPath, int waitMs, QString* why,
                                       bool* busy, const std::function<void()>& onWaiting) {
    if (busy) *busy = false;
    QElapsedTimer waited;
    waited.start();
    bool told = false;
    for (;;) {
        sqlite3* db = nullptr;
        // The lock file is an empty database: its write lock is the turn, and nothing is ever
        // written to it. The page the engine makes up for an empty file as the lock is taken
        // stays in memory, its journal too, so no journal file shows beside the lock file.
        if (sqlite3_open_v2(QFile::encodeName(lockPath).constData(), &db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
            sqlite3_exec(db, "PRAGMA journal_mode=MEMORY", nullptr, nullptr, nullptr) !=
                SQLITE_OK) {
            sqlite3_close_v2(db);
            if (why) *why = notMade(lockPath);
            return std::nullopt;
        }
        // A first try without waiting, so that the wait is told before it begins.
        sqlite3_busy_timeout(db, 0);
        int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        const qint64 left = std::max<qint64>(0, waitMs - waited.elapsed());
        if ((rc & 0xff) == SQLITE_BUSY && left > 0) {
            if (!told && onWaiting) onWaiting();
            told = true;
            sqlite3_busy_timeout(db, int(left));
            rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        }
        const bool moved = movedAway(db);
        if (rc == SQLITE_OK && !moved) return FileTurn(db, lockPath);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db);
        // The lock file was removed meanwhile, as the turn of the station that had it ended: the
        // turn is taken on the one now there.
        if (moved && waited.elapsed() < waitMs) continue;
        const bool heldElsewhere = (rc & 0xff) == SQLITE_BUSY;
        if (busy) *busy = heldElsewhere;
        if (why && !heldElsewhere) *why = notMade(lockPath);
        return std::nullopt;
    }
}

FileTurn::FileTurn(FileTurn&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), path_(std::move(other.path_)) {}

FileTurn& FileTurn::operator=(FileTurn&& other) noexcept {
    if (this != &other) {
        release();
        db_ = std::exchange(other.db_, nullptr);
        path_ = std::move(other.path_);
    }
    return *this;
}

FileTurn::~FileTurn() {
    release();
}

void FileTurn::release() {
    if (!db_) return;
    // Removed while held: a station waiting on it then finds it moved and takes the turn on the
    // one a station makes anew. Where the system keeps a file open elsewhere from being removed,
    // it stays, and serves the next turn.
    QFile::remove(path_);
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

}  // namespace zelvora
