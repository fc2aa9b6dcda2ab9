#pragma once

#include <QFile>
#include <QList>
#include <QString>

#include "data/Database.h"

namespace zelvora::test {

// The pages of a table's or an index's tree of the kind given ("leaf", "internal"), in key order;
// below its top page only, when asked.
inline QList<int> pagesOf(const QString& path, const QString& name, const char* kind,
                          bool belowTop = false) {
    QList<int> pages;
    Database db = Database::openPath(path);
    db.forEach(QString("SELECT pageno FROM dbstat WHERE name = ? AND pagetype = ? %1 ORDER BY path")
                   .arg(belowTop ? "AND path != '/'" : ""),
               {name, QString(kind)}, [&](const Row& row) {
                   pages << row.raw("pageno").toInt();
                   return true;
               });
    return pages;
}

// The leaf pages of a table or index, in key order.
inline QList<int> leafPages(const QString& path, const QString& name) {
    return pagesOf(path, name, "leaf");
}

// Overwrites a page of a data file with one byte, from `from` bytes into the page to its end, as
// a disk error does. Gives false when the page cannot be written.
inline bool overwritePage(const QString& path, qint64 page, char byte, int from = 0) {
    const qint64 pageSize = Database::openPath(path).scalar("PRAGMA page_size").toLongLong();
    QFile file(path);
    if (page < 1 || !file.open(QIODevice::ReadWrite) || !file.seek((page - 1) * pageSize + from))
        return false;
    return file.write(QByteArray(int(pageSize) - from, byte)) == pageSize - from;
}

// Overwrites the top page of a table or an index of a data file (its page header first), as a
// disk error does: every read or write that goes through that page finds the file damaged, while
// its catalogue, and so the start's reads, still read. Gives false when the page is not found.
inline bool damageTopPage(const QString& path, const QString& name) {
    const qint64 page = Database::openPath(path)
                            .scalar("SELECT rootpage FROM sqlite_master WHERE name = ?", {name})
                            .toLongLong();
    return page >= 2 && overwritePage(path, page, char(0xFF));
}

}  // namespace zelvora::test
