#include "repair/BTreeWalk.h"

#include <algorithm>
#include <limits>

namespace zelvora {

namespace {

// Deeper than any tree of a file this program can hold: a loop of child pointers.
constexpr int kMaxDepth = 40;

}  // namespace

bool TreeWalk::lostHolds(qint64 rowid) const {
    // The first range whose end is not below the rowid is the only one that can hold it.
    const auto range = std::lower_bound(
        lost.begin(), lost.end(), rowid,
        [](const std::pair<qint64, qint64>& r, qint64 value) { return r.second < value; });
    return range != lost.end() && range->first < rowid;
}

std::optional<SqliteFile::Page> BTreeWalk::treePage(quint32 number, bool table) {
    if (number < 1 || number > file_.pageCount() || !SqliteFile::takeable(marks_[number]))
        return std::nullopt;
    const PageKind leaf = table ? PageKind::TableLeaf : PageKind::IndexLeaf;
    const PageKind interior = table ? PageKind::TableInterior : PageKind::IndexInterior;
    if (std::optional<SqliteFile::Page> page = file_.page(number)) {
        if (page->kind == leaf || page->kind == interior) return page;
        return std::nullopt;  // a page of another kind of tree
    }
    // The type byte is no page type: the page is read as the kind of the tree's pages that lays
    // it out exactly, when exactly one does.
    std::optional<SqliteFile::Page> found;
    for (PageKind kind : {leaf, interior}) {
        std::optional<SqliteFile::Page> page = file_.page(number, kind);
        if (!page || !file_.exact(*page)) continue;
        if (found) return std::nullopt;
        found = page;
    }
    return found;
}

std::optional<StoredRecord> BTreeWalk::recordOf(const SqliteFile::Page& page,
                                                const SqliteFile::Cell& cell) {
    std::vector<quint32> chain;
    const std::optional<QByteArray> payload = file_.payload(page, cell, marks_, chain);
    if (!payload) return std::nullopt;
    for (quint32 used : chain) marks_[used] = SqliteFile::Overflow;
    return SqliteFile::record(*payload);
}

std::optional<StoredRecord> BTreeWalk::rowOf(const SqliteFile::Page& page,
                                             const SqliteFile::Cell& cell, bool& cut) {
    if (!takeCut_ || !cell.overflow) return recordOf(page, cell);
    std::vector<quint32> chain;
    const std::optional<SqliteFile::PayloadRead> payload =
        file_.payloadToLoss(page, cell, marks_, chain);
    if (!payload) return std::nullopt;
    for (quint32 used : chain) marks_[used] = SqliteFile::Overflow;
    if (!payload->cut) return SqliteFile::record(payload->bytes);
    const std::optional<CutRecord> record =
        cutRecord(payload->bytes, cell.payloadSize, file_.encoding());
    if (!record) return std::nullopt;
    cut = true;
    takeCut_(cell.key, *record);
    return std::nullopt;
}

void BTreeWalk::loseRange(TreeWalk& walk, qint64 low, qint64 high) {
    // The ranges come in rising order; one that meets or overlaps the last joins it.
    if (!walk.lost.empty() && low <= walk.lost.back().second) {
        walk.lost.back().second = std::max(walk.lost.back().second, high);
        return;
    }
    walk.lost.emplace_back(low, high);
}

TreeWalk BTreeWalk::table(quint32 root, const TakeRow& take) {
    return table(root, take, TakeRow(), TakeCutRow());
}

TreeWalk BTreeWalk::table(quint32 root, const TakeRow& take, const TakeRow& stray,
                          const TakeCutRow& takeCut) {
    takeCut_ = takeCut;
    TreeWalk walk;
    walkTable(root, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), 0, walk,
              take, stray);
    takeCut_ = nullptr;
    return walk;
}

void BTreeWalk::walkTable(quint32 number, qint64 low, qint64 high, int depth, TreeWalk& walk,
                          const TakeRow& take, const TakeRow& stray) {
    const std::optional<SqliteFile::Page> page =
        depth > kMaxDepth ? std::nullopt : treePage(number, true);
    if (!page) {
        walk.broken = true;
        walk.counted = false;
        if (low < high) loseRange(walk, low, high);
        return;
    }
    marks_[number] = SqliteFile::Tree;
    if (page->interior()) {
        // Each child holds the rowids above the previous key up to its own key; the right child
        // those above the last key. A cell that cannot be read loses its child: the rowids from
        // the previous key up to the next key read. Where strays are asked for, a key need only
        // rise within its page: its child's bounds are those the pages above give, narrowed by
        // the page's keys (none left: every row below it lies outside them).
        qint64 previous = low;
        qint64 lastKey = std::numeric_limits<qint64>::min();
        bool childLost = false;
        for (int i = 0; i < page->cells; ++i) {
            const std::optional<SqliteFile::Cell> cell = file_.cell(*page, i);
            const bool ordered =
                cell && (stray ? cell->key > lastKey : cell->key > previous && cell->key <= high);
            if (!ordered) {
                walk.broken = true;
                walk.counted = false;
                childLost = true;
                continue;
            }
            const qint64 childHigh = std::min(high, cell->key);
            if (childLost && previous < childHigh) loseRange(walk, previous, childHigh);
            childLost = false;
            walkTable(cell->child, previous, childHigh, depth + 1, walk, take, stray);
            previous = std::max(previous, cell->key);
            lastKey = cell->key;
        }
        if (childLost && previous < high) loseRange(walk, previous, high);
        walkTable(page->rightChild, previous, high, depth + 1, walk, take, stray);
        return;
    }
    walk.cells += page->cells;
    qint64 previous = low;
    qint64 previousStray = std::numeric_limits<qint64>::min();
    for (int i = 0; i < page->cells; ++i) {
        const std::optional<SqliteFile::Cell> cell = file_.cell(*page, i);
        // A rowid out of order or outside the page's bounds is a cell the damage made up, unless
        // strays are asked for: then a cell outside the bounds is given apart, its rowid rising
        // among the page's others given apart.
        if (!cell) {
            ++walk.unreadCells;
            continue;
        }
        const bool outside = cell->key <= low || cell->key > high;
        if (outside ? !stray || cell->key <= previousStray : cell->key <= previous) {
            ++walk.unreadCells;
            continue;
        }
        bool cut = false;
        const std::optional<StoredRecord> record = rowOf(*page, *cell, cut);
        if (!cut && !record) {
            ++walk.unreadCells;
            continue;
        }
        if (outside) {
            previousStray = cell->key;
            ++walk.strays;
            stray(cell->key, *record);
            continue;
        }
        previous = cell->key;
        ++walk.read;
        if (record) take(cell->key, *record);
    }
}

TreeWalk BTreeWalk::index(quint32 root, const TakeEntry& take) {
    TreeWalk walk;
    walkIndex(root, 0, walk, take);
    return walk;
}

void BTreeWalk::walkIndex(quint32 number, int depth, TreeWalk& walk, const TakeEntry& take) {
    const std::optional<SqliteFile::Page> page =
        depth > kMaxDepth ? std::nullopt : treePage(number, false);
    if (!page) {
        walk.broken = true;
        walk.counted = false;
        return;
    }
    marks_[number] = SqliteFile::Tree;
    walk.cells += page->cells;
    for (int i = 0; i < page->cells; ++i) {
        const std::optional<SqliteFile::Cell> cell = file_.cell(*page, i);
        if (!cell) {
            ++walk.unreadCells;
            if (page->interior()) {
                walk.broken = true;
                walk.counted = false;
            }
            continue;
        }
        if (page->interior()) walkIndex(cell->child, depth + 1, walk, take);
        const std::optional<StoredRecord> record = recordOf(*page, *cell);
        if (!record) {
            ++walk.unreadCells;
            continue;
        }
        ++walk.read;
        take(*record);
    }
    if (page->interior()) walkIndex(page->rightChild, depth + 1, walk, take);
}

std::optional<BTreeWalk::LoosePage> BTreeWalk::loosePage(quint32 number) const {
    if (number < 2 || number > file_.pageCount() || marks_[number] != SqliteFile::Unused)
        return std::nullopt;
    const std::optional<SqliteFile::Page> page = file_.page(number);
    if (!page || page->kind != PageKind::TableLeaf || page->cells == 0 || !file_.exact(*page))
        return std::nullopt;
    LoosePage loose;
    loose.number = number;
    qint64 previous = std::numeric_limits<qint64>::min();
    for (int i = 0; i < page->cells; ++i) {
        const std::optional<SqliteFile::Cell> cell = file_.cell(*page, i);
        if (!cell || cell->key <= previous) return std::nullopt;
        const std::optional<QByteArray> payload =
            file_.payload(*page, *cell, marks_, loose.overflow);
        if (!payload) return std::nullopt;
        std::optional<StoredRecord> record = SqliteFile::record(*payload);
        if (!record) return std::nullopt;
        previous = cell->key;
        loose.rowids << cell->key;
        loose.records << std::move(*record);
    }
    return loose;
}

}  // namespace zelvora

namespace zelvora {

void BTreeWalk::claim(const LoosePage& page) {
    marks_[page.number] = SqliteFile::Tree;
    for (quint32 used : page.overflow) marks_[used] = SqliteFile::Overflow;
}

}  // namespace zelvora
