#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <map>

#include "data/Database.h"

namespace zelvora::test {

// The bytes a page of a data file holds now: an older copy of it, once the file is written on.
inline QByteArray pageBytes(const QString& path, int page) {
    const qint64 size = Database::openPath(path).scalar("PRAGMA page_size").toLongLong();
    QFile file(path);
    if (page < 1 || !file.open(QIODevice::ReadOnly) || !file.seek((page - 1) * size)) return {};
    return file.read(size);
}

// Puts a copy of a page back at its place, as a write of that page lost on its way to the disk or
// to a shared folder leaves the file. Gives false when the page cannot be written.
inline bool putPageBack(const QString& path, int page, const QByteArray& bytes) {
    QFile file(path);
    if (page < 1 || bytes.isEmpty() || !file.open(QIODevice::ReadWrite) ||
        !file.seek((page - 1) * bytes.size()))
        return false;
    return file.write(bytes) == bytes.size();
}

// The rowids each leaf page of a table holds, by page: its leaves in key order share out its
// rowids in order.
inline std::map<int, QList<qint64>> rowidsByLeaf(const QString& path, const QString& table) {
    Database db = Database::openPath(path);
    QList<qint64> rowids;
    db.forEach(QString("SELECT rowid AS r FROM %1 ORDER BY rowid").arg(Database::quoted(table)), {},
               [&](const Row& row) {
                   rowids << row.raw("r").toLongLong();
                   return true;
               });
    std::map<int, QList<qint64>> byLeaf;
    qsizetype at = 0;
    db.forEach(
        "SELECT pageno, ncell FROM dbstat WHERE name = ? AND pagetype = 'leaf' ORDER BY path",
        {table}, [&](const Row& row) {
            byLeaf[row.raw("pageno").toInt()] = rowids.mid(at, row.raw("ncell").toInt());
            at += row.raw("ncell").toInt();
            return true;
        });
    return byLeaf;
}

}  // namespace zelvora::test
