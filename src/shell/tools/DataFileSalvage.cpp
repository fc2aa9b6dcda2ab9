#include "shell/tools/DataFileSalvage.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <algorithm>

#include "data/Database.h"
#include "data/DbError.h"
#include "data/Maintenance.h"

namespace zelvora {

namespace {

// A work file and the journal a failed step may have left with it.
void removeWork(const QString& path) {
    QFile::remove(path);
    QFile::remove(path + "-journal");
}

bool isSound(const QString& path) {
    try {
        return Maintenance::integrityCheck(path) == "ok";
    } catch (const DbError&) {
        return false;
    }
}

QString quoted(const QString& name) {
    return '"' + QString(name).replace('"', "\"\"") + '"';
}

// Step 1: the damaged bytes with their indexes rebuilt.
bool reindexedCopy(const QString& damagedPath, const QString& workPath) {
    removeWork(workPath);
    if (!QFile::copy(damagedPath, workPath)) return false;
    QFile(workPath).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                   QFile::ReadOther);
    try {
        Database db = Database::openPath(workPath);
        db.execute("REINDEX");
    } catch (const DbError&) {
        return false;
    }
    return isSound(workPath);
}

// The former row count of a table: the largest count that the table or one of its indexes still
// gives; -1 when none can be read.
qint64 formerCount(Database& db, const QString& table, const QStringList& indexes) {
    qint64 best = -1;
    try {
        best = db.scalar("SELECT count(*) FROM " + quoted(table)).toLongLong();
    } catch (const DbError&) {
    }
    for (const QString& index : indexes) {
        try {
            best = std::max<qint64>(best, db.scalar(QString("SELECT count(*) FROM %1 INDEXED BY %2")
                                                        .arg(quoted(table), quoted(index)))
                                              .toLongLong());
        } catch (const DbError&) {
        }
    }
    return best;
}

// The rowids still reachable: by walking the table up to its first unreadable page, and through
// each index.
QList<qint64> reachableRowids(Database& db, const QString& table, const QStringList& indexes,
                              bool& tableWalked) {
    QSet<qint64> seen;
    auto collect = [&](const QString& sql) {
        try {
            db.forEach(sql, {}, [&](const Row& row) {
                seen.insert(row.raw("r").toLongLong());
                return true;
            });
            return true;
        } catch (const DbError&) {
            return false;
        }
    };
    tableWalked = collect("SELECT rowid AS r FROM " + quoted(table) + " NOT INDEXED");
    for (const QString& index : indexes)
        collect(
            QString("SELECT rowid AS r FROM %1 INDEXED BY %2").arg(quoted(table), quoted(index)));
    QList<qint64> rowids(seen.begin(), seen.end());
    std::sort(rowids.begin(), rowids.end());
    return rowids;
}

// Step 2: a fresh file from the schema with every row that can be read.
SalvageResult rebuild(const QString& damagedPath, const QString& workPath, QString schema) {
    SalvageResult result;
    removeWork(workPath);
    QString stage = "schema";
    try {
        if (schema.isEmpty()) {
            // No installation schema: the file's own, when it can still be read.
            Database old = Database::openDamaged(damagedPath);
            QStringList statements;
            old.forEach(
                "SELECT sql FROM sqlite_master WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite_%' "
                "ORDER BY type = 'table' DESC, rowid",
                {}, [&](const Row& row) {
                    statements << row.value("sql");
                    return true;
                });
            schema = statements.join(";\n") + ";";
        }
        Database db = Database::create(workPath);
        db.execute("PRAGMA journal_mode=DELETE");
        db.executeScript(schema);
        // The damaged file is read through a connection of its own, so that its read errors
        // never touch the transaction that writes the fresh file.
        stage = "open";
        Database old = Database::openDamaged(damagedPath);
        stage = "tables";
        QStringList tables;
        db.forEach(
            "SELECT name FROM main.sqlite_master WHERE type = 'table' AND name NOT LIKE "
            "'sqlite_%' ORDER BY rowid",
            {}, [&](const Row& row) {
                tables << row.value("name");
                return true;
            });
        // The rows that ship with a new file are not the file's rows, and triggers would count
        // the copied rows a second time: both are set aside while the rows are copied.
        QStringList triggers;
        db.forEach("SELECT name, sql FROM main.sqlite_master WHERE type = 'trigger'", {},
                   [&](const Row& row) {
                       triggers << row.value("sql");
                       return true;
                   });
        db.begin();
        for (const Row& row :
             db.select("SELECT name FROM main.sqlite_master WHERE type = 'trigger'"))
            db.execute("DROP TRIGGER main." + quoted(row.value("name")));
        for (const QString& table : tables) db.execute("DELETE FROM main." + quoted(table));
        for (const QString& table : tables) {
            QStringList indexes;
            try {
                old.forEach("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ?",
                            {table}, [&](const Row& row) {
                                indexes << row.value("name");
                                return true;
                            });
            } catch (const DbError&) {
            }
            QStringList columns;
            db.forEach(QString("PRAGMA main.table_info(%1)").arg(quoted(table)), {},
                       [&](const Row& row) {
                           columns << row.value("name");
                           return true;
                       });
            QStringList quotedColumns;
            for (const QString& column : columns) quotedColumns << quoted(column);
            const QString list = quotedColumns.join(", ");
            const QString read =
                QString("SELECT %2 FROM %1 WHERE rowid = ?").arg(quoted(table), list);
            const QString write =
                QString("INSERT INTO main.%1 (rowid, %2) VALUES (?%3)")
                    .arg(quoted(table), list, QString(", ?").repeated(int(columns.size())));
            stage = "count " + table;
            const qint64 before = formerCount(old, table, indexes);
            qint64 copied = 0;
            bool tableWalked = false;
            for (qint64 rowid : reachableRowids(old, table, indexes, tableWalked)) {
                try {
                    const auto row = old.first(read, {rowid});
                    if (!row) continue;
                    QVariantList values{rowid};
                    for (int i = 0; i < columns.size(); ++i)
                        values << row->raw(row->columns().value(i));
                    copied += db.execute(write, values);
                } catch (const DbError&) {
                    // An unreadable row, or one the fresh schema refuses: it is lost.
                }
            }
            if (before < 0 && !tableWalked) {
                // Part of the table could not be read and neither can its former size.
                result.lost << std::make_pair(table, qint64(-1));
            } else if (before > copied) {
                result.lost << std::make_pair(table, before - copied);
            }
        }
        stage = "commit";
        for (const QString& trigger : triggers) db.execute(trigger);
        db.commit();
    } catch (const DbError& error) {
        removeWork(workPath);
        result.detail = stage + ": " + error.description();
        return result;
    }
    result.sound = isSound(workPath);
    if (!result.sound) {
        removeWork(workPath);
        result.detail = "a cópia reconstruída não passou na verificação";
    }
    return result;
}

}  // namespace

QString installedSchemaFor(const QString& fileName) {
    const QDir schemas(":/install");
    for (const QString& entry : schemas.entryList({"*.sql"}, QDir::Files)) {
        if (entry.chopped(4).compare(fileName, Qt::CaseInsensitive) != 0) continue;
        QFile file(schemas.filePath(entry));
        if (file.open(QIODevice::ReadOnly)) return QString::fromUtf8(file.readAll());
    }
    return QString();
}

SalvageResult salvageDataFile(const QString& damagedPath, const QString& workPath,
                              const QString& schema) {
    if (reindexedCopy(damagedPath, workPath)) {
        SalvageResult result;
        result.sound = true;
        return result;
    }
    removeWork(workPath);
    return rebuild(damagedPath, workPath, schema);
}

}  // namespace zelvora
