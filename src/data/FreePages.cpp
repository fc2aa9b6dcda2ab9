#include "data/FreePages.h"

#include <algorithm>

namespace zelvora::FreePages {

namespace {

// The free pages one row of the work table takes: small enough that a piece ends near the pages
// it was given, large enough that the table's own pages are few.
constexpr qint64 kPagesPerRow = 256;

qint64 freeCount(Database& db) {
    return db.scalar("PRAGMA freelist_count").toLongLong();
}

bool hasWorkTable(Database& db) {
    return db.scalar("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?",
                     {QString(kWorkTable)})
               .toInt() > 0;
}

// Takes at most `pages` free pages into rows of zeros; whether it took any. A row of zeros longer
// than a page lies on pages of its own (overflow pages), which the engine takes from the free list
// first and writes whole. A row takes one page fewer than is free, so that the table's own page
// the row may need comes from the free list too; the last row may still add a page or two to the
// file, which its deletion leaves free, overwritten.
bool take(Database& db, qint64 pages) {
    const qint64 pageSize = db.scalar("PRAGMA page_size").toLongLong();
    const QString table = Database::quoted(kWorkTable);
    db.execute(QString("CREATE TABLE IF NOT EXISTS %1 (zeros BLOB)").arg(table));
    bool took = false;
    for (qint64 left = pages; left > 0;) {
        const qint64 free = freeCount(db);
        if (free == 0) break;
        const qint64 row = std::max<qint64>(1, std::min({left, kPagesPerRow, free - 1}));
        db.execute(QString("INSERT INTO %1 (zeros) VALUES (zeroblob(?))").arg(table),
                   {row * (pageSize - 4)});
        took = true;
        const qint64 taken = free - freeCount(db);
        if (taken <= 0) break;
        left -= taken;
    }
    return took;
}

// Deletes rows of the work table holding at most `pages` pages (one row at least); whether rows
// are left. Each page the deletion frees is overwritten with zeros (secure_delete, set on every
// connection of the program).
bool deleteRows(Database& db, qint64 pages) {
    const QString table = Database::quoted(kWorkTable);
    db.execute(
        QString("DELETE FROM %1 WHERE rowid IN (SELECT rowid FROM %1 ORDER BY rowid LIMIT ?)")
            .arg(table),
        {std::max<qint64>(1, pages / kPagesPerRow)});
    return db.scalar(QString("SELECT EXISTS (SELECT 1 FROM %1)").arg(table)).toBool();
}

}  // namespace

bool cleared(Database& db) {
    return db.scalar("PRAGMA application_id").toInt() == kClearedMark;
}

Piece clearPiece(Database& db, Clearing& clearing, qint64 pages) {
    if (cleared(db)) return Piece::Done;
    // Deletions of this program overwrite what they free, not those of an earlier version: the
    // free list must have been emptied once since the clearing began, whoever took its pages.
    if (!clearing.taken) {
        const bool took = freeCount(db) > 0 && take(db, pages);
        clearing.taken = freeCount(db) == 0;
        if (took || !clearing.taken) return Piece::More;
    }
    // The work table's rows go, a piece at a time; a clearing interrupted earlier left rows too.
    if (hasWorkTable(db)) {
        if (deleteRows(db, pages)) return Piece::More;
        db.execute(QString("DROP TABLE \"%1\"").arg(kWorkTable));
    }
    db.execute(QString("PRAGMA application_id = %1").arg(kClearedMark));
    return Piece::Done;
}

int piecesFor(qint64 freePages, qint64 pages) {
    if (freePages <= 0) return 1;
    const qint64 each = std::max<qint64>(1, pages);
    const qint64 rowsEach = std::max<qint64>(1, pages / kPagesPerRow) * kPagesPerRow;
    return int((freePages + each - 1) / each + (freePages + rowsEach - 1) / rowsEach);
}

}  // namespace zelvora::FreePages
