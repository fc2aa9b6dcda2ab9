#pragma once

#include <QString>
#include <memory>

#include "data/Database.h"

namespace zelvora {

// The lines of one print (a report's, a coupon's), in a work database of its own: no other print,
// of this station or another, sees or changes them, and none waits for them. The handle is shared
// by whatever reads the lines (the print's result, the report's rows, the coupon), and the lines
// go with the last one that holds it.
//
// The database is SQLite's temporary database: private to its connection, kept in a file of the
// system's temporary folder (only its page cache stays in memory, so a report of a million lines
// holds a few megabytes), never flushed to disk, and deleted when the connection closes. On Unix
// its file is removed from the folder as soon as it is made, so a station killed in the middle of
// a print leaves nothing behind.
class PrintWork {
  public:
    // A new work database holding the tables of the data file `layoutFile` ("Rela2.MDB"), empty,
    // laid out as the installation lays out that file. Throws DbError.
    static std::shared_ptr<PrintWork> create(const QString& layoutFile);

    Database& db() { return db_; }

    PrintWork(const PrintWork&) = delete;
    PrintWork& operator=(const PrintWork&) = delete;

  private:
    explicit PrintWork(Database db) : db_(std::move(db)) {}
    Database db_;
};

}  // namespace zelvora
