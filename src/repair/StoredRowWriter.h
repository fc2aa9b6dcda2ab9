#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include "repair/SqliteFile.h"

struct sqlite3;
struct sqlite3_stmt;

namespace zelvora {

// Binds a stored value to parameter `at` of a statement as the very value it is: a text as its own
// bytes in `encoding` (1 UTF-8, 2 UTF-16le, 3 UTF-16be).
void bindStored(sqlite3_stmt* statement, int at, const StoredValue& value, int encoding);
// Result column `column` of a statement's current row as a stored value, a text as its bytes in
// `encoding`.
StoredValue storedOf(sqlite3_stmt* statement, int column, int encoding);

// Writes rows read from a file's own bytes into a table of another file, each value exactly as it
// was stored: a text goes in as its very bytes (in the encoding they were stored in), never through
// a conversion that could change them.
class StoredRowWriter {
  public:
    // `columns`: the table's columns in the order the records hold their values. `rowidColumn`:
    // the position of the column that names the rowid (INTEGER PRIMARY KEY; its record value is
    // always NULL and the rowid stands for it), -1 when none. `withRowid`: the first value given
    // to write() is the rowid. `encoding`: the stored texts' (1 UTF-8, 2 UTF-16le, 3 UTF-16be).
    StoredRowWriter(sqlite3* db, QString table, QStringList columns, int rowidColumn,
                    bool withRowid, int encoding);
    ~StoredRowWriter();
    StoredRowWriter(const StoredRowWriter&) = delete;
    StoredRowWriter& operator=(const StoredRowWriter&) = delete;

    enum class Result {
        Written,
        Taken,    // a row under that rowid (or key) is there already
        Refused,  // the table's rules refuse it (a unique value taken, a NULL where none may be)
    };
    // Writes one row; a record shorter than the columns leaves the last ones at their default (a
    // row written before those columns were added). Throws DbError on a failure of the file.
    Result write(qint64 rowid, const StoredRecord& record);
    // The row under `rowid` holds the record's values exactly (the values a shorter record lacks
    // NULL). Rowid tables only.
    bool holds(qint64 rowid, const StoredRecord& record);

  private:
    sqlite3_stmt* statementFor(int values);

    sqlite3* db_;
    QString table_;
    QStringList columns_;
    int rowidColumn_;
    bool withRowid_;
    int encoding_;
    QHash<int, sqlite3_stmt*> statements_;
};

}  // namespace zelvora
