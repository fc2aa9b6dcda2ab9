#include "cashbook/CashSearchModel.h"

#include <limits>
#include <map>
#include <utility>

#include "core/PtBr.h"
#include "ledger/CashBook.h"

namespace zelvora {

namespace {

const QStringList kCaptions = {"Data",       "Operação", "Nr.Doc.",  "Tipo", "Valor",
                               "Descritivo", "Controle", "Operador", "Plano"};

// The sort key of each order, as SQL; text keys ignore letter case as every selection does. Each
// key but the number's has an index on the same expression, named by indexOf.
QString keyOf(CashSelection::Order order) {
    switch (order) {
        case CashSelection::Order::Number:
            return "CAST(codigo AS INTEGER)";
        case CashSelection::Order::Operation:
            return "COALESCE(A2, '') COLLATE UNICASE";
        case CashSelection::Order::Document:
            return "COALESCE(A3, '') COLLATE UNICASE";
        case CashSelection::Order::Amount:
            return "MONEY_UNITS(A5)";
        case CashSelection::Order::Form:
            return "COALESCE(A4, '') COLLATE UNICASE";
        case CashSelection::Order::Plan:
            return "COALESCE(PLANO, '') COLLATE UNICASE";
        case CashSelection::Order::History:
            return "COALESCE(A6, '') COLLATE UNICASE";
    }
    return "CAST(codigo AS INTEGER)";
}

QString indexOf(CashSelection::Order order) {
    switch (order) {
        case CashSelection::Order::Number:
            return "Cada_numero";
        case CashSelection::Order::Operation:
            return "Cada_ordem_operacao";
        case CashSelection::Order::Document:
            return "Cada_ordem_documento";
        case CashSelection::Order::Amount:
            return "Cada_ordem_valor";
        case CashSelection::Order::Form:
            return "Cada_ordem_forma";
        case CashSelection::Order::Plan:
            return "Cada_ordem_plano";
        case CashSelection::Order::History:
            return "Cada_ordem_historico";
    }
    return "Cada_numero";
}

// The stored values of a row without key in one exact text (quote() keeps NULL, numbers and text
// apart), NULL for a row with key: the columns a write-back compares (CashLedger::unchanged).
const char* const kSelectedValues =
    "CASE WHEN chave IS NULL THEN CAST(quote(codigo) || ',' || quote(A1) || ',' || quote(A2) || "
    "',' || quote(A3) || ',' || quote(A4) || ',' || quote(A5) || ',' || quote(A6) || ',' || "
    "quote(PLANO) || ',' || quote(NOME) || ',' || quote(X1) AS BLOB) END";

const CashSelection::Order kSortOrders[] = {
    CashSelection::Order::Operation, CashSelection::Order::Document, CashSelection::Order::Amount,
    CashSelection::Order::Form,      CashSelection::Order::Plan,     CashSelection::Order::History};

}  // namespace

CashSearchModel::CashSearchModel(QObject* parent) : QAbstractTableModel(parent) {}

QStringList CashSearchModel::sortIndexes() {
    QStringList statements;
    for (CashSelection::Order order : kSortOrders)
        statements << QString("CREATE INDEX IF NOT EXISTS %1 ON Cada (%2)")
                          .arg(indexOf(order), keyOf(order));
    return statements;
}

CashSearchModel::Listed CashSearchModel::listedOf(const Row& row) {
    Listed listed;
    listed.ref = CashLedger::refOf(row);
    listed.key = row.raw("sortkey");
    listed.entry = CashBook::fromRow(row);
    return listed;
}

void CashSearchModel::select(const CashSelection& selection) {
    commitPending();
    beginResetModel();
    rows_.clear();
    pendingRow_ = -1;
    selection_ = selection;
    exhausted_ = false;
    firstNumber_ = std::numeric_limits<qint64>::min();
    sorted_.reset();
    taken_ = 0;
    try {
        {
            Database db = Database::open(CashBook::kFile);
            if (selection_.order != CashSelection::Order::Number && selection_.from) {
                const Params period{ptbr::isoDate(*selection_.from), ptbr::isoDate(selection_.to)};
                const int count =
                    db.scalar(
                          "SELECT count(*) FROM (SELECT 1 FROM Cada INDEXED BY Cada_data "
                          "WHERE A1 BETWEEN ? AND ? LIMIT ?)",
                          period + Params{kSortedAtOnce + 1})
                        .toInt();
                if (count <= kSortedAtOnce) {
                    // A short period is sorted once; its pages are then read by rowid, each row
                    // only while it is still the one selected.
                    sorted_.emplace();
                    db.forEach(QString("SELECT rowid, chave, %2 AS selected FROM Cada INDEXED BY "
                                       "Cada_data WHERE A1 BETWEEN ? AND ? ORDER BY %1, rowid")
                                   .arg(keyOf(selection_.order), kSelectedValues),
                               period, [&](const Row& row) {
                                   sorted_->push_back({row.rowid(), row.raw("chave"),
                                                       row.raw("selected").toByteArray()});
                                   return true;
                               });
                }
            }
        }
        if (selection_.order == CashSelection::Order::Number && selection_.from) {
            // The lowest number of the period, one index seek per day that holds rows; the scan
            // in number order starts there instead of at the first entry of the book.
            Database db = Database::open(CashBook::kFile);
            const QVariant lowest = db.scalar(
                "SELECT MIN((SELECT MIN(CAST(codigo AS INTEGER)) FROM Cada WHERE A1 = d.A1)) "
                "FROM CadaDia d WHERE d.A1 BETWEEN ? AND ?",
                {ptbr::isoDate(*selection_.from), ptbr::isoDate(selection_.to)});
            if (lowest.isValid()) {
                firstNumber_ = lowest.toLongLong();
            } else {
                // No day of the period holds a counted row; rows of other operations may.
                firstNumber_ = std::numeric_limits<qint64>::min();
            }
        }
        rows_ = fetch(kBatch);
        exhausted_ = int(rows_.size()) < kBatch;
    } catch (...) {
        rows_.clear();
        exhausted_ = true;
        endResetModel();
        throw;
    }
    endResetModel();
}

void CashSearchModel::clear() {
    beginResetModel();
    rows_.clear();
    sorted_.reset();
    pendingRow_ = -1;
    exhausted_ = true;
    endResetModel();
}

std::vector<CashSearchModel::Listed> CashSearchModel::fetchSorted(int limit) {
    std::vector<Listed> rows;
    Database db = Database::open(CashBook::kFile);
    while (rows.size() < size_t(limit) && taken_ < sorted_->size()) {
        const size_t end = std::min(sorted_->size(), taken_ + size_t(limit) - rows.size());
        Params ids;
        std::map<qint64, std::pair<QVariant, Listed>> found;
        for (size_t i = taken_; i < end; ++i) ids << (*sorted_)[i].rowid;
        db.forEach(QString("SELECT NULL AS sortkey, rowid, *, %1 AS selected FROM Cada WHERE "
                           "rowid IN (%2)")
                       .arg(kSelectedValues, QStringList(int(ids.size()), "?").join(", ")),
                   ids, [&](const Row& row) {
                       found.emplace(row.rowid(),
                                     std::make_pair(row.raw("selected"), listedOf(row)));
                       return true;
                   });
        // A row deleted since the selection is passed over, and so is a row whose rowid another
        // entry took after it was deleted: the row read is the one selected while it holds the
        // key selected or, without key, every value selected.
        for (size_t i = taken_; i < end; ++i) {
            const Selected& selected = (*sorted_)[i];
            const auto it = found.find(selected.rowid);
            if (it == found.end()) continue;
            const auto& [values, listed] = it->second;
            if (listed.ref.chave != selected.chave) continue;
            if (!selected.chave.isValid() && values.toByteArray() != selected.values) continue;
            rows.push_back(std::move(it->second.second));
        }
        taken_ = end;
    }
    return rows;
}

std::vector<CashSearchModel::Listed> CashSearchModel::fetch(int limit) {
    if (sorted_) return fetchSorted(limit);
    const QString key = keyOf(selection_.order);
    const bool byNumber = selection_.order == CashSelection::Order::Number;
    QStringList where;
    Params params;
    // Each fetch goes on after the last row listed (its key and rowid), so it costs the same at
    // the top of the list and deep in it.
    if (byNumber) {
        where << "CAST(codigo AS INTEGER) >= ?";
        params << (rows_.empty() ? firstNumber_ : rows_.back().key.toLongLong());
        if (!rows_.empty()) {
            where << "NOT (CAST(codigo AS INTEGER) = ? AND rowid <= ?)";
            params << rows_.back().key << rows_.back().ref.rowid;
        }
    } else if (!rows_.empty()) {
        // A range on the key, so that the walk starts in the index where the list stopped.
        where << QString("%1 >= ?").arg(key) << QString("NOT (%1 = ? AND rowid <= ?)").arg(key);
        params << rows_.back().key << rows_.back().key << rows_.back().ref.rowid;
    }
    if (selection_.from) {
        where << "A1 BETWEEN ? AND ?";
        params << ptbr::isoDate(*selection_.from) << ptbr::isoDate(selection_.to);
    }
    params << limit;
    // A long period (or the whole book) is read in the order of the key's index: most rows of the
    // index belong to it, so a page costs about its own rows.
    const QString sql =
        QString(
            "SELECT %1 AS sortkey, rowid, * FROM Cada INDEXED BY %2%3 ORDER BY %1, rowid "
            "LIMIT ?")
            .arg(key, indexOf(selection_.order),
                 where.isEmpty() ? QString() : " WHERE " + where.join(" AND "));
    std::vector<Listed> rows;
    Database db = Database::open(CashBook::kFile);
    db.forEach(sql, params, [&](const Row& row) {
        rows.push_back(listedOf(row));
        return true;
    });
    return rows;
}

int CashSearchModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int CashSearchModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(kCaptions.size());
}

QVariant CashSearchModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return kCaptions.value(section);
    return {};
}

Qt::ItemFlags CashSearchModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() != kNumber && index.column() != kOperator) f |= Qt::ItemIsEditable;
    return f;
}

QVariant CashSearchModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(rows_.size())) return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    const CashEntryRecord& e = rows_[size_t(index.row())].entry;
    switch (index.column()) {
        case kDate:
            return ptbr::formatDate(e.date);
        case kOperation:
            return e.operation;
        case kDocument:
            return e.document.value_or(QString());
        case kForm:
            return e.form.value_or(QString());
        case kAmount:
            return role == Qt::EditRole ? e.amount.format() : "R$ " + e.amount.format();
        case kHistory:
            return e.history.value_or(QString());
        case kNumber:
            return e.number;
        case kOperator:
            return e.operatorName.value_or(QString());
        case kPlan:
            return e.plan.value_or(QString());
    }
    return {};
}

bool CashSearchModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || index.row() >= int(rows_.size())) return false;
    if (pendingRow_ >= 0 && pendingRow_ != index.row()) {
        // Another row's edit goes first; when its row left the list, this index is stale.
        const int before = rowCount();
        commitPending();
        if (rowCount() != before) return false;
    }
    const QString text = value.toString();
    CashEntryRecord edited = rows_[size_t(index.row())].entry;
    switch (index.column()) {
        case kDate: {
            const QDate date = ptbr::parseDate(text.trimmed());
            if (!date.isValid()) {
                emit cellRefused("Data inválida.");
                return false;
            }
            edited.date = date;
            break;
        }
        case kOperation:
            edited.operation = CashBook::operationOf(text.trimmed());
            if (edited.operation.isEmpty()) {
                emit cellRefused("A operação é Débito ou Crédito.");
                return false;
            }
            break;
        case kDocument:
            edited.document = text;
            break;
        case kForm:
            edited.form = text;
            break;
        case kAmount: {
            const std::optional<Money> amount = Money::parseNonNegative(text);
            if (!amount) {
                emit cellRefused("Valor inválido.");
                return false;
            }
            edited.amount = CashBook::toCents(*amount);
            break;
        }
        case kHistory:
            edited.history = text;
            break;
        case kPlan:
            edited.plan = text;
            break;
        default:
            return false;
    }
    rows_[size_t(index.row())].entry = edited;
    pendingRow_ = index.row();
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), kPlan));
    return true;
}

CashSearchModel::WriteBack CashSearchModel::commitPending() {
    if (pendingRow_ < 0 || pendingRow_ >= int(rows_.size())) {
        pendingRow_ = -1;
        return WriteBack::Written;
    }
    const int row = pendingRow_;
    pendingRow_ = -1;
    Listed& listed = rows_[size_t(row)];
    const CashEntryRecord& e = listed.entry;
    const CashRowFilter sameRow = CashLedger::sameRow(listed.ref);
    std::optional<Row> stored;
    int changed = 0;
    try {
        Database db = Database::open(CashBook::kFile);
        Transaction tx(db);
        changed = CashLedger::correct(db, listed.ref, e);
        stored = db.first("SELECT NULL AS sortkey, rowid, * FROM Cada WHERE " + sameRow.sql,
                          sameRow.params);
        tx.commit();
    } catch (const std::exception&) {
        // The row shows what the book holds again.
        try {
            Database db = Database::open(CashBook::kFile);
            stored = db.first("SELECT NULL AS sortkey, rowid, * FROM Cada WHERE " + sameRow.sql,
                              sameRow.params);
        } catch (const std::exception&) {
        }
        if (stored) {
            const QVariant key = listed.key;
            listed = listedOf(*stored);
            listed.key = key;
        }
        emit dataChanged(index(row, 0), index(row, kPlan));
        emit writeBackRefused(WriteBack::Failed);
        return WriteBack::Failed;
    }
    if (!stored) {
        // Deleted by another station, perhaps with its number given to a new row: it leaves the
        // list.
        beginRemoveRows({}, row, row);
        rows_.erase(rows_.begin() + row);
        endRemoveRows();
        emit writeBackRefused(WriteBack::Refused);
        return WriteBack::Refused;
    }
    const QVariant key = listed.key;
    listed = listedOf(*stored);
    listed.key = key;
    emit dataChanged(index(row, 0), index(row, kPlan));
    if (changed > 0) return WriteBack::Written;
    emit writeBackRefused(WriteBack::Refused);
    return WriteBack::Refused;
}

bool CashSearchModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && !exhausted_;
}

void CashSearchModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || exhausted_) return;
    std::vector<Listed> more;
    try {
        more = fetch(kBatch);
    } catch (const std::exception&) {
        exhausted_ = true;
        return;
    }
    exhausted_ = int(more.size()) < kBatch;
    if (more.empty()) return;
    beginInsertRows({}, int(rows_.size()), int(rows_.size() + more.size()) - 1);
    for (Listed& l : more) rows_.push_back(std::move(l));
    endInsertRows();
}

}  // namespace zelvora
