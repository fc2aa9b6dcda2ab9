#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "repair/CutRecord.h"
#include "repair/SqliteFile.h"

namespace zelvora {

// What a walk down one b-tree of a damaged file met.
struct TreeWalk {
    // A page of the tree could not be read (a child pointer that leads nowhere readable, a page
    // that is no page of the tree's kind): the pages below it can only be found elsewhere.
    bool broken = false;
    // Every leaf's header was read: `cells` is the number of entries the tree held.
    bool counted = true;
    qint64 cells = 0;        // entries the leaves (and, for an index, the interior pages) count
    qint64 unreadCells = 0;  // entries of readable pages whose bytes could not be read
    qint64 read = 0;         // entries read whole
    // Table trees: rows read whole from cells that rise within their page but lie outside the
    // bounds a page above gives it (given apart, when asked for).
    qint64 strays = 0;
    // Table trees: the rowid ranges (low, high] whose pages could not be read, as the pages above
    // them still bound them, in rising order (the whole range when the top page is lost). Only
    // there can rows of the table lie outside its tree.
    std::vector<std::pair<qint64, qint64>> lost;
    // The tree was read whole: every entry it held was given.
    bool whole() const { return !broken && counted && unreadCells == 0; }
    // The rowid lies in a range the tree lost.
    bool lostHolds(qint64 rowid) const;
};

// Walks the b-trees of a file read from its own bytes, from a root page down, marking the pages it
// takes as the tree's. A page is read as the tree needs it: a table tree's pages as table pages
// (one whose type byte alone is damaged is read as the kind of table page that lays it out
// exactly), rowids rising within the bounds the page above gives. Every entry given was wholly in
// the file; an entry that was not is counted as unread, never given in part.
class BTreeWalk {
  public:
    BTreeWalk(const SqliteFile& file, SqliteFile::Marks& marks) : file_(file), marks_(marks) {}

    // Gives each row of a table tree: its rowid and record.
    using TakeRow = std::function<void(qint64 rowid, const StoredRecord& record)>;
    TreeWalk table(quint32 root, const TakeRow& take);
    // The same, giving apart to `stray` the rows of cells that rise within their page but lie
    // outside the bounds a page above gives it: an older copy of that page put back (a write lost
    // on its way to a shared folder) gives the bounds it gave before rows moved between its
    // children. A page above whose keys rise but leave its own bounds still leads to its
    // children, whose rows outside the bounds above are strays too. Without `stray`, such a cell
    // is taken for damage. With `takeCut`, each row whose overflow chain stops at a page the file
    // lost (SqliteFile::payloadToLoss) is given to it as far as it reads, rather than counted
    // unread.
    using TakeCutRow = std::function<void(qint64 rowid, const CutRecord& record)>;
    TreeWalk table(quint32 root, const TakeRow& take, const TakeRow& stray,
                   const TakeCutRow& takeCut = {});
    // Gives each entry of an index tree (an index, or a table without rowids), interior entries
    // included.
    using TakeEntry = std::function<void(const StoredRecord& record)>;
    TreeWalk index(quint32 root, const TakeEntry& take);

    // The rows of a page no tree reached, when it is a sound table leaf page (whole, laid out
    // exactly, every cell read whole): each rowid with its record, in the page's order. Nothing
    // when it is not such a page. The page and its overflow pages are marked as taken only by
    // claim().
    struct LoosePage {
        quint32 number = 0;
        QList<qint64> rowids;
        QList<StoredRecord> records;
        std::vector<quint32> overflow;
    };
    std::optional<LoosePage> loosePage(quint32 number) const;
    void claim(const LoosePage& page);

  private:
    static void loseRange(TreeWalk& walk, qint64 low, qint64 high);
    std::optional<SqliteFile::Page> treePage(quint32 number, bool table);
    void walkTable(quint32 number, qint64 low, qint64 high, int depth, TreeWalk& walk,
                   const TakeRow& take, const TakeRow& stray);
    void walkIndex(quint32 number, int depth, TreeWalk& walk, const TakeEntry& take);
    std::optional<StoredRecord> recordOf(const SqliteFile::Page& page,
                                         const SqliteFile::Cell& cell);
    // The record of a table row as recordOf() reads it; while takeCut_ is set, a row whose chain
    // stops at a lost page is given to it instead, as far as it reads (`cut` set).
    std::optional<StoredRecord> rowOf(const SqliteFile::Page& page, const SqliteFile::Cell& cell,
                                      bool& cut);

    const SqliteFile& file_;
    SqliteFile::Marks& marks_;
    TakeCutRow takeCut_;
};

}  // namespace zelvora
