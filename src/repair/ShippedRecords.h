#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

#include "data/Database.h"

namespace zelvora {

// The rows the installation ships with a data file that the program relies on, and the one-row
// counters that give keys, as a rebuilt file must hold them.
namespace ShippedRecords {

// The tables of a data file whose one row is a counter (the cash book's key counter CadaChave and
// count of changes CadaMudanca): a rebuilt file gives them back their row, never below the highest
// key or number they gave that the file kept. Their rows are never reported lost.
bool isCounter(const QString& fileName, const QString& table);

// The number of rows a table of a rebuilt file (`db`) held, where a counter of the file tells it:
// the cash book's key counter gives the number of entries ever posted, which is the number the
// book held while no entry was ever changed or deleted (its count of changes is 0) and every entry
// kept has its key. `readWhole` names (in lower case) the tables whose rows were all read from the
// damaged file: a counter the repair had to give back tells nothing.
std::optional<qint64> rowsCounted(Database& db, const QString& fileName, const QString& table,
                                  const QSet<QString>& readWhole);

// The columns of a table of a rebuilt file (`db`, the rows read so far copied) that a counter
// shows NULL in every row the damaged file held and the rebuilt one lacks: the cash book's key,
// when the keys of the entries kept are each key its counter gave (none, before the first), once.
// The counter gives every key and each only once, so an entry that is not kept had none: it was
// written before keys were given (the column added after it, as the start's upgrade does before
// it builds the index that holds the keys). `readWhole` as above: a counter read in part tells
// nothing.
QStringList nullWhereLost(Database& db, const QString& fileName, const QString& table,
                          const QSet<QString>& readWhole);

// In a rebuilt file (`db`, inside its write), puts back the rows the installation ships in the
// tables that came back empty among `lostRows` (tables that lost rows or were not in the file):
// the daily rate of ddd.MDB, the payment form of C7.Mdb. The company record of c15.mdb is the
// company's own and is never made up (the company screen writes it again). Then sets every
// counter at least as high as the keys and numbers kept. Gives the tables that were given rows.
QStringList restore(Database& db, const QString& fileName, const QSet<QString>& lostRows);

}  // namespace ShippedRecords

}  // namespace zelvora
