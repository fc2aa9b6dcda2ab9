#pragma once

#include <QFile>
#include <QString>
#include <QStringList>
#include <map>

#include "data/Database.h"

namespace zelvora::test {

inline QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeFileBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// Every row of a rowid table by rowid, each column as its stored type and exact bytes
// ("text:C3A9", "integer:3034", "null:"): two rows are equal only when every value is the same
// value of the same type, byte for byte.
inline std::map<qint64, QStringList> storedRows(const QString& path, const QString& table) {
    Database db = Database::openPath(path);
    QStringList columns;
    db.forEach(QString("PRAGMA table_info(\"%1\")").arg(table), {}, [&](const Row& row) {
        columns << QString("typeof(\"%1\") || ':' || hex(\"%1\")").arg(row.value("name"));
        return true;
    });
    std::map<qint64, QStringList> rows;
    QStringList selected;
    for (int i = 0; i < columns.size(); ++i) selected << columns.at(i) + QString(" AS c%1").arg(i);
    db.forEach(QString("SELECT rowid AS r, %1 FROM \"%2\"").arg(selected.join(", "), table), {},
               [&](const Row& row) {
                   QStringList values;
                   for (int i = 0; i < columns.size(); ++i)
                       values << row.value(QString("c%1").arg(i));
                   rows[row.raw("r").toLongLong()] = values;
                   return true;
               });
    return rows;
}

// The tables of a data file that have rowids, by name.
inline QStringList rowidTables(const QString& path) {
    Database db = Database::openPath(path);
    QStringList tables;
    db.forEach(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' AND "
        "sql NOT LIKE '%WITHOUT ROWID%' ORDER BY rowid",
        {}, [&](const Row& row) {
            tables << row.value("name");
            return true;
        });
    return tables;
}

}  // namespace zelvora::test
