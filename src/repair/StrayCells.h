#pragma once

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "repair/SqliteFile.h"

namespace zelvora {

// The cells a walk down a table's tree gave apart: read whole and rising within their page, but
// outside the bounds a page above gives it. An older copy of that page put back (a write lost on
// its way to a shared folder) leaves so the rows that moved between its children since; damage
// that makes a page up leaves cells so too. Each rowid's cells are weighed here against its
// witnesses before one is taken for the table's row.
class StrayCells {
  public:
    void add(qint64 rowid, const StoredRecord& record) { cells_[rowid].push_back(record); }
    bool empty() const { return cells_.empty(); }

    // How many indexes name the rowid with the record's values; nothing when no index names the
    // rowid at all.
    using Witnesses = std::function<std::optional<int>(qint64 rowid, const StoredRecord& record)>;
    // The witnesses of the cell the tree gave within its bounds under the rowid, when it gave one;
    // a row the tree gave that no index contradicts has every witness there is.
    using InTree = std::function<std::optional<int>(qint64 rowid)>;

    struct Choice {
        qint64 rowid = 0;
        StoredRecord record;
        bool replaces = false;  // it takes the place of the cell the tree gave within its bounds
    };
    // What the cells come to, in rising rowid order.
    struct Outcome {
        std::vector<Choice> taken;
        // Rowids left without a row: no index names them (a cell the damage made up, or a row
        // gone from the indexes), or cells with other values hold them as many witnesses each.
        qint64 unplaced = 0;
        // Cells set aside because another cell holds their rowid and its witnesses chose it: one
        // row held twice, never counted as lost.
        qint64 twice = 0;
    };
    // A rowid's only cell is the table's row where an index names its rowid (its values then
    // decided by the witnesses as any row's). Where another cell holds the rowid (the tree's
    // within its bounds, or another cell given apart), the witnesses choose: the one more indexes
    // name with its values; cells with the very same values are one row; the tree's stays on a
    // tie.
    Outcome weigh(const Witnesses& witnesses, const InTree& inTree) const;

  private:
    std::map<qint64, std::vector<StoredRecord>> cells_;
};

}  // namespace zelvora
