#pragma once

#include <QFile>
#include <QString>

#include "data/Database.h"

namespace zelvora::test {

// Overwrites the top page of a table or an index of a data file (its page header first), as a
// disk error does: every read or write that goes through that page finds the file damaged, while
// its catalogue, and so the start's reads, still read. Gives false when the page is not found.
inline bool damageTopPage(const QString& path, const QString& name) {
    qint64 page = 0;
    qint64 pageSize = 0;
    {
        Database db = Database::openPath(path);
        page = db.scalar("SELECT rootpage FROM sqlite_master WHERE name = ?", {name}).toLongLong();
        pageSize = db.scalar("PRAGMA page_size").toLongLong();
    }
    QFile file(path);
    if (page < 2 || !file.open(QIODevice::ReadWrite) || !file.seek((page - 1) * pageSize))
        return false;
    return file.write(QByteArray(int(pageSize), char(0xFF))) == pageSize;
}

}  // namespace zelvora::test
