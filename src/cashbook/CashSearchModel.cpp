#include "cashbook/CashSearchModel.h"

#include <limits>

#include "cashbook/CashBook.h"
#include "data/Database.h"
#include "shell/common/PtBr.h"

namespace zelvora {

namespace {

const QStringList kCaptions = {"Data",       "Operação", "Nr.Doc.",  "Tipo", "Valor",
                               "Descritivo", "Controle", "Operador", "Plano"};

// The sort key of each order, as SQL; text keys ignore letter case as every selection does.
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

QVariant optionalText(const std::optional<QString>& value) {
    return value ? QVariant(*value) : QVariant();
}

}  // namespace

CashSearchModel::CashSearchModel(QObject* parent) : QAbstractTableModel(parent) {}

void CashSearchModel::select(const CashSelection& selection) {
    commitPending();
    beginResetModel();
    rows_.clear();
    pendingRow_ = -1;
    selection_ = selection;
    exhausted_ = false;
    firstNumber_ = std::numeric_limits<qint64>::min();
    try {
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
    pendingRow_ = -1;
    exhausted_ = true;
    endResetModel();
}

std::vector<CashSearchModel::Listed> CashSearchModel::fetch(int limit) const {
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
            params << rows_.back().key << rows_.back().rowid;
        }
    } else if (!rows_.empty()) {
        where << QString("(%1 > ? OR (%1 = ? AND rowid > ?))").arg(key);
        params << rows_.back().key << rows_.back().key << rows_.back().rowid;
    }
    if (selection_.from) {
        where << "A1 BETWEEN ? AND ?";
        params << ptbr::isoDate(*selection_.from) << ptbr::isoDate(selection_.to);
    }
    params << limit;
    const QString sql =
        QString("SELECT %1 AS sortkey, rowid, * FROM Cada%2%3 ORDER BY %1, rowid LIMIT ?")
            .arg(key, byNumber ? " INDEXED BY Cada_numero" : "",
                 where.isEmpty() ? QString() : " WHERE " + where.join(" AND "));
    std::vector<Listed> rows;
    Database db = Database::open(CashBook::kFile);
    db.forEach(sql, params, [&](const Row& row) {
        rows.push_back(Listed{row.rowid(), row.raw("sortkey"), CashBook::fromRow(row)});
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
    const QString text = value.toString();
    CashEntryRecord edited = rows_[size_t(index.row())].entry;
    switch (index.column()) {
        case kDate: {
            const QDate date = ptbr::parseDate(text.trimmed());
            if (!date.isValid()) return false;
            edited.date = date;
            break;
        }
        case kOperation:
            if (text != CashBook::kDebit && text != CashBook::kCredit) return false;
            edited.operation = text;
            break;
        case kDocument:
            edited.document = text;
            break;
        case kForm:
            edited.form = text;
            break;
        case kAmount: {
            const std::optional<Money> amount = Money::parse(text);
            if (!amount || *amount < Money()) return false;
            edited.amount = *amount;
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
    if (pendingRow_ >= 0 && pendingRow_ != index.row()) commitPending();
    rows_[size_t(index.row())].entry = edited;
    pendingRow_ = index.row();
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), kPlan));
    return true;
}

bool CashSearchModel::commitPending() {
    if (pendingRow_ < 0 || pendingRow_ >= int(rows_.size())) {
        pendingRow_ = -1;
        return true;
    }
    const int row = pendingRow_;
    pendingRow_ = -1;
    Listed& listed = rows_[size_t(row)];
    const CashEntryRecord& e = listed.entry;
    try {
        Database db = Database::open(CashBook::kFile);
        Transaction tx(db);
        db.execute(
            "UPDATE Cada SET A1 = ?, A2 = ?, A3 = ?, A4 = ?, A5 = ?, A6 = ?, PLANO = ? "
            "WHERE rowid = ?",
            {ptbr::isoDate(e.date), e.operation, optionalText(e.document), optionalText(e.form),
             e.amount.toText(), optionalText(e.history), optionalText(e.plan), listed.rowid});
        tx.commit();
        return true;
    } catch (const std::exception&) {
        // The row shows what the book holds again.
        try {
            Database db = Database::open(CashBook::kFile);
            if (auto stored = db.first("SELECT * FROM Cada WHERE rowid = ?", {listed.rowid}))
                listed.entry = CashBook::fromRow(*stored);
        } catch (const std::exception&) {
        }
        emit dataChanged(index(row, 0), index(row, kPlan));
        return false;
    }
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
