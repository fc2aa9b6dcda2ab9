#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <vector>

#include "repair/SqliteFile.h"

struct sqlite3;

namespace zelvora {

class IndexExpressions;

// One index of a table read whole and in order, as the search for an older page reads it.
struct LostWriteIndex {
    QString name;
    quint32 root = 0;
    const QList<int>* columns = nullptr;      // the table column per term (-1 expression, -2 rowid)
    IndexExpressions* expressions = nullptr;  // null when it has no expression
    const QHash<qint64, QList<StoredRecord>>* entries = nullptr;  // its entries, by rowid
};

// The one page of a table's tree or of one of its indexes whose older copy explains every row on
// which the table and its indexes disagree: a write of that page lost on its way to the disk or to
// a shared folder, which leaves exactly one page older than the others.
struct OlderPage {
    enum class Side { None, Table, Index };
    // None: no page explains them all, or more than one does (the file cannot tell which).
    Side side = Side::None;
    int index = -1;    // Index: which of the indexes given
    quint32 page = 0;  // the page found older
};

// Looks for that page among the disagreeing rows `rowids` of the table whose tree starts at
// `tableRoot` (`columns` its column count, `rowidColumn` the column that names the rowid, -1 when
// none), with the entries its indexes read whole hold for them. An older table page explains them
// when each lies on it (or would, for a row it lacks) and the indexes agree on each: which rows
// they name and every value two of them hold. An older page of one index explains them when the
// table's page and every other index agree on each, and that index's entries for them that are
// not as the table's rows make them all lie on that page, as does each entry it lacks, by the
// bounds its parent pages give it. Each row read from the table is read afresh from its page; a
// row that goes on on overflow pages leaves nothing found (one of those could explain it as well).
// `layout`: a connection laid out as the file, with the program's collations.
OlderPage findOlderPage(const SqliteFile& file, sqlite3* layout, quint32 tableRoot, int columns,
                        int rowidColumn, const std::vector<LostWriteIndex>& indexes,
                        const std::vector<qint64>& rowids);

}  // namespace zelvora
