#pragma once

#include <QString>
#include <QStringList>
#include <memory>

struct sqlite3;

namespace zelvora {

class Database;

// Repair and compaction of one data file: check it, copy it compacted into a work file, and put
// the work file in its place by an atomic rename.
class Maintenance {
  public:
    // "ok" when the file is sound, else the first problem found (a file that cannot be read at
    // all raises DbError). A row with a text that holds a NUL character is a damaged row (the
    // program never writes one: such bytes are those of a lost overflow page read as zeros).
    static QString integrityCheck(const QString& path);
    // The first table of the file one of whose texts holds a NUL character; "" when none does.
    static QString tableWithNulText(Database& db);
    // Writes a compacted copy of path into workPath (which must not exist).
    static void compactInto(const QString& path, const QString& workPath);
    // Replaces target by source in one step; false when the rename failed (target untouched).
    static bool replaceAtomically(const QString& source, const QString& target);
    // Writes the bytes of the file a connection holds open, unchanged, to target (a new file),
    // through that connection's own handle: on POSIX, opening the file again in this process and
    // closing it would give back every lock the connection holds on it. False with the reason
    // when it could not.
    static bool copyHeldFile(sqlite3* db, const QString& target, QString* error);
};

// Several data files held still together, as they stood at one moment: each file is opened and
// read-locked, and the locks are taken all at once, so that no commit of a station (which writes
// several files in one step) falls between two of them. While held, stations read on and their
// writes wait (within their busy timeout) until the snapshot is released.
class DataSnapshot {
  public:
    DataSnapshot();
    ~DataSnapshot();
    DataSnapshot(const DataSnapshot&) = delete;
    DataSnapshot& operator=(const DataSnapshot&) = delete;

    // Locks every file of paths that is a database; a file that is not one is left out. Never
    // waits on one file while holding another: when a station is committing, every lock taken so
    // far is given back and the whole set is tried again, for as long as the busy timeout.
    // DbError (Busy) when the files stayed busy past it.
    void take(const QStringList& paths);
    bool holds(const QString& path) const;
    // Writes the held file's bytes, unchanged, to target (a new file), reading them through the
    // connection that holds the lock. False with the reason when it could not.
    bool copyTo(const QString& path, const QString& target, QString* error) const;
    // Gives every lock back.
    void release();

  private:
    struct Held;
    std::unique_ptr<Held> held_;
};

}  // namespace zelvora
