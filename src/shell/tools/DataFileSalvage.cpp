#include "shell/tools/DataFileSalvage.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <functional>
#include <limits>
#include <optional>

#include "data/Database.h"
#include "data/DbError.h"
#include "data/InstalledLayout.h"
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

// The rowids a damaged table still gives, by every path that can reach them.
struct Reachable {
    QSet<qint64> rows;   // rowids of the table's own pages: their rows can be read
    QSet<qint64> known;  // every rowid met, the indexes' included (some may name lost rows)
    bool whole = true;   // the table was walked without meeting a damaged page
};

// Reads rowids from the table's pages while they can be read; false when a damaged page stopped
// the walk before its end.
bool walk(Database& db, const QString& sql, const Params& params,
          const std::function<bool(qint64)>& take) {
    try {
        db.forEach(sql, params, [&](const Row& row) { return take(row.raw("r").toLongLong()); });
        return true;
    } catch (const DbError&) {
        return false;
    }
}

// Walks the table by rowid around its damaged pages: upward until a page cannot be read, then a
// seek to ever further rowids (each seek passes over the damaged page through the table's
// interior pages) until one lands on a readable page, from where the walk goes back down to the
// damage and on upward again.
void walkTable(Database& db, const QString& table, Reachable& reach) {
    const QString up = QString("SELECT rowid AS r FROM %1 WHERE rowid > ? ORDER BY rowid");
    const QString down = QString("SELECT rowid AS r FROM %1 WHERE rowid < ? ORDER BY rowid DESC");
    const QString next =
        QString("SELECT rowid AS r FROM %1 WHERE rowid > ? ORDER BY rowid LIMIT 1");
    qint64 last = std::numeric_limits<qint64>::min();
    auto takeUp = [&](qint64 rowid) {
        reach.rows.insert(rowid);
        last = rowid;
        return true;
    };
    bool ended = walk(db, QString("SELECT rowid AS r FROM %1 ORDER BY rowid").arg(quoted(table)),
                      {}, takeUp);
    while (!ended) {
        reach.whole = false;
        const qint64 damagedAfter = last;
        auto takeDown = [&](qint64 rowid) {
            if (rowid <= damagedAfter) return false;
            reach.rows.insert(rowid);
            return true;
        };
        // Damage before the first row read: rowids are counted from 1.
        const qint64 from = damagedAfter == std::numeric_limits<qint64>::min() ? 0 : damagedAfter;
        ended = true;
        for (int bit = 0; bit < 63; ++bit) {
            const qint64 step = qint64(1) << bit;
            if (from > std::numeric_limits<qint64>::max() - step) break;
            const qint64 probe = from + step;
            std::optional<Row> found;
            try {
                found = db.first(next.arg(quoted(table)), {probe});
            } catch (const DbError&) {
                continue;  // still inside the damage
            }
            if (!found) {
                // Nothing beyond the probe: what lies between the damage and it, backwards.
                walk(db, down.arg(quoted(table)),
                     {probe + (probe < std::numeric_limits<qint64>::max())}, takeDown);
                break;
            }
            const qint64 landed = found->raw("r").toLongLong();
            walk(db, down.arg(quoted(table)), {landed}, takeDown);
            last = landed - 1;
            ended = walk(db, up.arg(quoted(table)), {landed - 1}, takeUp);
            break;
        }
    }
}

// What an index holds of its table's rows, from PRAGMA index_xinfo and the index's own statement.
struct IndexLayout {
    QList<int> columns;     // the table columns (by cid) whose values the index stores
    QStringList backwards;  // ORDER BY terms that read the index from its last entry; empty: none
};

// The key terms of a CREATE INDEX statement as written, split at the commas of its column list.
QStringList keyTermsOf(const QString& sql) {
    QStringList terms;
    int depth = 0;
    QChar quote;
    QString term;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar ch = sql.at(i);
        if (!quote.isNull()) {
            if (ch == quote) quote = QChar();
        } else if (ch == '\'' || ch == '"' || ch == '`') {
            quote = ch;
        } else if (ch == '[') {
            quote = ']';
        } else if (ch == '(') {
            if (++depth == 1) continue;
        } else if (ch == ')') {
            if (--depth == 0) {
                terms << term.trimmed();
                break;
            }
        } else if (ch == ',' && depth == 1) {
            terms << term.trimmed();
            term.clear();
            continue;
        }
        if (depth >= 1) term += ch;
    }
    return terms;
}

IndexLayout layoutOf(Database& db, const QString& index) {
    IndexLayout layout;
    QString sql;
    try {
        sql = db.scalar("SELECT sql FROM sqlite_master WHERE type = 'index' AND name = ?", {index})
                  .toString();
    } catch (const DbError&) {
    }
    const QStringList terms = keyTermsOf(sql);
    static const QRegularExpression order(
        "(\\s+COLLATE\\s+(\"[^\"]*\"|'[^']*'|\\S+))?(\\s+(ASC|DESC))?\\s*$",
        QRegularExpression::CaseInsensitiveOption);
    bool backwards = true;
    try {
        db.forEach(QString("PRAGMA index_xinfo(%1)").arg(quoted(index)), {}, [&](const Row& row) {
            const int cid = row.raw("cid").toInt();
            const bool key = row.raw("key").toInt() != 0;
            if (cid >= 0) layout.columns << cid;
            if (!key) return true;
            QString term;
            if (cid >= 0) {
                term = quoted(row.value("name"));
            } else if (cid == -2 && row.raw("seqno").toInt() < terms.size()) {
                // An expression: ordered by as the index writes it, its own collation and
                // direction taken off.
                term = "(" + QString(terms.at(row.raw("seqno").toInt())).remove(order) + ")";
            } else {
                backwards = false;
                return true;
            }
            layout.backwards << QString("%1 COLLATE %2 %3")
                                    .arg(term, quoted(row.value("coll")),
                                         row.raw("desc").toInt() ? "ASC" : "DESC");
            return true;
        });
    } catch (const DbError&) {
        backwards = false;
    }
    if (!backwards) layout.backwards.clear();
    return layout;
}

// Reads an index's entries, the rowid as "r" and the given table columns, from its first entry
// up to a damaged page and from its last entry down to one. Only the index's own pages are read
// when it holds every column asked for.
void walkIndex(Database& db, const QString& table, const QString& index, const QStringList& columns,
               const std::function<bool(const Row&)>& take) {
    QString list = "rowid AS r";
    for (const QString& column : columns) list += ", " + quoted(column);
    const QString read =
        QString("SELECT %1 FROM %2 INDEXED BY %3").arg(list, quoted(table), quoted(index));
    auto walkRows = [&](const QString& sql) {
        try {
            db.forEach(sql, {}, take);
            return true;
        } catch (const DbError&) {
            return false;
        }
    };
    if (walkRows(read)) return;
    const IndexLayout layout = layoutOf(db, index);
    if (layout.backwards.isEmpty()) return;
    walkRows(read + " ORDER BY " + layout.backwards.join(", "));
}

void walkIndexRowids(Database& db, const QString& table, const QString& index, Reachable& reach) {
    walkIndex(db, table, index, {}, [&](const Row& row) {
        reach.known.insert(row.raw("r").toLongLong());
        return true;
    });
}

Reachable reachableRowids(Database& db, const QString& table, const QStringList& indexes) {
    Reachable reach;
    walkTable(db, table, reach);
    for (const QString& index : indexes) walkIndexRowids(db, table, index, reach);
    reach.known.unite(reach.rows);
    return reach;
}

// Rebuilds rows the table's pages no longer give from what its indexes hold: each index gives
// the rowid and the columns it stores, and a row is rebuilt when the indexes that name its rowid
// together hold every column and agree wherever two of them hold the same one. Gives the rows by
// rowid, their values in the order of columns.
QHash<qint64, QVariantList> rowsFromIndexes(Database& db, const QString& table,
                                            const QStringList& indexes, const QStringList& columns,
                                            const QSet<qint64>& wanted) {
    // The old table's columns by cid; the one that names the rowid (INTEGER PRIMARY KEY) is
    // known from the rowid itself.
    QStringList oldColumns;
    int rowidColumn = -1;
    int keys = 0;
    try {
        db.forEach(QString("PRAGMA table_info(%1)").arg(quoted(table)), {}, [&](const Row& row) {
            oldColumns << row.value("name");
            if (row.raw("pk").toInt() == 0) return true;
            ++keys;
            if (row.value("type").compare("INTEGER", Qt::CaseInsensitive) == 0)
                rowidColumn = int(columns.indexOf(row.value("name")));
            return true;
        });
    } catch (const DbError&) {
        return {};
    }
    if (keys != 1) rowidColumn = -1;

    struct Partial {
        QVariantList values;
        QList<bool> known;
        bool conflict = false;
    };
    QHash<qint64, Partial> partial;
    for (const QString& index : indexes) {
        // The columns of the old table this index stores, by the names the fresh table uses.
        QStringList held;
        QList<int> at;
        for (int cid : layoutOf(db, index).columns) {
            const int position = int(columns.indexOf(oldColumns.value(cid)));
            if (position < 0 || at.contains(position)) continue;
            held << columns.at(position);
            at << position;
        }
        if (held.isEmpty()) continue;
        walkIndex(db, table, index, held, [&](const Row& row) {
            const qint64 rowid = row.raw("r").toLongLong();
            if (!wanted.contains(rowid)) return true;
            Partial& rebuilt = partial[rowid];
            if (rebuilt.values.isEmpty()) {
                for (int i = 0; i < columns.size(); ++i) rebuilt.values << QVariant();
                rebuilt.known = QList<bool>(columns.size(), false);
            }
            for (int i = 0; i < at.size(); ++i) {
                const QVariant value = row.raw(row.columns().value(i + 1));
                const int position = at.at(i);
                if (rebuilt.known.at(position)) {
                    const QVariant& had = rebuilt.values.at(position);
                    if (had.isNull() != value.isNull() || had != value) rebuilt.conflict = true;
                } else {
                    rebuilt.values[position] = value;
                    rebuilt.known[position] = true;
                }
            }
            return true;
        });
    }
    QHash<qint64, QVariantList> rows;
    for (auto it = partial.begin(); it != partial.end(); ++it) {
        Partial& rebuilt = it.value();
        if (rebuilt.conflict) continue;  // the indexes disagree: none of them is trusted
        if (rowidColumn >= 0 && !rebuilt.known.at(rowidColumn)) {
            rebuilt.values[rowidColumn] = it.key();
            rebuilt.known[rowidColumn] = true;
        }
        if (!rebuilt.known.contains(false)) rows.insert(it.key(), rebuilt.values);
    }
    return rows;
}

// The tables a trigger's body adds rows to: the ones the triggers build from the rows of the
// tables they watch. A table they only change (the cash book's key counter, the row a trigger
// gives its key to) cannot be built again by them and is copied.
QStringList tablesWrittenBy(const QString& triggerSql) {
    const qsizetype body = triggerSql.indexOf(
        QRegularExpression("\\bBEGIN\\b", QRegularExpression::CaseInsensitiveOption));
    if (body < 0) return {};
    static const QRegularExpression write(
        "\\b(?:INSERT(?:\\s+OR\\s+\\w+)?\\s+INTO|REPLACE\\s+INTO)"
        "\\s+(?:main\\.)?[\"`\\[]?(\\w+)",
        QRegularExpression::CaseInsensitiveOption);
    QStringList tables;
    for (auto it = write.globalMatch(triggerSql.mid(body)); it.hasNext();)
        tables << it.next().captured(1);
    return tables;
}

bool hasRowid(Database& db, const QString& table) {
    try {
        db.select(QString("SELECT rowid FROM main.%1 LIMIT 0").arg(quoted(table)));
        return true;
    } catch (const DbError&) {
        return false;
    }
}

// A table without rowids is read in its key order from both ends, as far as its pages allow.
void copyWithoutRowid(Database& old, Database& db, const QString& table, SalvageResult& result) {
    QStringList columns, key;
    db.forEach(QString("PRAGMA main.table_info(%1)").arg(quoted(table)), {}, [&](const Row& row) {
        columns << quoted(row.value("name"));
        if (row.raw("pk").toInt() > 0) key << quoted(row.value("name")) + " DESC";
        return true;
    });
    const QString list = columns.join(", ");
    const QString write =
        QString("INSERT OR IGNORE INTO main.%1 (%2) VALUES (?%3)")
            .arg(quoted(table), list, QString(", ?").repeated(int(columns.size()) - 1));
    qint64 copied = 0;
    bool whole = true;
    auto copy = [&](const QString& sql) {
        try {
            old.forEach(sql, {}, [&](const Row& row) {
                QVariantList values;
                for (int i = 0; i < columns.size(); ++i) values << row.raw(row.columns().value(i));
                copied += db.execute(write, values);
                return true;
            });
            return true;
        } catch (const DbError&) {
            return false;
        }
    };
    const QString read = QString("SELECT %2 FROM %1").arg(quoted(table), list);
    if (!copy(read)) {
        whole = false;
        if (!key.isEmpty()) copy(read + " ORDER BY " + key.join(", "));
    }
    if (whole) return;
    qint64 before = -1;
    try {
        before = old.scalar("SELECT count(*) FROM " + quoted(table)).toLongLong();
    } catch (const DbError&) {
    }
    if (before < 0)
        result.lost << LostRows{table, -1, false};
    else if (before > copied)
        result.lost << LostRows{table, before - copied, false};
}

// The damaged file's own layout, as far as its schema table can be read: its tables first, then
// its indexes, views and triggers, and its layout version. Empty when it cannot be read.
QString ownSchema(const QString& damagedPath) {
    try {
        Database old = Database::openDamaged(damagedPath);
        QStringList statements;
        old.forEach(
            "SELECT sql FROM sqlite_master WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite_%' "
            "ORDER BY type = 'table' DESC, rowid",
            {}, [&](const Row& row) {
                statements << row.value("sql");
                return true;
            });
        if (statements.isEmpty()) return QString();
        statements << QString("PRAGMA user_version = %1")
                          .arg(old.scalar("PRAGMA user_version").toLongLong());
        return statements.join(";\n") + ";";
    } catch (const DbError&) {
        return QString();
    }
}

// A new work file laid out by a schema script; DbError when the script fails (no work file left).
Database laidOut(const QString& workPath, const QString& schema) {
    removeWork(workPath);
    try {
        Database db = Database::create(workPath);
        db.execute("PRAGMA journal_mode=DELETE");
        db.executeScript(schema);
        return db;
    } catch (const DbError&) {
        removeWork(workPath);
        throw;
    }
}

// Step 2: a fresh file laid out as the damaged one was (its own schema, else the installed
// layout's schema, never the rows that ship with a new file), with every row that can be read.
SalvageResult rebuild(const QString& damagedPath, const QString& workPath,
                      const QString& installedSchema) {
    SalvageResult result;
    removeWork(workPath);
    QString stage = "schema";
    try {
        const QString own = ownSchema(damagedPath);
        std::optional<Database> laid;
        if (!own.isEmpty()) {
            try {
                laid.emplace(laidOut(workPath, own));
            } catch (const DbError&) {
                // A schema text the damage garbled: the installed layout instead.
            }
        }
        if (!laid) {
            if (installedSchema.isEmpty())
                throw DbError(DbError::Kind::Damaged, "o esquema do arquivo não pode ser lido");
            laid.emplace(laidOut(workPath, installedSchema));
        }
        Database db = std::move(*laid);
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
        // Every table starts empty. Tables that triggers keep (sums of other tables' rows) are not
        // copied: the triggers build them again from the rows that are saved, so they agree with
        // those rows.
        QStringList triggers;
        QSet<QString> rebuiltByTriggers;
        db.forEach("SELECT name, sql FROM main.sqlite_master WHERE type = 'trigger'", {},
                   [&](const Row& row) {
                       triggers << row.value("name");
                       for (const QString& table : tablesWrittenBy(row.value("sql")))
                           rebuiltByTriggers.insert(table.toLower());
                       return true;
                   });
        db.begin();
        QStringList triggerSql;
        for (const QString& trigger : triggers) {
            triggerSql << db.scalar(
                                "SELECT sql FROM main.sqlite_master WHERE type = 'trigger' "
                                "AND name = ?",
                                {trigger})
                              .toString();
            db.execute("DROP TRIGGER main." + quoted(trigger));
        }
        for (const QString& table : tables) db.execute("DELETE FROM main." + quoted(table));
        for (const QString& sql : triggerSql) db.execute(sql);
        for (const QString& table : tables) {
            if (rebuiltByTriggers.contains(table.toLower())) continue;
            if (!hasRowid(db, table)) {
                copyWithoutRowid(old, db, table, result);
                continue;
            }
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
            const Reachable reach = reachableRowids(old, table, indexes);
            // Rowids only an index names are tried as well: a row the table walk missed.
            QList<qint64> rowids(reach.known.begin(), reach.known.end());
            std::sort(rowids.begin(), rowids.end());
            qint64 copied = 0;
            QSet<qint64> unread;
            for (qint64 rowid : rowids) {
                try {
                    const auto row = old.first(read, {rowid});
                    if (row) {
                        QVariantList values{rowid};
                        for (int i = 0; i < columns.size(); ++i)
                            values << row->raw(row->columns().value(i));
                        copied += db.execute(write, values);
                        continue;
                    }
                } catch (const DbError&) {
                    // An unreadable row, or one the fresh schema refuses.
                }
                unread.insert(rowid);
            }
            // The rows the table's pages no longer give, from the indexes that still hold them.
            qint64 rebuilt = 0;
            if (!unread.isEmpty()) {
                stage = "indexes " + table;
                const QHash<qint64, QVariantList> fromIndexes =
                    rowsFromIndexes(old, table, indexes, columns, unread);
                QList<qint64> found = fromIndexes.keys();
                std::sort(found.begin(), found.end());
                for (qint64 rowid : found) {
                    try {
                        rebuilt +=
                            db.execute(write, QVariantList{rowid} + fromIndexes.value(rowid));
                    } catch (const DbError&) {
                        // A row the fresh schema refuses: it is lost.
                    }
                }
            }
            if (rebuilt > 0) result.saved << SavedRows{table, copied, rebuilt};
            copied += rebuilt;
            if (before >= 0) {
                // A count read whole, from the table or an index, is the former size.
                if (before > copied) result.lost << LostRows{table, before - copied, false};
            } else if (!reach.whole) {
                // The former size cannot be read: the rows some path named and none could give
                // are the least number lost.
                const qint64 named = reach.known.size() - copied;
                result.lost << (named > 0 ? LostRows{table, named, true}
                                          : LostRows{table, -1, false});
            }
        }
        stage = "commit";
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
    for (const QString& file : InstalledLayout::files())
        if (file.compare(fileName, Qt::CaseInsensitive) == 0) return InstalledLayout::schema(file);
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
