#include "repair/ShippedRecords.h"

#include "data/InstalledLayout.h"

namespace zelvora::ShippedRecords {

namespace {

// A counter: its one row's column never below the highest key the file kept.
struct Counter {
    const char* file;
    const char* table;
    const char* column;
    const char* highest;  // the highest key or number given and kept
    // The table whose rows it counts while `whole` (a read of the table `guard`) gives 1; the rows
    // kept that it counted.
    const char* counts;
    const char* guard;
    const char* whole;
    const char* counted;
    // The column of `counts` that holds the keys it gave, and whether the rows kept hold each key
    // it gave once and no other: 1 when they do.
    const char* key;
    const char* everyKeyKept;
};

const Counter kCounters[] = {
    {"Caixa.Mdb", "CadaChave", "ultima", "SELECT max(chave) FROM main.Cada", "Cada", "CadaMudanca",
     "SELECT ultima = 0 FROM main.CadaMudanca",
     "SELECT count(*) FROM main.Cada WHERE chave BETWEEN 1 AND (SELECT ultima FROM CadaChave)",
     "chave",
     "SELECT (SELECT count(*) FROM main.CadaChave) = 1 AND count(c.chave) = g.ultima AND "
     "count(DISTINCT c.chave) = g.ultima AND count(CASE WHEN typeof(c.chave) = 'integer' AND "
     "c.chave BETWEEN 1 AND g.ultima THEN 1 END) = g.ultima FROM main.CadaChave g LEFT JOIN "
     "main.Cada c"},
    {"Caixa.Mdb", "CadaMudanca", "ultima", "SELECT max(seq) FROM main.CadaMudou", nullptr, nullptr,
     nullptr, nullptr, nullptr, nullptr},
};

// The file whose shipped row is the company's own record.
constexpr const char* kCompanyFile = "c15.mdb";

bool hasTable(Database& db, const QString& table) {
    return db
        .first(
            "SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND name = ? "
            "COLLATE NOCASE",
            {table})
        .has_value();
}

// The rows the installation's script puts in each table of a data file.
QList<std::pair<QString, std::vector<Row>>> shippedRows(const QString& fileName) {
    QList<std::pair<QString, std::vector<Row>>> rows;
    for (const QString& file : InstalledLayout::files()) {
        if (file.compare(fileName, Qt::CaseInsensitive) != 0) continue;
        Database scratch = Database::openPrivate();
        scratch.executeScript(InstalledLayout::script(file));
        for (const QString& table : InstalledLayout::tables(file)) {
            std::vector<Row> shipped = scratch.select("SELECT * FROM " + Database::quoted(table));
            if (!shipped.empty()) rows << std::make_pair(table, std::move(shipped));
        }
    }
    return rows;
}

}  // namespace

bool isCounter(const QString& fileName, const QString& table) {
    for (const Counter& counter : kCounters)
        if (fileName.compare(counter.file, Qt::CaseInsensitive) == 0 &&
            table.compare(counter.table, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

std::optional<qint64> rowsCounted(Database& db, const QString& fileName, const QString& table,
                                  const QSet<QString>& readWhole) {
    for (const Counter& counter : kCounters) {
        if (!counter.counts || fileName.compare(counter.file, Qt::CaseInsensitive) != 0 ||
            table.compare(counter.counts, Qt::CaseInsensitive) != 0 ||
            !readWhole.contains(QString(counter.table).toLower()) ||
            !readWhole.contains(QString(counter.guard).toLower()))
            continue;
        try {
            if (db.scalar(counter.whole).toInt() != 1) return std::nullopt;
            const qint64 given =
                db.scalar(QString("SELECT %1 FROM main.%2").arg(counter.column, counter.table))
                    .toLongLong();
            const qint64 all =
                db.scalar("SELECT count(*) FROM main." + Database::quoted(table)).toLongLong();
            if (db.scalar(counter.counted).toLongLong() != all) return std::nullopt;
            return given;
        } catch (const DbError&) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

QStringList nullWhereLost(Database& db, const QString& fileName, const QString& table,
                          const QSet<QString>& readWhole) {
    QStringList columns;
    for (const Counter& counter : kCounters) {
        if (!counter.key || fileName.compare(counter.file, Qt::CaseInsensitive) != 0 ||
            table.compare(counter.counts, Qt::CaseInsensitive) != 0 ||
            !readWhole.contains(QString(counter.table).toLower()))
            continue;
        try {
            // A book of the earlier layout has no keys at all.
            if (db.scalar("SELECT count(*) FROM pragma_table_info(?) WHERE name = ? COLLATE "
                          "NOCASE",
                          {table, QString(counter.key)})
                    .toInt() == 0)
                continue;
            if (db.scalar(counter.everyKeyKept).toInt() == 1) columns << counter.key;
        } catch (const DbError&) {
            // The counter or its table is not there as laid out: it tells nothing.
        }
    }
    return columns;
}

QStringList restore(Database& db, const QString& fileName, const QSet<QString>& lostRows) {
    QStringList given;
    if (fileName.compare(kCompanyFile, Qt::CaseInsensitive) != 0) {
        for (const auto& [table, rows] : shippedRows(fileName)) {
            if (!lostRows.contains(table.toLower()) || !hasTable(db, table)) continue;
            if (db.scalar("SELECT count(*) FROM main." + Database::quoted(table)).toLongLong() > 0)
                continue;
            for (const Row& row : rows) {
                QStringList columns;
                QStringList marks;
                Params values;
                for (const QString& column : row.columns()) {
                    columns << Database::quoted(column);
                    marks << "?";
                    values << row.raw(column);
                }
                db.execute(QString("INSERT INTO main.%1 (%2) VALUES (%3)")
                               .arg(Database::quoted(table), columns.join(", "), marks.join(", ")),
                           values);
            }
            given << table;
        }
    }
    for (const Counter& counter : kCounters) {
        if (fileName.compare(counter.file, Qt::CaseInsensitive) != 0 ||
            !hasTable(db, counter.table))
            continue;
        const QString table = Database::quoted(counter.table);
        const QString column = Database::quoted(counter.column);
        qint64 highest = 0;
        try {
            highest = db.scalar(counter.highest).toLongLong();
        } catch (const DbError&) {
            // The table the keys are in is not there: nothing was given.
        }
        const QVariant kept = db.scalar(QString("SELECT max(%1) FROM main.%2").arg(column, table));
        const qint64 value = std::max(highest, kept.isNull() ? 0 : kept.toLongLong());
        if (db.scalar("SELECT count(*) FROM main." + table).toLongLong() == 1) {
            db.execute(QString("UPDATE main.%1 SET %2 = ?").arg(table, column), {value});
            continue;
        }
        db.execute("DELETE FROM main." + table);
        db.execute(QString("INSERT INTO main.%1 (%2) VALUES (?)").arg(table, column), {value});
        given << counter.table;
    }
    return given;
}

}  // namespace zelvora::ShippedRecords
