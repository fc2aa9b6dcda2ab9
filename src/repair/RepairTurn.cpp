#include "repair/RepairTurn.h"

#include <sqlite3.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <utility>

namespace zelvora {

namespace {

constexpr const char* kTurnSuffix = ".reparo-vez";

// The lock file a connection holds is no longer the one at its path: the station that had the
// turn removed it as its turn ended.
bool movedAway(sqlite3* db) {
    int moved = 0;
    return sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK &&
           moved != 0;
}

}  // namespace

QString RepairTurn::fileOf(const QString& dataFile) {
    return dataFile + kTurnSuffix;
}

std::optional<RepairTurn> RepairTurn::take(const QString& dataPath, int waitMs, QString* why,
                                           bool* busy) {
    const QString path = fileOf(dataPath);
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        sqlite3* db = nullptr;
        // The lock file is an empty database: its write lock is the turn, and nothing is ever
        // written to it (no journal is made).
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
            sqlite3_close_v2(db);
            if (why)
                *why = QString(
                           "o sistema não permitiu gravar na pasta do programa: o arquivo de "
                           "trabalho %1 não pôde ser criado")
                           .arg(QFileInfo(path).fileName());
            return std::nullopt;
        }
        sqlite3_busy_timeout(db, int(std::max<qint64>(0, waitMs - waited.elapsed())));
        const int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        const bool moved = movedAway(db);
        if (rc == SQLITE_OK && !moved) return RepairTurn(db, path);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db);
        // The lock file was removed meanwhile, as the turn of the station that had it ended: the
        // turn is taken on the one now there.
        if (moved && waited.elapsed() < waitMs) continue;
        const bool heldElsewhere = (rc & 0xff) == SQLITE_BUSY;
        if (busy) *busy = heldElsewhere;
        if (why)
            *why = heldElsewhere ? QString("o arquivo está sendo reparado em outra estação")
                                 : QString(
                                       "o sistema não permitiu gravar na pasta do programa: o "
                                       "arquivo de trabalho %1 não pôde ser criado")
                                       .arg(QFileInfo(path).fileName());
        return std::nullopt;
    }
}

RepairTurn::RepairTurn(RepairTurn&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), path_(std::move(other.path_)) {}

RepairTurn& RepairTurn::operator=(RepairTurn&& other) noexcept {
    if (this != &other) {
        release();
        db_ = std::exchange(other.db_, nullptr);
        path_ = std::move(other.path_);
    }
    return *this;
}

RepairTurn::~RepairTurn() {
    release();
}

void RepairTurn::release() {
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
