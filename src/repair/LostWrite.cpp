#include "repair/LostWrite.h"

#include <sqlite3.h>

#include <QSet>
#include <cstring>
#include <map>
#include <optional>

#include "data/Database.h"
#include "repair/IndexExpressions.h"
#include "repair/IndexOrder.h"
#include "repair/StoredRowWriter.h"

namespace zelvora {

namespace {

// Deeper than any tree of a file this program can hold: a loop of child pointers.
constexpr int kMaxDepth = 40;

bool sameRecord(const StoredRecord& a, const StoredRecord& b) {
    if (a.size() != b.size()) return false;
    for (int i = 0; i < a.size(); ++i)
        if (!a.at(i).sameValue(b.at(i))) return false;
    return true;
}

// The order of one index's entries as the engine sorts them: each term by its collation and
// direction, the rowid last. A text of a collation other than BINARY is compared by the engine
// itself, on the connection that knows the program's collations.
class EntryOrder {
  public:
    EntryOrder(sqlite3* layout, const QString& index, int encoding)
        : layout_(layout), encoding_(encoding) {
        sqlite3_stmt* info = nullptr;
        const QByteArray sql =
            QString("PRAGMA main.index_xinfo(%1)").arg(Database::quoted(index)).toUtf8();
        if (sqlite3_prepare_v2(layout, sql.constData(), -1, &info, nullptr) == SQLITE_OK) {
            const int desc = columnOf(info, "desc");
            const int coll = columnOf(info, "coll");
            while (sqlite3_step(info) == SQLITE_ROW) {
                descending_ << (desc >= 0 && sqlite3_column_int(info, desc) != 0);
                const auto* name = coll >= 0 ? sqlite3_column_text(info, coll) : nullptr;
                collations_ << (name ? QString::fromUtf8(reinterpret_cast<const char*>(name))
                                     : QString("BINARY"));
            }
        }
        sqlite3_finalize(info);
    }
    ~EntryOrder() {
        for (const auto& [name, statement] : statements_) sqlite3_finalize(statement);
    }
    EntryOrder(const EntryOrder&) = delete;
    EntryOrder& operator=(const EntryOrder&) = delete;

    // How two entries compare (-1, 0, 1); nothing when it cannot be told.
    std::optional<int> compare(const StoredRecord& a, const StoredRecord& b) {
        if (a.size() != b.size() || a.size() != collations_.size()) return std::nullopt;
        for (int i = 0; i < a.size(); ++i) {
            const std::optional<int> order = compareValue(a.at(i), b.at(i), i);
            if (!order) return std::nullopt;
            if (*order != 0) return descending_.at(i) ? -*order : *order;
        }
        return 0;
    }

  private:
    static int columnOf(sqlite3_stmt* statement, const char* name) {
        for (int i = 0; i < sqlite3_column_count(statement); ++i)
            if (qstrcmp(sqlite3_column_name(statement, i), name) == 0) return i;
        return -1;
    }

    std::optional<int> compareValue(const StoredValue& a, const StoredValue& b, int term) {
        const bool binary = collations_.at(term).compare("BINARY", Qt::CaseInsensitive) == 0;
        if (const std::optional<int> order = IndexOrder::compareValues(a, b, binary)) return order;
        return collated(a, b, collations_.at(term));
    }

    std::optional<int> collated(const StoredValue& a, const StoredValue& b,
                                const QString& collation) {
        sqlite3_stmt*& statement = statements_[collation.toLower()];
        if (!statement) {
            const QByteArray sql = QString("SELECT ?1 = ?2 COLLATE %1, ?1 < ?2 COLLATE %1")
                                       .arg(Database::quoted(collation))
                                       .toUtf8();
            if (sqlite3_prepare_v2(layout_, sql.constData(), -1, &statement, nullptr) !=
                SQLITE_OK) {
                sqlite3_finalize(statement);
                statement = nullptr;
                return std::nullopt;
            }
        }
        sqlite3_reset(statement);
        bindStored(statement, 1, a, encoding_);
        bindStored(statement, 2, b, encoding_);
        std::optional<int> order;
        if (sqlite3_step(statement) == SQLITE_ROW)
            order = sqlite3_column_int(statement, 0)   ? 0
                    : sqlite3_column_int(statement, 1) ? -1
                                                       : 1;
        sqlite3_reset(statement);
        return order;
    }

    sqlite3* layout_;
    int encoding_;
    QList<bool> descending_;
    QStringList collations_;
    std::map<QString, sqlite3_stmt*> statements_;
};

// Reads the file's trees down from their top pages, as the engine looks a key up.
class TreeLookup {
  public:
    explicit TreeLookup(const SqliteFile& file) : file_(file), marks_(file.newMarks()) {}

    // Where a rowid lies in a table's tree: the leaf page the pages above lead it to, and its
    // row when that page holds it. `leaf` 0 when a page on the way cannot be read.
    struct TableSpot {
        quint32 leaf = 0;
        std::optional<StoredRecord> record;
        bool overflows = false;  // the row goes on on overflow pages: other pages than the leaf
    };
    TableSpot tableSpot(quint32 root, qint64 rowid) {
        TableSpot spot;
        quint32 number = root;
        for (int depth = 0; depth <= kMaxDepth; ++depth) {
            const std::optional<SqliteFile::Page> page = file_.page(number);
            if (!page || !page->table()) return spot;
            if (page->interior()) {
                quint32 next = page->rightChild;
                for (int i = 0; i < page->cells; ++i) {
                    const std::optional<SqliteFile::Cell> cell = file_.cell(*page, i);
                    if (!cell) return spot;
                    if (rowid <= cell->key) {
                        next = cell->child;
                        break;
                    }
                }
                number = next;
                continue;
            }
            spot.leaf = number;
            for (int i = 0; i < page->cells; ++i) {
                const std::optional<SqliteFile::Cell> cell = file_.cell(*page, i);
                if (cell && cell->key == rowid) {
                    spot.record = recordOf(*page, *cell);
                    spot.overflows = cell->overflow != 0;
                }
            }
            return spot;
        }
        return spot;
    }

    // The page of an index's tree that holds `entry` (`holds`), or else the leaf page the pages
    // above give its place on; nothing when a page on the way cannot be read or compared.
    struct Place {
        quint32 page = 0;
        bool holds = false;
    };
    std::optional<Place> place(quint32 root, EntryOrder& order, const StoredRecord& entry) {
        quint32 number = root;
        for (int depth = 0; depth <= kMaxDepth; ++depth) {
            const std::optional<SqliteFile::Page> page = file_.page(number);
            if (!page || page->table() || page->kind == PageKind::None) return std::nullopt;
            std::optional<quint32> next;
            for (int i = 0; i < page->cells && !next; ++i) {
                const std::optional<SqliteFile::Cell> cell = file_.cell(*page, i);
                if (!cell) return std::nullopt;
                const std::optional<StoredRecord> held = recordOf(*page, *cell);
                if (!held) return std::nullopt;
                const std::optional<int> compared = order.compare(entry, *held);
                if (!compared) return std::nullopt;
                if (*compared == 0) return Place{number, true};
                if (*compared < 0) {
                    if (!page->interior()) return Place{number, false};
                    next = cell->child;
                }
            }
            if (!page->interior()) return Place{number, false};
            number = next.value_or(page->rightChild);
        }
        return std::nullopt;
    }

  private:
    std::optional<StoredRecord> recordOf(const SqliteFile::Page& page,
                                         const SqliteFile::Cell& cell) {
        std::vector<quint32> chain;
        const std::optional<QByteArray> payload = file_.payload(page, cell, marks_, chain);
        return payload ? SqliteFile::record(*payload) : std::nullopt;
    }

    const SqliteFile& file_;
    SqliteFile::Marks marks_;  // none taken: every page may be read
};

// How the entries one index holds for a row stand against the table's row.
enum class Agreement { Agrees, Differs, Unknown };

class Witnesses {
  public:
    Witnesses(int columns, int rowidColumn) : columns_(columns), rowidColumn_(rowidColumn) {}

    // The entry an index holds for a row whose record is `record`; nothing when it cannot be
    // made (a record written before a column was added, an expression that cannot be computed).
    std::optional<StoredRecord> entryOf(const LostWriteIndex& index, qint64 rowid,
                                        const StoredRecord& record) const {
        StoredRecord row = record;
        if (rowidColumn_ >= 0 && rowidColumn_ < row.size()) row[rowidColumn_] = rowidValue(rowid);
        StoredRecord entry;
        for (int term = 0; term < index.columns->size(); ++term) {
            const int column = index.columns->at(term);
            if (column == -2) {
                entry << rowidValue(rowid);
            } else if (column >= 0) {
                if (column == rowidColumn_)
                    entry << rowidValue(rowid);
                else if (column < row.size())
                    entry << row.at(column);
                else
                    return std::nullopt;
            } else {
                if (!index.expressions) return std::nullopt;
                for (int read : index.expressions->reads(term))
                    if (read >= row.size() && read != rowidColumn_) return std::nullopt;
                StoredRecord padded = row;
                while (padded.size() < columns_) padded << StoredValue();
                const std::optional<StoredValue> value = index.expressions->value(term, padded);
                if (!value) return std::nullopt;
                entry << *value;
            }
        }
        return entry;
    }

    Agreement agreement(const LostWriteIndex& index, qint64 rowid,
                        const std::optional<StoredRecord>& row) const {
        const QList<StoredRecord> entries = index.entries->value(rowid);
        if (!row) return entries.isEmpty() ? Agreement::Agrees : Agreement::Differs;
        if (entries.isEmpty()) return Agreement::Differs;
        const std::optional<StoredRecord> made = entryOf(index, rowid, *row);
        if (!made) return Agreement::Unknown;
        for (const StoredRecord& entry : entries)
            if (!sameRecord(entry, *made)) return Agreement::Differs;
        return Agreement::Agrees;
    }

    // The indexes agree on a row without the table: all of them name it or none does, each with
    // one entry, the values two hold of a column the same, and each expression as the values of
    // the columns it is computed from compute it.
    bool indexesAgree(const std::vector<LostWriteIndex>& indexes, qint64 rowid) const {
        int naming = 0;
        for (const LostWriteIndex& index : indexes) naming += index.entries->contains(rowid);
        if (naming == 0) return true;
        if (naming != int(indexes.size())) return false;
        StoredRecord row(columns_);
        QList<bool> known(columns_, false);
        for (const LostWriteIndex& index : indexes) {
            const QList<StoredRecord> entries = index.entries->value(rowid);
            for (const StoredRecord& entry : entries)
                if (!sameRecord(entry, entries.first())) return false;
            const StoredRecord& entry = entries.first();
            if (entry.size() != index.columns->size()) return false;
            for (int term = 0; term < entry.size(); ++term) {
                const int column = index.columns->at(term);
                if (column < 0 || column >= columns_) continue;
                if (known.at(column) && !row.at(column).sameValue(entry.at(term))) return false;
                row[column] = entry.at(term);
                known[column] = true;
            }
        }
        for (const LostWriteIndex& index : indexes) {
            if (!index.expressions) continue;
            const StoredRecord entry = index.entries->value(rowid).first();
            for (int term = 0; term < entry.size(); ++term) {
                if (index.columns->at(term) != -1) continue;
                const QList<int>& reads = index.expressions->reads(term);
                bool computable = !reads.isEmpty();
                for (int column : reads)
                    computable = computable && column < columns_ && known.at(column);
                if (!computable) continue;
                const std::optional<StoredValue> value = index.expressions->value(term, row);
                if (value && !value->sameValue(entry.at(term))) return false;
            }
        }
        return true;
    }

  private:
    static StoredValue rowidValue(qint64 rowid) {
        StoredValue value;
        value.kind = StoredValue::Kind::Integer;
        value.integer = rowid;
        return value;
    }

    int columns_;
    int rowidColumn_;
};

// One page for every row: the first one noted, and whether every later one is the same.
struct OnePage {
    quint32 page = 0;
    bool fits = true;
    void note(quint32 number) {
        if (number == 0 || (page != 0 && page != number)) fits = false;
        page = number;
    }
};

}  // namespace

OlderPage findOlderPage(const SqliteFile& file, sqlite3* layout, quint32 tableRoot, int columns,
                        int rowidColumn, const std::vector<LostWriteIndex>& indexes,
                        const std::vector<qint64>& rowids) {
    if (tableRoot == 0 || indexes.empty() || rowids.empty()) return {};
    TreeLookup lookup(file);
    const Witnesses witnesses(columns, rowidColumn);
    std::map<qint64, TreeLookup::TableSpot> spots;
    for (qint64 rowid : rowids) {
        const TreeLookup::TableSpot spot = lookup.tableSpot(tableRoot, rowid);
        // A long row goes on on overflow pages: an older or overwritten one of them explains a
        // disagreement as well as its leaf or an index page does.
        if (spot.leaf == 0 || spot.overflows) return {};
        // A row on which no index read whole disagrees with the table shows nothing of a page.
        const bool differs =
            std::any_of(indexes.begin(), indexes.end(), [&](const LostWriteIndex& index) {
                return witnesses.agreement(index, rowid, spot.record) == Agreement::Differs;
            });
        if (!differs) return {};
        spots.emplace(rowid, spot);
    }

    // An older table page: every row on it, the indexes agreeing on each.
    OnePage table;
    for (const auto& [rowid, spot] : spots) {
        table.note(spot.leaf);
        table.fits = table.fits && witnesses.indexesAgree(indexes, rowid);
        if (!table.fits) break;
    }

    // An older page of one index: the table and the other indexes agreeing on each row, the
    // entries that index holds against the table and those it lacks all on one page.
    std::vector<OnePage> older(indexes.size());
    for (size_t i = 0; i < indexes.size(); ++i) {
        const LostWriteIndex& index = indexes[i];
        EntryOrder order(layout, index.name, file.encoding());
        OnePage& page = older[i];
        for (const auto& [rowid, spot] : spots) {
            for (size_t j = 0; j < indexes.size() && page.fits; ++j)
                if (j != i &&
                    witnesses.agreement(indexes[j], rowid, spot.record) != Agreement::Agrees)
                    page.fits = false;
            if (!page.fits) break;
            std::optional<StoredRecord> made;
            if (spot.record) {
                made = witnesses.entryOf(index, rowid, *spot.record);
                if (!made) {
                    page.fits = false;
                    break;
                }
            }
            bool holdsMade = false;
            for (const StoredRecord& entry : index.entries->value(rowid)) {
                if (made && sameRecord(entry, *made)) {
                    holdsMade = true;
                    continue;
                }
                const std::optional<TreeLookup::Place> place =
                    lookup.place(index.root, order, entry);
                page.note(place && place->holds ? place->page : 0);
            }
            if (made && !holdsMade) {
                const std::optional<TreeLookup::Place> place =
                    lookup.place(index.root, order, *made);
                page.note(place && !place->holds ? place->page : 0);
            }
            if (!page.fits) break;
        }
    }

    OlderPage found;
    int explaining = 0;
    if (table.fits) {
        ++explaining;
        found = {OlderPage::Side::Table, -1, table.page};
    }
    for (size_t i = 0; i < older.size(); ++i)
        if (older[i].fits) {
            ++explaining;
            found = {OlderPage::Side::Index, int(i), older[i].page};
        }
    return explaining == 1 ? found : OlderPage{};
}

}  // namespace zelvora
