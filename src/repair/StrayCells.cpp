#include "repair/StrayCells.h"

#include <algorithm>

namespace zelvora {

namespace {

bool sameRow(const StoredRecord& a, const StoredRecord& b) {
    if (a.size() != b.size()) return false;
    for (int i = 0; i < a.size(); ++i)
        if (!a.at(i).sameValue(b.at(i))) return false;
    return true;
}

}  // namespace

StrayCells::Outcome StrayCells::weigh(const Witnesses& witnesses, const InTree& inTree) const {
    Outcome outcome;
    for (const auto& [rowid, cells] : cells_) {
        const std::optional<int> tree = inTree(rowid);
        // The cells of other values, each with its witnesses; the same values twice are one row.
        std::vector<std::pair<const StoredRecord*, int>> distinct;
        bool named = false;
        for (const StoredRecord& cell : cells) {
            const std::optional<int> said = witnesses(rowid, cell);
            named = named || said.has_value();
            if (std::none_of(distinct.begin(), distinct.end(),
                             [&](const auto& seen) { return sameRow(*seen.first, cell); }))
                distinct.emplace_back(&cell, said.value_or(0));
        }
        if (!named) {
            // A rowid no index names: the tree's row where it gave one, else no row.
            if (tree)
                outcome.twice += qint64(cells.size());
            else
                ++outcome.unplaced;
            continue;
        }
        int best = -1;
        int bestCount = 0;
        const StoredRecord* chosen = nullptr;
        for (const auto& [cell, said] : distinct) {
            if (said > best) {
                best = said;
                bestCount = 1;
                chosen = cell;
            } else if (said == best) {
                ++bestCount;
            }
        }
        if (tree && *tree >= best) {
            outcome.twice += qint64(cells.size());
            continue;
        }
        if (bestCount > 1) {
            // Cells of other values, as many witnesses each: the row cannot be told.
            if (tree)
                outcome.twice += qint64(cells.size());
            else
                ++outcome.unplaced;
            continue;
        }
        outcome.taken.push_back({rowid, *chosen, tree.has_value()});
        outcome.twice += qint64(cells.size()) - 1 + (tree ? 1 : 0);
    }
    return outcome;
}

}  // namespace zelvora
