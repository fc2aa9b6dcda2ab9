#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

#include "data/Database.h"
#include "data/RecordRead.h"

namespace zelvora::test {

// What a write refused because another station changed or deleted its record says; "" when it
// wrote.
inline QString refusalOf(const std::function<void()>& write) {
    try {
        write();
    } catch (const ChangedElsewhere& changed) {
        return changed.message();
    }
    return {};
}

// Every row of the tables named ({file, table}), in rowid order, as text: equal before and after
// a refused write when it wrote nothing.
inline QStringList rowsOf(const QList<std::pair<QString, QString>>& tables) {
    QStringList rows;
    for (const auto& [file, table] : tables) {
        Database db = Database::open(file);
        for (const Row& r : db.select(
                 QString("SELECT rowid, * FROM %1 ORDER BY rowid").arg(Database::quoted(table)))) {
            QStringList values;
            for (const QString& column : r.columns()) values << r.value(column);
            rows << file + ": " + values.join('|');
        }
    }
    return rows;
}

}  // namespace zelvora::test
