#pragma once

#include <QList>
#include <vector>

#include "repair/SqliteFile.h"

namespace zelvora {

class IndexExpressions;

// What one index of a table, read whole and in order, holds of one row: the table column of each
// of its terms (-1 an expression, -2 the rowid), what computes its expressions (null when it has
// none), and its entries for the row's rowid.
struct IndexWord {
    const QList<int>* columns = nullptr;
    IndexExpressions* expressions = nullptr;
    const QList<StoredRecord>* entries = nullptr;
};

// A row of a table's page decided value by value by its witnesses: the page is one (unless its
// bytes show it damaged), and so is every index that holds the column, as it is or through an
// expression computed from it alone (`MONEY_UNITS(A5)` witnesses the amount its units are
// computed from). An index whose entries for the row give a column two values witnesses nothing
// of it. The value more witnesses hold wins; a value the page holds and no index holds stays as
// the page holds it.
struct RowDecision {
    StoredRecord values;  // the row as its witnesses hold it
    // A value was taken from the indexes: the page's gave way, or the page could not witness.
    bool changed = false;
    // The page's value of a column was kept where as many witnesses hold another, or no single
    // value had the most: nothing could check it.
    bool tied = false;
    // A value the page holds that no index witnesses.
    bool unheld = false;
    // A value the page holds but could not witness is kept as it holds it: no index held it.
    bool unwitnessed = false;
};

// Decides a row from its page's record (`pageWitnesses` false when its bytes show it damaged or
// the page is older than the indexes: its values are then candidates an expression may witness) and
// the words of the indexes that name its rowid. `columns`: the table's column count; the column
// `rowidColumn` names the rowid (its record value NULL), -1 when none.
RowDecision decideRow(qint64 rowid, const StoredRecord& page, bool pageWitnesses, int columns,
                      int rowidColumn, const std::vector<IndexWord>& words);
// The same for a row whose page record is cut (CutRecord): the page witnesses only its first
// `whole` values; the others are the indexes' where they hold them, else as far as the page reads.
RowDecision decideCutRow(qint64 rowid, const StoredRecord& page, int whole, int columns,
                         int rowidColumn, const std::vector<IndexWord>& words);

}  // namespace zelvora
