#include "repair/DataFileSalvage.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>

#include "data/Database.h"
#include "data/DbError.h"
#include "data/InstalledLayout.h"
#include "data/Maintenance.h"
#include "repair/BTreeWalk.h"
#include "repair/CutRecord.h"
#include "repair/IndexExpressions.h"
#include "repair/IndexOrder.h"
#include "repair/LostWrite.h"
#include "repair/RowWitnesses.h"
#include "repair/SchemaRow.h"
#include "repair/ShippedRecords.h"
#include "repair/SqliteFile.h"
#include "repair/StoredRowWriter.h"
#include "repair/StrayCells.h"

namespace zelvora {

namespace {

// A work file and the journal a failed step may have left with it.
void removeWork(const QString& path) {
    QFile::remove(path);
    QFile::remove(path + "-journal");
}

// A file this program's engine has just written whole: its pages are checked (quick_check), the
// agreement of every index with its table, which the engine kept as it wrote them, is not read
// again (the repair checks the whole file before it puts it in place).
bool isWrittenWhole(const QString& path) {
    try {
        return Database::openPath(path).scalar("PRAGMA quick_check").toString() == "ok";
    } catch (const DbError&) {
        return false;
    }
}

// The objects of a schema, in the order the file made them, and its layout version.
struct Layout {
    QList<SchemaObject> objects;
    int version = 0;
};

// The installed layout of a data file, laid on a private database to name its objects.
Layout installedLayout(const QString& schema) {
    Layout layout;
    if (schema.isEmpty()) return layout;
    Database scratch = Database::openPrivate();
    scratch.executeScript(schema);
    scratch.forEach(
        "SELECT type, name, tbl_name, sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY rowid",
        {}, [&](const Row& row) {
            layout.objects << SchemaObject{row.value("type"), row.value("name"),
                                           row.value("tbl_name"), row.value("sql")};
            return true;
        });
    layout.version = scratch.scalar("PRAGMA user_version").toInt();
    return layout;
}

// The name the installation gives a data file (letter case ignored); "" when the installation
// makes no such file.
QString installedNameOf(const QString& dataFile) {
    const QString name = QFileInfo(dataFile).fileName();
    for (const QString& file : InstalledLayout::files())
        if (file.compare(name, Qt::CaseInsensitive) == 0) return file;
    return QString();
}

// The damaged file's schema table, read from its pages: down from page 1, and when that tree is
// broken, from the loose pages whose every row is a schema row.
struct FileSchema {
    std::map<qint64, SchemaObject> objects;  // by rowid
    bool whole = false;
};

FileSchema schemaOf(const SqliteFile& file, BTreeWalk& walker) {
    FileSchema schema;
    const int encoding = file.encoding();
    const TreeWalk walk = walker.table(1, [&](qint64 rowid, const StoredRecord& record) {
        if (const auto object = schemaObjectOf(record, encoding))
            schema.objects.emplace(rowid, *object);
    });
    schema.whole = walk.whole();
    if (walk.broken) {
        for (quint32 number = 2; number <= file.pageCount(); ++number) {
            const std::optional<BTreeWalk::LoosePage> page = walker.loosePage(number);
            if (!page) continue;
            QList<SchemaObject> objects;
            for (const StoredRecord& record : page->records) {
                const auto object = schemaObjectOf(record, encoding);
                if (!object) break;
                objects << *object;
            }
            if (objects.size() != page->records.size()) continue;
            walker.claim(*page);
            for (int i = 0; i < objects.size(); ++i)
                schema.objects.emplace(page->rowids.at(i), objects.at(i));
        }
    }
    return schema;
}

// The tables a trigger writes, and whether it fires on INSERT.
struct TriggerWrites {
    bool onInsert = false;
    QStringList inserts;  // tables it adds rows to
    QStringList others;   // tables it changes or deletes from
};

TriggerWrites writesOf(const QString& triggerSql) {
    TriggerWrites writes;
    const qsizetype body = triggerSql.indexOf(
        QRegularExpression("\\bBEGIN\\b", QRegularExpression::CaseInsensitiveOption));
    if (body < 0) return writes;
    static const QRegularExpression event("\\b(BEFORE|AFTER|INSTEAD\\s+OF)?\\s*INSERT\\s+ON\\b",
                                          QRegularExpression::CaseInsensitiveOption);
    writes.onInsert = event.match(triggerSql.left(body)).hasMatch();
    static const QRegularExpression insert(
        "\\b(?:INSERT(?:\\s+OR\\s+\\w+)?\\s+INTO|REPLACE\\s+INTO)"
        "\\s+(?:main\\.)?[\"`\\[]?(\\w+)",
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression change(
        "\\b(?:UPDATE(?:\\s+OR\\s+\\w+)?|DELETE\\s+FROM)\\s+(?:main\\.)?[\"`\\[]?(\\w+)",
        QRegularExpression::CaseInsensitiveOption);
    const QString text = triggerSql.mid(body);
    for (auto it = insert.globalMatch(text); it.hasNext();) writes.inserts << it.next().captured(1);
    for (auto it = change.globalMatch(text); it.hasNext();) {
        const QString table = it.next().captured(1);
        // "ON CONFLICT ... DO UPDATE SET" changes the row being added.
        if (table.compare("SET", Qt::CaseInsensitive) != 0) writes.others << table;
    }
    return writes;
}

// The affinity of a declared column type, by SQLite's rules: 'I'nteger, 'T'ext, 'B'lob (none),
// 'R'eal, 'N'umeric.
char affinityOf(const QString& declared) {
    const QString type = declared.toUpper();
    if (type.contains("INT")) return 'I';
    if (type.contains("CHAR") || type.contains("CLOB") || type.contains("TEXT")) return 'T';
    if (type.isEmpty() || type.contains("BLOB")) return 'B';
    if (type.contains("REAL") || type.contains("FLOA") || type.contains("DOUB")) return 'R';
    return 'N';
}

// What one index of a table, read from the damaged file, says of the table's rows: each rowid it
// names with a 64-bit digest of the values it holds of the table's own columns, sorted by rowid.
// Only the digests are kept, never the values: 16 bytes an entry, however long the rows.
struct IndexDigest {
    QList<int> columns;  // the table column of each value (-1 an expression, -2 the rowid)
    // Per value: it goes into the digest (a column; an expression computed from columns that no
    // index read whole before it holds as they are).
    QList<bool> checked;
    std::shared_ptr<IndexExpressions> expressions;  // computes its expressions; null when none
    bool partial = false;                           // it has a WHERE: it need not name every row
    bool whole = false;  // read whole and not partial: it names every row the table held
    std::vector<std::pair<qint64, quint64>> entries;
    qint64 treeNamed = 0;  // rows the table's tree gave that it names
};

// One table of the work file and what the salvage gave it.
struct TableWork {
    QString name;
    quint32 root = 0;  // its root page in the damaged file; 0 when not known
    bool withoutRowid = false;
    bool rebuiltByTriggers = false;
    QStringList columns;  // in the order its records hold them
    int rowidColumn = -1;
    QList<char> affinity;
    QList<bool> notNull;
    TreeWalk walk;
    qint64 fromTree = 0;
    qint64 fromLoose = 0;
    qint64 fromIndexes = 0;
    qint64 refused = 0;
    qint64 named = 0;      // rowids an index names that no path gave
    qint64 damaged = 0;    // rows its tree gave that are not as they were written
    int widest = 0;        // the most values a row kept from its pages held
    qint64 leftOut = 0;    // rows its tree gave that its indexes show are not its own
    qint64 undecided = 0;  // rowids two loose pages gave with other values: kept out
    qint64 unchecked = 0;  // rows its tree gave that its witnesses could not check
    qint64 cut = 0;        // of those, rows kept as far as they read before a page the file lost
    // Cells its tree gave under a rowid another of its cells holds, set aside: one row counted
    // once.
    qint64 heldTwice = 0;
    // Rows its tree read whole lacks that its indexes read whole do not all name, or that fewer
    // than two of them name: kept out, said as possibly lost.
    qint64 doubtful = 0;
    // Rows its tree read whole lacks that its indexes rebuilt, or named with too little to rebuild.
    qint64 addedByIndexes = 0;
    // Rows its tree gave that were not written (damaged, refused, left out).
    QSet<qint64> treeUnkept;
    // An index read whole names rows its tree did not give (written after its pages were).
    bool indexesNameMore = false;
    // The rowids of those rows outside the ranges its tree lost, in rising order: rows its tree no
    // longer reaches though no page of it is lost (an older copy of a page above them put back, as
    // a write lost on its way to a shared folder leaves it), to be looked for on loose pages.
    std::vector<qint64> lacking;
    // Its indexes read whole disagree on which rows it holds: one names a row another does not.
    bool indexesDisagree = false;
    // The rows its tree gave that some of its indexes read whole name and others do not.
    std::vector<qint64> partlyNamed;
    std::optional<qint64> former;  // the rows it held, where the file tells
    // What its indexes in the damaged file say of its rows (rowid tables only).
    std::vector<IndexDigest> digests;

    // Its pages may lie outside its tree: the tree is broken or its root is not known.
    bool scattered() const { return root == 0 || walk.broken; }
    // Some of its rows may lie on pages outside its tree: it is scattered, or its indexes name
    // rows its tree lacks.
    bool lacksRows() const { return scattered() || !lacking.empty(); }
    // A row of this rowid is one its tree lost, or one its indexes name that its tree lacks.
    bool lacks(qint64 rowid) const {
        return walk.lostHolds(rowid) || std::binary_search(lacking.begin(), lacking.end(), rowid);
    }
    qint64 kept() const { return fromTree + fromLoose + fromIndexes + unchecked; }

    // Counts what the writer did with one of the table's rows: written (in `counter`, its record
    // the widest so far or not), or refused (its rowid taken, or a value the column refuses).
    void count(StoredRowWriter::Result result, const StoredRecord& record, qint64& counter) {
        if (result == StoredRowWriter::Result::Written) {
            ++counter;
            widest = std::max(widest, int(record.size()));
        } else {
            ++refused;
        }
    }

    // Writes a row its tree gave, counted in `counter`.
    void writeTreeRow(StoredRowWriter& writer, qint64 rowid, const StoredRecord& record,
                      qint64& counter) {
        const StoredRowWriter::Result result = writer.write(rowid, record);
        if (result != StoredRowWriter::Result::Written) treeUnkept.insert(rowid);
        count(result, record, counter);
    }

    // A record can be one of this table's rows: no more values than columns, each of a kind the
    // column's affinity stores, no NULL where none may be, NULL in the column the rowid names.
    bool fits(const StoredRecord& record) const {
        if (record.isEmpty() || record.size() > columns.size()) return false;
        for (int i = 0; i < record.size(); ++i) {
            const StoredValue::Kind kind = record.at(i).kind;
            if (i == rowidColumn) {
                if (kind != StoredValue::Kind::Null) return false;
                continue;
            }
            if (kind == StoredValue::Kind::Null) {
                if (notNull.at(i)) return false;
                continue;
            }
            // A text column turns every number into text.
            if (affinity.at(i) == 'T' &&
                (kind == StoredValue::Kind::Integer || kind == StoredValue::Kind::Real))
                return false;
        }
        return true;
    }
};

// The table's columns as the work file lays them out.
void describe(Database& db, TableWork& table) {
    int keys = 0;
    int integerKey = -1;
    db.forEach(QString("PRAGMA main.table_info(%1)").arg(Database::quoted(table.name)), {},
               [&](const Row& row) {
                   const int at = int(table.columns.size());
                   table.columns << row.value("name");
                   table.affinity << affinityOf(row.value("type"));
                   table.notNull << (row.raw("notnull").toInt() != 0);
                   if (row.raw("pk").toInt() > 0) {
                       ++keys;
                       if (row.value("type").compare("INTEGER", Qt::CaseInsensitive) == 0)
                           integerKey = at;
                   }
                   return true;
               });
    if (keys == 1 && !table.withoutRowid) table.rowidColumn = integerKey;
    if (!table.withoutRowid) return;
    // A table without rowids holds its key columns first, then the others in table order: the
    // order its primary key index gives with PRAGMA index_xinfo.
    QString keyIndex;
    db.forEach(QString("PRAGMA main.index_list(%1)").arg(Database::quoted(table.name)), {},
               [&](const Row& row) {
                   if (row.value("origin") == "pk") keyIndex = row.value("name");
                   return true;
               });
    QStringList ordered;
    QList<char> affinity;
    QList<bool> notNull;
    db.forEach(QString("PRAGMA main.index_xinfo(%1)").arg(Database::quoted(keyIndex)), {},
               [&](const Row& row) {
                   const int cid = row.raw("cid").toInt();
                   if (cid < 0 || cid >= table.columns.size()) return true;
                   ordered << table.columns.at(cid);
                   affinity << table.affinity.at(cid);
                   notNull << table.notNull.at(cid);
                   return true;
               });
    table.columns = ordered;
    table.affinity = affinity;
    table.notNull = notNull;
}

bool isWithoutRowid(Database& db, const QString& table) {
    try {
        db.select(QString("SELECT rowid FROM main.%1 LIMIT 0").arg(Database::quoted(table)));
        return false;
    } catch (const DbError&) {
        return true;
    }
}

// The rowids of a table's rows in the work file, in order.
std::vector<qint64> rowidsOf(Database& db, const QString& table) {
    std::vector<qint64> rowids;
    db.forEach(
        QString("SELECT rowid AS r FROM main.%1 ORDER BY rowid").arg(Database::quoted(table)), {},
        [&](const Row& row) {
            rowids.push_back(row.raw("r").toLongLong());
            return true;
        });
    return rowids;
}

// The indexes of a table in the damaged file that can be read: their root pages, and the table
// column each of their values is (-1 for an expression, -2 for the rowid), by the work file's
// identical index, with what computes its expressions. Whether each indexes every row (no WHERE).
struct IndexOfTable {
    SchemaObject object;
    QList<int> columns;
    QList<bool> descending;  // per value: it sorts descending
    QList<bool> binary;      // per value: its collation is BINARY
    bool partial = false;
    std::shared_ptr<IndexExpressions> expressions;  // null when it has no expression

    IndexOrder order() const { return IndexOrder(descending, binary); }
    // The table columns it holds as they are.
    QSet<int> plain() const {
        QSet<int> held;
        for (int column : columns)
            if (column >= 0) held.insert(column);
        return held;
    }
    // The table columns it holds as they are or computes an expression from.
    QSet<int> reads() const {
        QSet<int> read = plain();
        for (int term = 0; expressions && term < columns.size(); ++term)
            if (columns.at(term) == -1)
                for (int column : expressions->reads(term)) read.insert(column);
        return read;
    }
};

// `db` is a database laid out as the work file (its indexes made), with the program's functions.
QList<IndexOfTable> indexesOf(Database& db, const TableWork& table, const FileSchema& schema,
                              int encoding) {
    QList<IndexOfTable> indexes;
    for (const auto& [rowid, object] : schema.objects) {
        if (object.type != "index" || object.root == 0 ||
            object.table.compare(table.name, Qt::CaseInsensitive) != 0)
            continue;
        IndexOfTable index;
        index.object = object;
        bool known = false;
        db.forEach(QString("PRAGMA main.index_xinfo(%1)").arg(Database::quoted(object.name)), {},
                   [&](const Row& row) {
                       known = true;
                       const int cid = row.raw("cid").toInt();
                       index.columns << (cid >= 0 ? cid : cid == -1 ? -2 : -1);
                       index.descending << (row.raw("desc").toInt() != 0);
                       index.binary
                           << (row.value("coll").compare("BINARY", Qt::CaseInsensitive) == 0);
                       return true;
                   });
        if (!known) continue;
        db.forEach(QString("PRAGMA main.index_list(%1)").arg(Database::quoted(table.name)), {},
                   [&](const Row& row) {
                       if (row.value("name").compare(object.name, Qt::CaseInsensitive) == 0)
                           index.partial = row.raw("partial").toInt() != 0;
                       return true;
                   });
        if (index.columns.contains(-1) && index.columns.last() == -2)
            index.expressions = std::make_shared<IndexExpressions>(
                db.handle(), table.name, table.columns,
                db.scalar("SELECT sql FROM main.sqlite_master WHERE type = 'index' AND name = ? "
                          "COLLATE NOCASE",
                          {object.name})
                    .toString(),
                index.columns.mid(0, index.columns.size() - 1), encoding);
        indexes << index;
    }
    return indexes;
}

// The entries an index of a table holds for some rowids, read from the damaged file.
struct IndexEntries {
    TreeWalk walk;
    // Its entries came in order; else it holds a damaged one and says nothing.
    bool ordered = true;
    QHash<qint64, QList<StoredRecord>> rows;  // by rowid

    // Read whole and in order: its entries are all it holds.
    bool whole() const { return walk.whole() && ordered; }
};

IndexEntries entriesOf(BTreeWalk& walker, const IndexOfTable& index,
                       const std::function<bool(qint64)>& wanted) {
    IndexEntries read;
    IndexOrder order = index.order();
    read.walk = walker.index(index.object.root, [&](const StoredRecord& entry) {
        if (!order.take(entry) || entry.size() != index.columns.size()) return;
        const StoredValue& last = entry.last();
        if (last.kind != StoredValue::Kind::Integer || index.columns.last() != -2) return;
        if (wanted(last.integer)) read.rows[last.integer] << entry;
    });
    read.ordered = order.ordered();
    if (!read.ordered) read.rows.clear();
    return read;
}

// The values the indexes of a table hold of the rows of some rowids: each column that an index
// holds, and whether two indexes (or two entries of one) give a column different values.
struct IndexedRow {
    StoredRecord values;
    QList<bool> known;
    bool conflict = false;
};
using IndexedRows = QHash<qint64, IndexedRow>;

// Adds what one index entry holds to the row of its rowid.
void addIndexEntry(IndexedRows& rows, const IndexOfTable& index, qint64 rowid,
                   const StoredRecord& entry, int columns) {
    IndexedRow& row = rows[rowid];
    if (row.known.isEmpty()) {
        row.values = StoredRecord(columns);
        row.known = QList<bool>(columns, false);
    }
    for (int i = 0; i + 1 < entry.size(); ++i) {
        const int column = index.columns.at(i);
        if (column < 0 || column >= columns) continue;
        if (row.known.at(column)) {
            if (!(row.values.at(column) == entry.at(i))) row.conflict = true;
        } else {
            row.values[column] = entry.at(i);
            row.known[column] = true;
        }
    }
}

// A 64-bit digest of values, one after the other. A whole number reads the same stored as an
// integer or as a real (a REAL column stores whole numbers as integers).
quint64 mixed(quint64 digest, quint64 value) {
    digest ^= value + 0x9E3779B97F4A7C15ULL + (digest << 6) + (digest >> 2);
    digest *= 0xBF58476D1CE4E5B9ULL;
    return digest ^ (digest >> 31);
}

quint64 digestWith(quint64 digest, const StoredValue& value) {
    switch (value.kind) {
        case StoredValue::Kind::Null:
            return mixed(digest, 1);
        case StoredValue::Kind::Integer:
            return mixed(mixed(digest, 2), quint64(value.integer));
        case StoredValue::Kind::Real: {
            if (const std::optional<qint64> whole = value.wholeNumber())
                return mixed(mixed(digest, 2), quint64(*whole));
            quint64 bits = 0;
            std::memcpy(&bits, &value.real, sizeof bits);
            return mixed(mixed(digest, 3), bits);
        }
        case StoredValue::Kind::Text:
        case StoredValue::Kind::Blob:
            return mixed(mixed(mixed(digest, value.kind == StoredValue::Kind::Text ? 4 : 5),
                               quint64(value.bytes.size())),
                         quint64(qHashBits(value.bytes.constData(), size_t(value.bytes.size()))));
    }
    return digest;
}

// The digest of the values an index entry holds that its digest checks.
quint64 entryDigest(const IndexDigest& index, const StoredRecord& entry) {
    quint64 digest = 0;
    for (int i = 0; i + 1 < entry.size(); ++i)
        if (index.checked.at(i)) digest = digestWith(digest, entry.at(i));
    return digest;
}

StoredValue rowidValue(qint64 rowid) {
    StoredValue value;
    value.kind = StoredValue::Kind::Integer;
    value.integer = rowid;
    return value;
}

// The digest of the values of a row the index would hold; nothing when the row does not hold
// them all (a record written before a column was added) or an expression cannot be computed.
std::optional<quint64> rowDigest(IndexDigest& index, qint64 rowid, const StoredRecord& record,
                                 int rowidColumn) {
    quint64 digest = 0;
    // The row as an expression reads it, the rowid in the column that names it.
    std::optional<StoredRecord> row;
    for (int i = 0; i + 1 < index.columns.size(); ++i) {
        if (!index.checked.at(i)) continue;
        const int column = index.columns.at(i);
        if (column >= 0 && column == rowidColumn) {
            digest = digestWith(digest, rowidValue(rowid));
        } else if (column >= 0 && column < record.size()) {
            digest = digestWith(digest, record.at(column));
        } else if (column == -1) {
            for (int read : index.expressions->reads(i))
                if (read >= record.size() && read != rowidColumn) return std::nullopt;
            if (!row) {
                row = record;
                if (rowidColumn >= 0 && rowidColumn < row->size())
                    (*row)[rowidColumn] = rowidValue(rowid);
            }
            const std::optional<StoredValue> value = index.expressions->value(i, *row);
            if (!value) return std::nullopt;
            digest = digestWith(digest, *value);
        } else {
            return std::nullopt;
        }
    }
    return digest;
}

// Reads an index of a table from the damaged file into its digest: its columns, and the
// expressions computed from columns `held` does not name (those an index read whole before it
// holds as they are: a row that index names with its very values has them, so what an expression
// of them says could not outvote the row's page). The walk marks no page of the salvage's own:
// the index is read again where rows are decided by it.
IndexDigest digestOf(const SqliteFile& file, const SqliteFile::Marks& marks,
                     const IndexOfTable& index, const QSet<int>& held) {
    IndexDigest digest;
    digest.columns = index.columns;
    digest.partial = index.partial;
    digest.expressions = index.expressions;
    for (int i = 0; i < index.columns.size(); ++i) {
        const int column = index.columns.at(i);
        bool checked = column >= 0;
        if (column == -1 && index.expressions) {
            const QList<int>& reads = index.expressions->reads(i);
            checked = !reads.isEmpty() && !held.contains(QSet<int>(reads.begin(), reads.end()));
        }
        digest.checked << checked;
    }
    if (index.columns.isEmpty() || index.columns.last() != -2) return digest;
    SqliteFile::Marks scratch = marks;
    BTreeWalk walker(file, scratch);
    IndexOrder order = index.order();
    const TreeWalk walk = walker.index(index.object.root, [&](const StoredRecord& entry) {
        if (!order.take(entry) || entry.size() != digest.columns.size()) return;
        const StoredValue& last = entry.last();
        if (last.kind != StoredValue::Kind::Integer) return;
        digest.entries.emplace_back(last.integer, entryDigest(digest, entry));
    });
    // An index whose entries come out of order holds a damaged one: it tells nothing.
    if (!order.ordered()) digest.entries.clear();
    digest.whole = walk.whole() && !index.partial && order.ordered();
    std::sort(digest.entries.begin(), digest.entries.end());
    digest.entries.shrink_to_fit();
    return digest;
}

// What the indexes say of a row: one names its rowid with other values, or one that names
// every row of the table does not name it.
struct IndexVerdict {
    bool otherValues = false;
    bool unnamed = false;
    bool named = false;  // an index names it
};

IndexVerdict verdictOf(std::vector<IndexDigest>& digests, qint64 rowid, const StoredRecord& record,
                       int rowidColumn) {
    IndexVerdict verdict;
    for (IndexDigest& index : digests) {
        const auto [first, last] = std::equal_range(
            index.entries.begin(), index.entries.end(), std::make_pair(rowid, quint64(0)),
            [](const auto& a, const auto& b) { return a.first < b.first; });
        if (first == last) {
            verdict.unnamed = verdict.unnamed || index.whole;
            continue;
        }
        ++index.treeNamed;
        verdict.named = true;
        const std::optional<quint64> digest = rowDigest(index, rowid, record, rowidColumn);
        if (!digest) continue;
        // An index that names the rowid more than once agrees when one of its entries does.
        if (std::none_of(first, last, [&](const auto& entry) { return entry.second == *digest; }))
            verdict.otherValues = true;
    }
    return verdict;
}

// How many indexes name a rowid with a row's very values; nothing when none names the rowid.
std::optional<int> witnessesOf(std::vector<IndexDigest>& digests, qint64 rowid,
                               const StoredRecord& record, int rowidColumn) {
    std::optional<int> witnesses;
    for (IndexDigest& index : digests) {
        const auto [first, last] = std::equal_range(
            index.entries.begin(), index.entries.end(), std::make_pair(rowid, quint64(0)),
            [](const auto& a, const auto& b) { return a.first < b.first; });
        if (first == last) continue;
        witnesses = witnesses.value_or(0);
        const std::optional<quint64> digest = rowDigest(index, rowid, record, rowidColumn);
        if (digest &&
            std::any_of(first, last, [&](const auto& entry) { return entry.second == *digest; }))
            ++*witnesses;
    }
    return witnesses;
}

// Takes the rows of the cells a table's tree gave outside the bounds a page above gives theirs
// (StrayCells): each as `take` takes a row of the tree, or in place of the tree's row set aside
// under its rowid. `given` (the rowids the tree gave, rising) gets theirs. A rowid left without a
// row is counted as a cell that could not be read.
void placeStrays(TableWork& table, const StrayCells& strays,
                 std::map<qint64, StoredRecord>& suspect, std::vector<qint64>& given,
                 const BTreeWalk::TakeRow& take) {
    const StrayCells::Outcome outcome = strays.weigh(
        [&](qint64 rowid, const StoredRecord& record) -> std::optional<int> {
            if (!table.fits(record)) return std::nullopt;
            return witnessesOf(table.digests, rowid, record, table.rowidColumn);
        },
        [&](qint64 rowid) -> std::optional<int> {
            if (!std::binary_search(given.begin(), given.end(), rowid)) return std::nullopt;
            const auto aside = suspect.find(rowid);
            // Written as the tree gave it: no index names it with other values.
            if (aside == suspect.end()) return std::numeric_limits<int>::max();
            return witnessesOf(table.digests, rowid, aside->second, table.rowidColumn).value_or(0);
        });
    for (const StrayCells::Choice& choice : outcome.taken) {
        if (choice.replaces)
            suspect[choice.rowid] = choice.record;
        else
            take(choice.rowid, choice.record);
    }
    std::sort(given.begin(), given.end());
    table.walk.unreadCells += outcome.unplaced;
    table.heldTwice += outcome.twice;
}

// The rowids the indexes read whole name that a table's tree neither gave (`given`, in rising
// order) nor lost a range of, in rising order.
std::vector<qint64> lackedRowids(const std::vector<IndexDigest>& digests, const TreeWalk& walk,
                                 const std::vector<qint64>& given) {
    std::vector<qint64> lacking;
    for (const IndexDigest& index : digests) {
        if (!index.whole) continue;
        auto tree = given.begin();
        for (const auto& [rowid, digest] : index.entries) {
            tree = std::lower_bound(tree, given.end(), rowid);
            if ((tree == given.end() || *tree != rowid) && !walk.lostHolds(rowid) &&
                (lacking.empty() || lacking.back() != rowid))
                lacking.push_back(rowid);
        }
    }
    std::sort(lacking.begin(), lacking.end());
    lacking.erase(std::unique(lacking.begin(), lacking.end()), lacking.end());
    return lacking;
}

// Reads the indexes of a table that lost rows: each index read whole gives the number of rows the
// table held, and the rows no table page gave are rebuilt when the indexes that name their rowid
// together hold every column and agree wherever two hold the same one, and no text of theirs holds
// a NUL character (the bytes of a damaged entry). A table whose tree was read whole witnesses
// that it lacks a row: the row is taken from its indexes only where at least two indexes read
// whole name it and none of them fails to (else it stays out, said as possibly lost), and the
// rows the table held are the tree's and those. `nullWhereLost` names the columns the file shows
// NULL in every row lost (ShippedRecords::nullWhereLost): known without an index, and an index
// that holds another value there disagrees.
void rebuildFromIndexes(Database& db, Database& layout, const SqliteFile& file,
                        SqliteFile::Marks& marks, const FileSchema& schema, TableWork& table,
                        const QStringList& nullWhereLost, StoredRowWriter& writer) {
    const QList<IndexOfTable> indexes = indexesOf(layout, table, schema, file.encoding());
    if (indexes.isEmpty()) return;
    const std::vector<qint64> kept = rowidsOf(db, table.name);
    auto isLacking = [&](qint64 rowid) {
        return !std::binary_search(kept.begin(), kept.end(), rowid);
    };
    const bool treeWhole = table.root != 0 && table.walk.whole();
    IndexedRows partial;
    QHash<qint64, int> wholeNames;  // by how many of the indexes read whole
    int wholeIndexes = 0;
    const int columns = int(table.columns.size());
    BTreeWalk walker(file, marks);
    for (const IndexOfTable& index : indexes) {
        const IndexEntries read = entriesOf(walker, index, isLacking);
        const bool whole = read.whole() && !index.partial;
        for (auto it = read.rows.constBegin(); it != read.rows.constEnd(); ++it) {
            for (const StoredRecord& entry : it.value())
                addIndexEntry(partial, index, it.key(), entry, columns);
            if (whole) ++wholeNames[it.key()];
        }
        if (whole) {
            ++wholeIndexes;
            if (!treeWhole) table.former = std::max(table.former.value_or(0), read.walk.cells);
            // An index read whole that names no row the table lacks: there is nothing to rebuild.
            if (partial.isEmpty()) break;
        }
    }
    QList<int> nulls;
    for (const QString& column : nullWhereLost)
        for (int at = 0; at < columns; ++at)
            if (table.columns.at(at).compare(column, Qt::CaseInsensitive) == 0) nulls << at;
    QList<qint64> rowids = partial.keys();
    std::sort(rowids.begin(), rowids.end());
    const int encoding = file.encoding();
    for (qint64 rowid : rowids) {
        const bool absent = treeWhole && !table.treeUnkept.contains(rowid);
        if (absent) {
            const int names = wholeNames.value(rowid);
            if (names < 2 || names < wholeIndexes) {
                ++table.doubtful;
                continue;
            }
            ++table.addedByIndexes;
        }
        IndexedRow& row = partial[rowid];
        if (table.rowidColumn >= 0) row.known[table.rowidColumn] = true;
        for (int column : nulls) {
            if (row.known.at(column) && row.values.at(column).kind != StoredValue::Kind::Null)
                row.conflict = true;
            row.values[column] = StoredValue();
            row.known[column] = true;
        }
        if (row.conflict || row.known.contains(false) ||
            SqliteFile::holdsNul(row.values, encoding)) {
            ++table.named;
            continue;
        }
        switch (writer.write(rowid, row.values)) {
            case StoredRowWriter::Result::Written:
                ++table.fromIndexes;
                break;
            case StoredRowWriter::Result::Taken:
                break;
            case StoredRowWriter::Result::Refused:
                ++table.named;
                break;
        }
    }
    if (treeWhole && table.former) *table.former += table.addedByIndexes;
}

// Step 1: the damaged bytes with the header fields that have one valid value put back, kept when
// sound and holding every table of the layout it records. A file cut short is never taken this
// way: the engine would read what is missing as zeros. Nor is a file whose tables and indexes
// disagree: rebuilding the indexes would take the table's pages for the truth, where a page older
// than its indexes (a write lost on its way to a shared folder) or one overwritten in part holds
// rows the indexes show changed or deleted since; the rebuild decides row by row.
bool headerRestoredCopy(const SqliteFile& file, const QString& damagedPath, const QString& workPath,
                        const QString& fileName) {
    removeWork(workPath);
    if (!file.opened() || file.cut() || file.pageSize() <= 0) return false;
    if (!QFile::copy(damagedPath, workPath)) return false;
    QFile work(workPath);
    work.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    if (!work.open(QIODevice::ReadWrite) || work.write(file.restoredHeader()) != 100) return false;
    work.close();
    try {
        Database db = Database::openPath(workPath);
        // The tables of the layout the file records (an earlier version's file lacks those its
        // upgrade lays out).
        const int version = db.scalar("PRAGMA user_version").toInt();
        for (const QString& table : InstalledLayout::tablesAt(fileName, version))
            if (!db.first("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? "
                          "COLLATE NOCASE",
                          {table}))
                return false;
        // Pages that do not read as a tree, or a row that is not as it was written (a text with a
        // NUL character: an overflow page read as zeros), are the rebuild's.
        if (db.scalar("PRAGMA quick_check").toString() != "ok") return false;
        if (!Maintenance::tableWithNulText(db).isEmpty()) return false;
        db.begin();
        ShippedRecords::restore(db, fileName, {});
        db.commit();
        return db.scalar("PRAGMA integrity_check").toString() == "ok";
    } catch (const DbError&) {
        return false;
    }
}

// Step 2: a fresh file laid out as the damaged one was, with every row its pages still give.
class Rebuild {
  public:
    Rebuild(const SqliteFile& file, QString workPath, QString fileName, Layout installed)
        : file_(file),
          workPath_(std::move(workPath)),
          fileName_(std::move(fileName)),
          installed_(std::move(installed)),
          marks_(file.newMarks()),
          walker_(file, marks_) {}

    SalvageResult run();

  private:
    Database layOut();
    void copyTables(Database& db);
    void copyLoosePages(Database& db);
    // Takes out the rows of loose pages that two pages gave under one rowid with other values,
    // with what the triggers that keep the sums added for them.
    void keepOut(Database& db, const std::map<TableWork*, QSet<qint64>>& undecided);
    // Gives the tables whose top page the file's schema does not tell the top of a tree found in
    // the file: a table page no other names as its child, whose tree's rows only that table's
    // shape fits, the one such tree the table has. Its pages are then the table's, and a leaf page
    // outside it (freed by a deletion) is not.
    void findTopPages();
    // Reads the indexes of a table into its digests: those that hold some of its columns, or
    // else those that hold none (while none read whole names every row).
    void digestIndexes(TableWork& table, bool withColumns);
    // Decides the rows set aside from a table's tree by their witnesses, value by value (the
    // page, and every index read whole and in order that holds the value: decideRow): taken as
    // the most witnesses hold them, kept unchecked where nothing outnumbers the page or the page
    // gave way while holding values no index holds, or left out where at least two indexes read
    // whole agree on the table's other rows and none names it; a row not as written that the
    // indexes cannot mend is counted damaged.
    // A row of `cut` (its record stops at a page the file lost) is decided with its page
    // witnessing only the values that read whole: kept, unchecked, as far as it reads where no
    // index holds what it lost, and lost only where it keeps no value of its own.
    void settleSuspects(TableWork& table, const std::map<qint64, StoredRecord>& suspect,
                        const std::map<qint64, int>& cut, StoredRowWriter& writer);
    void account(Database& db);
    void makeDeferredIndexes(Database& db);
    // A file laid out on the installed layout for want of the version it records (its header
    // lost, or its whole schema): set back to the layout version its header gives, else to the
    // lowest one its own schema and rows fit, without the objects of the upgrade steps it lacks,
    // so that the start's upgrade runs them.
    void setBackToItsVersion(Database& db);
    // A private database laid out as the work file will be, its indexes made at once: it names the
    // columns of every index while the work file's are still to be built.
    void layOutIndexes(Database& db);

    const SqliteFile& file_;
    QString workPath_;
    QString fileName_;
    Layout installed_;
    SqliteFile::Marks marks_;
    BTreeWalk walker_;
    FileSchema schema_;
    QList<TableWork> tables_;
    // The triggers kept out of the copy, restored after it: name and statement.
    std::vector<std::pair<QString, QString>> setAside_;
    // The layout version the file records, when its header gives one this program knows.
    int headerVersion_ = 0;
    bool shownVersion_ = false;  // laid out on the installed layout, its version still to find
    // The indexes made after the copy, by name: the file's own statement, then the installed one.
    std::map<QString, QStringList> deferred_;
    std::optional<Database> layout_;
    qint64 unplaced_ = 0;
    SalvageResult result_;
};

Database Rebuild::layOut() {
    removeWork(workPath_);
    Database db = Database::create(workPath_);
    // A work file that fails is thrown away whole: it needs no journal, and no write of it waits
    // for the disk. A page cache of some tens of megabytes keeps the pages of a large table's
    // rows in memory while they are copied.
    db.execute("PRAGMA journal_mode=OFF");
    db.execute("PRAGMA synchronous=OFF");
    db.execute("PRAGMA cache_size=-32768");
    const int encoding = file_.encoding();
    if (encoding != 1)
        db.execute(QString("PRAGMA encoding = '%1'").arg(encoding == 2 ? "UTF-16le" : "UTF-16be"));
    // The damaged file's own objects, then those of the installed layout it lacks (when it is of
    // the installed layout's version): tables first, then indexes, views and triggers.
    QList<SchemaObject> own;
    for (const auto& [rowid, object] : schema_.objects)
        if (!object.sql.isEmpty() && !object.name.startsWith("sqlite_", Qt::CaseInsensitive))
            own << object;
    bool ownTables = false;
    for (const SchemaObject& object : own) ownTables = ownTables || object.type == "table";
    int version = file_.userVersion();
    if (version > 0 && version <= installed_.version) headerVersion_ = version;
    if (!ownTables || version <= 0 || (installed_.version > 0 && version > installed_.version))
        version = installed_.version;
    shownVersion_ = version == installed_.version && headerVersion_ != version;
    const bool completed = version == installed_.version;
    QSet<QString> names;
    static const QRegularExpression unique("^\\s*CREATE\\s+UNIQUE\\s",
                                           QRegularExpression::CaseInsensitiveOption);
    auto make = [&](const SchemaObject& object) {
        if (names.contains(object.name.toLower())) return;
        if (object.type == "index" && !unique.match(object.sql).hasMatch()) {
            // Built once the rows are in: far faster than keeping it up row by row. An index
            // that keeps values unique is there from the start, so that a row it refuses is
            // known as refused.
            deferred_[object.name.toLower()] << object.sql;
            return;
        }
        try {
            db.executeScript(object.sql);
            names.insert(object.name.toLower());
        } catch (const DbError&) {
            // A statement the damage garbled: the installed layout's, if it has the object.
        }
    };
    for (const char* type : {"table", "index", "view", "trigger"}) {
        for (const SchemaObject& object : own)
            if (object.type == type) make(object);
        if (completed)
            for (const SchemaObject& object : installed_.objects)
                if (object.type == type) make(object);
    }
    db.execute(QString("PRAGMA user_version = %1").arg(version));
    return db;
}

void Rebuild::setBackToItsVersion(Database& db) {
    const std::vector<InstalledLayout::LayoutStep> steps = InstalledLayout::steps(fileName_);
    if (!shownVersion_ || steps.empty()) return;
    const auto own = [&](const QString& name) {
        return std::any_of(schema_.objects.begin(), schema_.objects.end(), [&](const auto& entry) {
            return entry.second.name.compare(name, Qt::CaseInsensitive) == 0;
        });
    };
    const auto tableOf = [&](const QString& name) -> TableWork* {
        for (TableWork& table : tables_)
            if (table.name.compare(name, Qt::CaseInsensitive) == 0) return &table;
        return nullptr;
    };
    int version = headerVersion_;
    if (version == 0) {
        // A file that shows nothing (no schema of its own, no row) is laid out as a new one.
        const bool shows = !schema_.objects.empty() ||
                           std::any_of(tables_.begin(), tables_.end(),
                                       [](const TableWork& table) { return table.kept() > 0; });
        if (!shows) return;
        // A step shows done by an object it lays out in the file's own schema, a row of a table
        // it lays out, or a value in a column it adds: in the table's statement when the file's
        // own schema gave it, else in a row kept.
        version = steps.front().from;
        for (const InstalledLayout::LayoutStep& step : steps) {
            bool done = false;
            for (const QString& table : step.tables) {
                const TableWork* work = tableOf(table);
                done = done || own(table) || (work && work->kept() > 0);
            }
            for (const QStringList* names : {&step.indexes, &step.triggers})
                for (const QString& name : *names) done = done || own(name);
            for (const QString& column : step.columns) {
                const TableWork* work = tableOf(column.section('.', 0, 0));
                if (!work) continue;
                const qsizetype at = work->columns.indexOf(column.section('.', 1));
                done = done || (at >= 0 && (own(work->name) || work->widest > at));
            }
            if (done) version = step.from + 1;
        }
    }
    if (version >= installed_.version) return;
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        if (step->from < version) continue;
        for (const QString& trigger : step->triggers) {
            db.execute("DROP TRIGGER IF EXISTS main." + Database::quoted(trigger));
            std::erase_if(setAside_, [&](const auto& aside) {
                return aside.first.compare(trigger, Qt::CaseInsensitive) == 0;
            });
        }
        for (const QString& index : step->indexes) {
            db.execute("DROP INDEX IF EXISTS main." + Database::quoted(index));
            deferred_.erase(index.toLower());
        }
        for (const QString& table : step->tables) {
            db.execute("DROP TABLE IF EXISTS main." + Database::quoted(table));
            tables_.removeIf([&](const TableWork& work) {
                return work.name.compare(table, Qt::CaseInsensitive) == 0;
            });
        }
        for (const QString& column : step->columns) {
            TableWork* work = tableOf(column.section('.', 0, 0));
            if (!work || !work->columns.contains(column.section('.', 1), Qt::CaseInsensitive))
                continue;
            db.execute(
                QString("ALTER TABLE main.%1 DROP COLUMN %2")
                    .arg(Database::quoted(work->name), Database::quoted(column.section('.', 1))));
            work->columns.clear();
            work->affinity.clear();
            work->notNull.clear();
            describe(db, *work);
        }
    }
    db.execute(QString("PRAGMA user_version = %1").arg(version));
}

void Rebuild::layOutIndexes(Database& db) {
    layout_.emplace(Database::openPrivate());
    db.forEach(
        "SELECT sql FROM main.sqlite_master WHERE type IN ('table', 'index') AND sql IS NOT NULL "
        "AND name NOT LIKE 'sqlite_%' ORDER BY rowid",
        {}, [&](const Row& row) {
            try {
                layout_->executeScript(row.value("sql"));
            } catch (const DbError&) {
                // A table it cannot make (none the work file holds): its indexes go unread.
            }
            return true;
        });
    makeDeferredIndexes(*layout_);
}

void Rebuild::makeDeferredIndexes(Database& db) {
    for (const auto& [name, statements] : deferred_) {
        for (const QString& sql : statements) {
            try {
                db.executeScript(sql);
                break;
            } catch (const DbError&) {
                // A statement the damage garbled: the installed one, if there is one.
            }
        }
    }
}

void Rebuild::copyTables(Database& db) {
    // Tables that triggers fill from other tables' rows (the cash book's sums) are not copied:
    // the triggers build them again from the rows saved. While rows are copied only those
    // triggers run; the others (a key given to a row without one, a change counted) would alter
    // what is copied, and come back after.
    QSet<QString> rebuilt;
    std::vector<std::pair<QString, TriggerWrites>> triggers;
    db.forEach("SELECT name, sql FROM main.sqlite_master WHERE type = 'trigger' ORDER BY rowid", {},
               [&](const Row& row) {
                   triggers.emplace_back(row.value("name"), writesOf(row.value("sql")));
                   const TriggerWrites& writes = triggers.back().second;
                   if (writes.onInsert)
                       for (const QString& table : writes.inserts) rebuilt.insert(table.toLower());
                   return true;
               });
    for (const auto& [name, writes] : triggers) {
        bool keep = writes.onInsert && writes.others.isEmpty();
        for (const QString& table : writes.inserts)
            keep = keep && rebuilt.contains(table.toLower());
        if (keep) continue;
        setAside_.emplace_back(name, db.scalar("SELECT sql FROM main.sqlite_master WHERE type = "
                                               "'trigger' AND name = ?",
                                               {name})
                                         .toString());
        db.execute("DROP TRIGGER main." + Database::quoted(name));
    }

    QHash<QString, quint32> roots;
    for (const auto& [rowid, object] : schema_.objects)
        if (object.type == "table" && object.root > 0)
            roots.insert(object.name.toLower(), object.root);
    db.forEach(
        "SELECT name FROM main.sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
        "ORDER BY rowid",
        {}, [&](const Row& row) {
            TableWork table;
            table.name = row.value("name");
            table.root = roots.value(table.name.toLower());
            table.rebuiltByTriggers = rebuilt.contains(table.name.toLower());
            tables_ << table;
            return true;
        });
    for (TableWork& table : tables_) {
        table.withoutRowid = isWithoutRowid(db, table.name);
        describe(db, table);
    }
    findTopPages();
    const int encoding = file_.encoding();
    for (TableWork& table : tables_) {
        if (table.root == 0) continue;
        if (table.rebuiltByTriggers) {
            // Walked only so that its pages are known as its own.
            if (table.withoutRowid)
                walker_.index(table.root, [](const StoredRecord&) {});
            else
                walker_.table(table.root, [](qint64, const StoredRecord&) {});
            continue;
        }
        StoredRowWriter writer(db.handle(), table.name, table.columns, table.rowidColumn,
                               !table.withoutRowid, encoding);
        if (table.withoutRowid) {
            table.walk = walker_.index(table.root, [&](const StoredRecord& record) {
                if (SqliteFile::holdsNul(record, encoding))
                    ++table.damaged;
                else
                    table.count(writer.write(0, record), record, table.fromTree);
            });
            continue;
        }
        // Each row is checked against the indexes as it comes: one that holds a NUL character,
        // that an index names with other values or that an index read whole does not name is set
        // aside until the indexes are read again for it.
        digestIndexes(table, true);
        std::map<qint64, StoredRecord> suspect;
        // Rows set aside whose record stops at a page the file lost: the values that read whole.
        std::map<qint64, int> cut;
        std::vector<qint64> given;
        const auto takeRow = [&](qint64 rowid, const StoredRecord& record) {
            given.push_back(rowid);
            const IndexVerdict verdict = verdictOf(table.digests, rowid, record, table.rowidColumn);
            const bool damaged = SqliteFile::holdsNul(record, encoding);
            if (!damaged && !verdict.otherValues && verdict.unnamed && verdict.named) {
                // Named with its values by one index read whole, not by another: the indexes
                // disagree on which rows the table holds, and it stays as the tree gives it. Only
                // rows no index names are set aside, so that few are held at once.
                table.indexesDisagree = true;
                table.partlyNamed.push_back(rowid);
                table.writeTreeRow(writer, rowid, record, table.unchecked);
            } else if (damaged || verdict.otherValues || verdict.unnamed) {
                suspect.emplace(rowid, record);
            } else {
                table.writeTreeRow(writer, rowid, record, table.fromTree);
            }
        };
        // Cells outside the bounds a page above gives theirs are weighed once the tree is read.
        StrayCells strays;
        const auto takeCut = [&](qint64 rowid, const CutRecord& record) {
            given.push_back(rowid);
            suspect.emplace(rowid, record.values);
            cut.emplace(rowid, record.whole);
        };
        table.walk = walker_.table(
            table.root, takeRow, [&](qint64 rowid, const StoredRecord& r) { strays.add(rowid, r); },
            takeCut);
        if (!strays.empty()) placeStrays(table, strays, suspect, given, takeRow);
        // An index read whole that names more rows than the tree gave of those it names holds
        // rows the tree lacks: they are looked for on the pages no tree reaches (outside the
        // ranges it lost, their rowids are listed), else rebuilt from the indexes.
        for (const IndexDigest& index : table.digests) {
            if (!index.whole) continue;
            qint64 named = 0;
            for (size_t i = 0; i < index.entries.size(); ++i)
                if (i == 0 || index.entries[i].first != index.entries[i - 1].first) ++named;
            if (named > index.treeNamed) table.indexesNameMore = true;
        }
        if (table.indexesNameMore) table.lacking = lackedRowids(table.digests, table.walk, given);
        if (!suspect.empty()) settleSuspects(table, suspect, cut, writer);
        // Only a table whose tree lost pages, or lacks rows its indexes name, takes rows of loose
        // pages, checked by its indexes.
        if (!table.lacksRows()) table.digests.clear();
    }
    // The trees of the file's tables the work file has no table for: their pages are theirs.
    for (const auto& [rowid, object] : schema_.objects) {
        if (object.type != "table" || object.root == 0) continue;
        bool laid = false;
        for (const TableWork& table : tables_)
            laid = laid || table.name.compare(object.name, Qt::CaseInsensitive) == 0;
        if (!laid) walker_.table(object.root, [](qint64, const StoredRecord&) {});
    }
}

void Rebuild::keepOut(Database& db, const std::map<TableWork*, QSet<qint64>>& undecided) {
    // The triggers set aside that only keep the tables triggers fill (the sums) run for the
    // deletion; the others (a record of changes) stay out.
    QSet<QString> rebuilt;
    for (const TableWork& table : tables_)
        if (table.rebuiltByTriggers) rebuilt.insert(table.name.toLower());
    QStringList keeping;
    for (const auto& [name, sql] : setAside_) {
        const TriggerWrites writes = writesOf(sql);
        bool keeps = !writes.onInsert && !(writes.inserts.isEmpty() && writes.others.isEmpty());
        for (const QStringList* tables : {&writes.inserts, &writes.others})
            for (const QString& table : *tables) keeps = keeps && rebuilt.contains(table.toLower());
        if (!keeps) continue;
        db.executeScript(sql);
        keeping << name;
    }
    for (const auto& [table, rowids] : undecided) {
        for (qint64 rowid : rowids) {
            db.execute(
                QString("DELETE FROM main.%1 WHERE rowid = ?").arg(Database::quoted(table->name)),
                {rowid});
            --table->fromLoose;
        }
        table->undecided += rowids.size();
    }
    for (const QString& name : keeping) db.execute("DROP TRIGGER main." + Database::quoted(name));
}

void Rebuild::findTopPages() {
    QList<TableWork*> rootless;
    for (TableWork& table : tables_)
        if (table.root == 0 && !table.withoutRowid && !table.rebuiltByTriggers) rootless << &table;
    if (rootless.isEmpty()) return;
    // The interior table pages and the pages they name as children.
    std::vector<quint32> interior;
    std::vector<quint8> child(size_t(file_.pageCount()) + 1, 0);
    for (quint32 number = 2; number <= file_.pageCount(); ++number) {
        const std::optional<SqliteFile::Page> page = file_.page(number);
        if (!page || page->kind != PageKind::TableInterior || !file_.exact(*page)) continue;
        interior.push_back(number);
        for (int i = 0; i < page->cells; ++i)
            if (const std::optional<SqliteFile::Cell> cell = file_.cell(*page, i))
                if (cell->child <= file_.pageCount()) child[cell->child] = 1;
        if (page->rightChild <= file_.pageCount()) child[page->rightChild] = 1;
    }
    // The top pages the file's schema names are its tables' and indexes' own.
    for (const auto& [rowid, object] : schema_.objects)
        if (object.root > 0 && object.root <= file_.pageCount()) child[object.root] = 1;
    std::map<TableWork*, QList<quint32>> trees;
    for (quint32 top : interior) {
        if (child[top] || marks_[top] != SqliteFile::Unused) continue;
        // Which tables' shape every row of the tree fits, the exact ones apart.
        QList<TableWork*> fitting = rootless;
        int widest = 0;
        SqliteFile::Marks scratch = marks_;
        BTreeWalk walker(file_, scratch);
        const TreeWalk walk = walker.table(top, [&](qint64, const StoredRecord& record) {
            widest = std::max(widest, int(record.size()));
            fitting.removeIf([&](TableWork* table) { return !table->fits(record); });
        });
        if (walk.broken || walk.read == 0) continue;
        QList<TableWork*> exact;
        for (TableWork* table : fitting)
            if (table->columns.size() == widest) exact << table;
        if (exact.size() == 1)
            trees[exact.first()] << top;
        else if (exact.isEmpty() && fitting.size() == 1)
            trees[fitting.first()] << top;
    }
    for (const auto& [table, tops] : trees)
        if (tops.size() == 1) table->root = tops.first();
}

void Rebuild::digestIndexes(TableWork& table, bool withColumns) {
    const auto whole = [&] {
        return std::any_of(table.digests.begin(), table.digests.end(),
                           [](const IndexDigest& index) { return index.whole; });
    };
    // An index all of whose columns (and those its expressions are computed from) lie in one
    // index read whole adds nothing: a row that index names with its very values has them, each
    // held by two witnesses, which one more index cannot outvote. The indexes of columns alone
    // are read first, the widest first; then those with expressions.
    QList<IndexOfTable> indexes = indexesOf(*layout_, table, schema_, file_.encoding());
    std::stable_sort(indexes.begin(), indexes.end(), [](const auto& a, const auto& b) {
        const bool aComputes = a.columns.contains(-1);
        if (aComputes != b.columns.contains(-1)) return !aComputes;
        return a.reads().size() > b.reads().size();
    });
    const auto plainOf = [](const QList<int>& columns) {
        QSet<int> set;
        for (int column : columns)
            if (column >= 0) set.insert(column);
        return set;
    };
    const auto covered = [&](const IndexOfTable& index) {
        const QSet<int> reads = index.reads();
        return std::any_of(table.digests.begin(), table.digests.end(), [&](const IndexDigest& d) {
            return d.whole && plainOf(d.columns).contains(reads);
        });
    };
    QSet<int> held;  // the columns the indexes read whole so far hold as they are
    for (const IndexOfTable& index : indexes) {
        // The indexes that hold none of the table's columns tell only which rowids it held: one
        // of them read whole is enough, and is read only when no other index was.
        if (withColumns == index.reads().isEmpty()) continue;
        if (!withColumns && (index.partial || whole())) continue;
        if (withColumns && covered(index)) continue;
        IndexDigest digest = digestOf(file_, marks_, index, held);
        if (digest.whole) held.unite(index.plain());
        if (withColumns || digest.whole) table.digests.push_back(std::move(digest));
    }
}

void Rebuild::settleSuspects(TableWork& table, const std::map<qint64, StoredRecord>& suspect,
                             const std::map<qint64, int>& cut, StoredRowWriter& writer) {
    // What every index holds of the rows set aside, also those that hold no column of the table
    // (they name its rowids).
    const QList<IndexOfTable> indexes = indexesOf(*layout_, table, schema_, file_.encoding());
    std::vector<IndexEntries> read;
    int wholeIndexes = 0;
    SqliteFile::Marks scratch = marks_;
    BTreeWalk walker(file_, scratch);
    // The rows the witnesses disagree on: those set aside, those some indexes read whole name and
    // others do not, those the indexes name that the tree lacks.
    std::vector<qint64> disagreeing = table.partlyNamed;
    disagreeing.insert(disagreeing.end(), table.lacking.begin(), table.lacking.end());
    bool damagedRows = false;
    for (const auto& [rowid, record] : suspect) {
        disagreeing.push_back(rowid);
        damagedRows = damagedRows || SqliteFile::holdsNul(record, file_.encoding());
    }
    std::sort(disagreeing.begin(), disagreeing.end());
    disagreeing.erase(std::unique(disagreeing.begin(), disagreeing.end()), disagreeing.end());
    for (const IndexOfTable& index : indexes) {
        read.push_back(entriesOf(walker, index, [&](qint64 rowid) {
            return std::binary_search(disagreeing.begin(), disagreeing.end(), rowid);
        }));
        if (read.back().whole() && !index.partial) ++wholeIndexes;
    }
    // A write of one page lost leaves that one page older than the others: where the older copy
    // of one page, and of no other, explains every row the witnesses disagree on, the other side
    // holds those rows as last written (damage is no older copy: a damaged row leaves the rule of
    // the most witnesses).
    std::vector<LostWriteIndex> wholeRead;
    std::vector<int> readAt;
    for (int i = 0; i < indexes.size(); ++i)
        if (read[size_t(i)].whole() && !indexes.at(i).partial) {
            wholeRead.push_back({indexes.at(i).object.name, indexes.at(i).object.root,
                                 &indexes.at(i).columns, indexes.at(i).expressions.get(),
                                 &read[size_t(i)].rows});
            readAt.push_back(i);
        }
    const OlderPage older =
        damagedRows ? OlderPage{}
                    : findOlderPage(file_, layout_->handle(), table.root, int(table.columns.size()),
                                    table.rowidColumn, wholeRead, disagreeing);
    const bool tableOlder = older.side == OlderPage::Side::Table;
    const int olderIndex = older.side == OlderPage::Side::Index ? readAt[size_t(older.index)] : -1;
    const auto named = [&](qint64 rowid) {
        return std::any_of(read.begin(), read.end(),
                           [&](const IndexEntries& index) { return index.rows.contains(rowid); });
    };
    const auto wholeNames = [&](qint64 rowid) {
        int names = 0;
        for (int i = 0; i < indexes.size(); ++i)
            names += read[size_t(i)].whole() && !indexes.at(i).partial &&
                     read[size_t(i)].rows.contains(rowid);
        return names;
    };
    // The indexes read whole are believed on which rows the table holds while they agree on it:
    // a row one of them names and another does not shows that one lost entries.
    bool agree = !table.indexesDisagree;
    for (const auto& [rowid, record] : suspect)
        if (named(rowid) && wholeNames(rowid) < wholeIndexes) agree = false;
    const int encoding = file_.encoding();
    const int columns = int(table.columns.size());
    for (const auto& [rowid, record] : suspect) {
        const bool damaged = SqliteFile::holdsNul(record, encoding);
        // A cut row whose first value is already past what reads keeps nothing of its own page.
        const auto cutAt = cut.find(rowid);
        const bool cutRow = cutAt != cut.end();
        const bool nothingWhole = cutRow && cutAt->second == 0;
        if (!named(rowid)) {
            // No index names it: not the table's, where at least two indexes read whole agree on
            // its other rows; kept unchecked where they do not, or where one index alone says so
            // against the page.
            if (wholeIndexes >= 2 && agree) {
                ++table.leftOut;
                table.treeUnkept.insert(rowid);
            } else if (damaged || nothingWhole) {
                ++table.damaged;
                table.treeUnkept.insert(rowid);
            } else {
                const qint64 kept = table.unchecked;
                table.writeTreeRow(writer, rowid, record, table.unchecked);
                if (cutRow) table.cut += table.unchecked - kept;
            }
            continue;
        }
        // Each value as its witnesses decide it: the page, and the indexes read whole that name
        // the row.
        std::vector<IndexWord> words;
        for (int i = 0; i < indexes.size(); ++i) {
            const IndexEntries& index = read[size_t(i)];
            const auto entries = index.rows.constFind(rowid);
            if (index.whole() && entries != index.rows.constEnd() && i != olderIndex)
                words.push_back(
                    {&indexes.at(i).columns, indexes.at(i).expressions.get(), &entries.value()});
        }
        const RowDecision decision =
            cutRow ? decideCutRow(rowid, record, cutAt->second, columns, table.rowidColumn, words)
                   : decideRow(rowid, record, !damaged && !tableOlder, columns, table.rowidColumn,
                               words);
        // A row not as written whose damaged values no index holds is lost, and so is a cut row
        // that neither its page nor an index gives a value of.
        if (SqliteFile::holdsNul(decision.values, encoding) ||
            (nothingWhole && !decision.changed)) {
            ++table.damaged;
            table.treeUnkept.insert(rowid);
            continue;
        }
        // Unchecked: one index read whole does not name it (the indexes disagree on which rows
        // the table holds), a value the page holds is held otherwise by as many witnesses, the
        // page gave way to the indexes while holding values no index holds (the same page's)
        // unless an older copy of one page explains it, or a value a cut row lost is kept as far
        // as it reads, no index holding it.
        const bool lostEnd = cutRow && decision.unwitnessed;
        const bool unchecked =
            wholeNames(rowid) < wholeIndexes || decision.tied ||
            (decision.changed && decision.unheld && older.side == OlderPage::Side::None) || lostEnd;
        const qint64 kept = table.unchecked;
        table.writeTreeRow(writer, rowid, decision.values,
                           unchecked          ? table.unchecked
                           : decision.changed ? table.fromIndexes
                                              : table.fromTree);
        if (lostEnd) table.cut += table.unchecked - kept;
    }
}

void Rebuild::copyLoosePages(Database& db) {
    // Table leaf pages that no tree reached belong to a table whose tree is broken, or whose root
    // is not known, and only to the part of it that its tree lost (all of it when the root is not
    // known); or to a table whose tree read whole lacks rows its indexes read whole name (an older
    // copy of a page above them put back), and only to those rows: each goes to the one such table
    // its rows' shape fits there. Pages freed by deletions look the same, so each row is taken
    // only where the tree lacks its rowid, no text of it holds a NUL character, and the table's
    // indexes name its rowid with its very values (an index read whole that does not name it shows
    // a row erased). A page that fits only tables whose trees hold its rowids is theirs no longer.
    QList<TableWork*> candidates;
    bool lacking = false;
    for (TableWork& table : tables_) {
        if (table.rebuiltByTriggers || table.withoutRowid) continue;
        candidates << &table;
        lacking = lacking || table.lacksRows();
        if (!table.scattered()) continue;
        if (table.root == 0) {
            table.walk.lost = {
                {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()}};
            digestIndexes(table, true);
        }
        digestIndexes(table, false);
    }
    if (!lacking && schema_.whole) return;
    const int encoding = file_.encoding();
    std::map<TableWork*, std::unique_ptr<StoredRowWriter>> writers;
    std::map<TableWork*, QSet<qint64>> undecided;
    for (quint32 number = 2; number <= file_.pageCount(); ++number) {
        const std::optional<BTreeWalk::LoosePage> page = walker_.loosePage(number);
        if (!page) continue;
        int widest = 0;
        for (const StoredRecord& record : page->records)
            widest = std::max(widest, int(record.size()));
        bool fitsAny = false;
        QList<TableWork*> exact;
        QList<TableWork*> wider;
        for (TableWork* table : candidates) {
            bool fits = true;
            for (const StoredRecord& record : page->records) fits = fits && table->fits(record);
            if (!fits) continue;
            fitsAny = true;
            // A page none of whose rows the tree lacks holds rows the tree no longer has:
            // erased, or moved since.
            if (std::none_of(page->rowids.begin(), page->rowids.end(),
                             [&](qint64 rowid) { return table->lacks(rowid); }))
                continue;
            (table->columns.size() == widest ? exact : wider) << table;
        }
        TableWork* owner = exact.size() == 1                      ? exact.first()
                           : exact.isEmpty() && wider.size() == 1 ? wider.first()
                                                                  : nullptr;
        walker_.claim(*page);
        if (!owner) {
            if (!fitsAny || !exact.isEmpty() || !wider.isEmpty()) unplaced_ += page->records.size();
            continue;
        }
        std::unique_ptr<StoredRowWriter>& writer = writers[owner];
        if (!writer)
            writer = std::make_unique<StoredRowWriter>(db.handle(), owner->name, owner->columns,
                                                       owner->rowidColumn, true, encoding);
        for (int i = 0; i < page->records.size(); ++i) {
            const qint64 rowid = page->rowids.at(i);
            const StoredRecord& record = page->records.at(i);
            if (!owner->lacks(rowid) || SqliteFile::holdsNul(record, encoding)) continue;
            const IndexVerdict verdict =
                verdictOf(owner->digests, rowid, record, owner->rowidColumn);
            if (verdict.otherValues || verdict.unnamed) continue;
            const StoredRowWriter::Result result = writer->write(rowid, record);
            // Loose rows are taken only where the tree gave none: a rowid taken is one another
            // loose page gave already. The same row twice (a copy a move left) is the row; two
            // rows under one rowid (one of them freed by a deletion) cannot be told apart, and
            // both stay out.
            if (result != StoredRowWriter::Result::Taken)
                owner->count(result, record, owner->fromLoose);
            else if (!writer->holds(rowid, record))
                undecided[owner].insert(rowid);
        }
    }
    if (!undecided.empty()) keepOut(db, undecided);
    for (TableWork& table : tables_) {
        table.digests.clear();
        table.digests.shrink_to_fit();
    }
}

void Rebuild::account(Database& db) {
    const int encoding = file_.encoding();
    const bool ownSchema = !schema_.objects.empty();
    QSet<QString> readWhole;
    for (const TableWork& table : tables_)
        if (table.root != 0 && table.walk.whole() && table.refused == 0 && table.damaged == 0 &&
            table.fromIndexes == 0 && table.leftOut == 0 && table.unchecked == 0 &&
            !table.indexesNameMore)
            readWhole.insert(table.name.toLower());
    QSet<QString> lostRows;
    bool read = false;  // a row of any table was read: from its tree, a loose page or its indexes
    for (TableWork& table : tables_) {
        if (table.rebuiltByTriggers) continue;
        read = read || table.kept() > 0;
        if (readWhole.contains(table.name.toLower()) && table.fromLoose == 0) continue;
        // A tree read whole tells the rows it held; those its indexes name that it no longer
        // reaches, taken from loose pages, were the table's too.
        if (table.root != 0 && table.walk.counted && !table.walk.broken)
            table.former = table.walk.cells - table.heldTwice - table.leftOut + table.fromLoose;
        if (!table.withoutRowid) {
            StoredRowWriter writer(db.handle(), table.name, table.columns, table.rowidColumn, true,
                                   encoding);
            rebuildFromIndexes(db, *layout_, file_, marks_, schema_, table,
                               ShippedRecords::nullWhereLost(db, fileName_, table.name, readWhole),
                               writer);
        }
        if (!table.former)
            table.former = ShippedRecords::rowsCounted(db, fileName_, table.name, readWhole);
        const qint64 kept = table.kept();
        read = read || kept > 0;
        // A counter's row is given back by ShippedRecords: never reported lost.
        const bool counter = ShippedRecords::isCounter(fileName_, table.name);
        if (table.fromLoose > 0 || table.fromIndexes > 0 || table.leftOut > 0 ||
            table.unchecked > 0)
            result_.saved << SavedRows{table.name,        table.fromTree + table.unchecked,
                                       table.fromIndexes, table.fromLoose,
                                       table.leftOut,     table.unchecked,
                                       table.cut};
        if (table.former && *table.former >= kept) {
            if (*table.former == kept && table.doubtful == 0) continue;
            lostRows.insert(table.name.toLower());
            // Rows its tree and its indexes disagree on which no witness outnumbered: whether
            // they were lost or deleted, the file cannot tell.
            if (!counter)
                result_.lost << (*table.former == kept
                                     ? LostRows{table.name, -1, false}
                                     : LostRows{table.name, *table.former - kept});
        } else if (table.root == 0) {
            // Not in the file's schema: a table the file lacked (dropped, or never laid out by a
            // copy that failed), or whose entry is lost with part of the schema (its rows then
            // come only from loose pages). Whether it held rows, the file cannot tell.
            lostRows.insert(table.name.toLower());
            if (!counter && table.undecided > 0)
                result_.lost << LostRows{table.name, -1, true};
            else if (ownSchema && !counter && table.fromLoose == 0)
                result_.lost << LostRows{table.name, -1, false};
        } else {
            lostRows.insert(table.name.toLower());
            // Rows are known lost when a readable page had a row that could not be read, an
            // index names a row no page gave, or the broken tree gave no loose page back.
            const bool sure = table.walk.unreadCells > 0 || table.refused > 0 || table.named > 0 ||
                              table.damaged > 0 || table.undecided > 0 || table.fromLoose == 0;
            if (!counter) result_.lost << LostRows{table.name, -1, sure};
        }
    }
    if (!ownSchema) {
        // The file's own layout could not be read: rows may have been lost from any table, and
        // when no table got any row back, none could be read at all.
        result_.lost << LostRows{QString(), -1, !read};
    }
    if (unplaced_ > 0) {
        LostRows unplaced;
        unplaced.rows = unplaced_;
        unplaced.unplaced = true;
        result_.lost << unplaced;
    }
    ShippedRecords::restore(db, fileName_, lostRows);
}

SalvageResult Rebuild::run() {
    QString stage = "schema";
    try {
        if (file_.pageCount() > 0) {
            file_.markFreePages(marks_);
            schema_ = schemaOf(file_, walker_);
        }
        bool ownTables = false;
        for (const auto& [rowid, object] : schema_.objects)
            ownTables = ownTables || (object.type == "table" && object.root > 0);
        if (!ownTables && installed_.objects.isEmpty())
            throw DbError(DbError::Kind::Damaged, "o esquema do arquivo não pode ser lido");
        if (ownTables && !installed_.objects.isEmpty()) {
            // A file that shares no table with the installed layout is another program's.
            bool shared = false;
            for (const auto& [rowid, object] : schema_.objects)
                for (const SchemaObject& mine : installed_.objects)
                    shared = shared || (object.type == "table" && mine.type == "table" &&
                                        object.name.compare(mine.name, Qt::CaseInsensitive) == 0);
            if (!shared)
                throw DbError(DbError::Kind::Damaged,
                              "o arquivo não é um arquivo de dados do "
                              "programa");
        }
        Database db = layOut();
        layOutIndexes(db);
        db.begin();
        stage = "tables";
        copyTables(db);
        stage = "loose pages";
        copyLoosePages(db);
        stage = "layout version";
        setBackToItsVersion(db);
        stage = "indexes";
        makeDeferredIndexes(db);
        account(db);
        stage = "triggers";
        for (const auto& [name, sql] : setAside_) db.executeScript(sql);
        stage = "commit";
        db.commit();
    } catch (const DbError& error) {
        removeWork(workPath_);
        result_.detail = stage + ": " + error.description();
        result_.lost.clear();
        result_.saved.clear();
        return result_;
    }
    result_.sound = isWrittenWhole(workPath_);
    if (!result_.sound) {
        removeWork(workPath_);
        result_.detail = "a cópia reconstruída não passou na verificação";
    }
    return result_;
}

}  // namespace

SalvageResult salvageDataFile(const QString& damagedPath, const QString& workPath,
                              const QString& dataFile) {
    const QString fileName = installedNameOf(dataFile);
    const QString schema = fileName.isEmpty() ? QString() : InstalledLayout::schema(fileName);
    const SqliteFile file(damagedPath);
    if (!file.opened() && QFileInfo(damagedPath).size() > 0) {
        SalvageResult result;
        result.detail = "o arquivo não pôde ser lido";
        return result;
    }
    if (file.opened() && !file.hasMagic() && !file.pagesFound()) {
        // Neither SQLite's header nor any page of its format: no data file at all.
        SalvageResult result;
        result.detail = "não é um arquivo de dados";
        return result;
    }
    if (headerRestoredCopy(file, damagedPath, workPath, fileName)) {
        SalvageResult result;
        result.sound = true;
        return result;
    }
    removeWork(workPath);
    Layout installed;
    try {
        installed = installedLayout(schema);
    } catch (const DbError&) {
    }
    return Rebuild(file, workPath, fileName.isEmpty() ? QFileInfo(dataFile).fileName() : fileName,
                   installed)
        .run();
}

}  // namespace zelvora
