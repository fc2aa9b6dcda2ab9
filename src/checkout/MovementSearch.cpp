/*
 * Looks up ticket rows through TicketStore and serves them to a table view. A search by number or
 * plate replaces the list in one go, while the full list grows page by page, each page starting
 * below the number of the last row held. The flag more_ tells the view whether another page may
 * follow.
 */
#include "checkout/MovementSearch.h"

#include "checkout/DayMovement.h"
#include "data/Database.h"
#include "gate/TicketStore.h"
#include "shell/common/Routines.h"

namespace zelvora {

namespace MovementSearch {

std::vector<TicketRecord> byNumber(const QString& number) {
    return TicketStore::withNumber(number);
}

std::vector<TicketRecord> byPlate(const QString& plate) {
    return TicketStore::withPlate(plate);
}

std::vector<TicketRecord> page(std::optional<qint64> below, int limit) {
    return TicketStore::pageBelow(below, limit);
}

QString padNumber(const QString& typed) {
    bool ok = false;
    const qint64 n = typed.trimmed().toLongLong(&ok);
    // Text that is empty, negative, not a number or too big for 64 bits comes back untouched. " 42
    // " becomes "00042", and a number already longer than the width keeps all its digits.
    if (!ok || n < 0) return typed;
    return QString::number(n).rightJustified(TicketRecord::kNumberWidth, '0');
}

}  // namespace MovementSearch

namespace {
const QStringList kHeaders = {
    "Controle", "Placa",    "Tipo",     "Entrada", QString::fromUtf8("Saída"),
    "Valor",    "Detalhes", "Operador", "Data"};
}  // namespace

MovementListModel::MovementListModel(QObject* parent) : QAbstractTableModel(parent) {}

void MovementListModel::showRows(std::vector<TicketRecord> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    blankRow_ = false;
    // Must be cleared, or scrolling a search result would append rows of the full list to it.
    more_ = false;
    endResetModel();
}

void MovementListModel::showEverything() {
    // Read before the reset begins, so that an exception leaves the old rows in place and no reset
    // half done.
    std::vector<TicketRecord> first = MovementSearch::page(std::nullopt, kPage);
    beginResetModel();
    // A full page is taken to mean more: with exactly 200 rows stored, one further read finds
    // nothing and ends the paging.
    more_ = int(first.size()) == kPage;
    rows_ = std::move(first);
    blankRow_ = false;
    endResetModel();
}

int MovementListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return blankRow_ ? 1 : int(rows_.size());
}

int MovementListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(kHeaders.size());
}

QVariant MovementListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::BackgroundRole) {
        if (index.row() % 2 == 1) return kStripeColour;
        return {};
    }
    // The blank row has no record behind it, so indexing rows_ for it would run out of range.
    if (role != Qt::DisplayRole || blankRow_) return {};
    const TicketRecord& row = rows_[size_t(index.row())];
    if (index.column() == 8) return row.date;
    return DayMovement::cells(row).value(index.column());
}

QVariant MovementListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return kHeaders.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool MovementListModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && more_;
}

void MovementListModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || !more_ || rows_.empty()) return;
    std::vector<TicketRecord> next;
    try {
        next = MovementSearch::page(rows_.back().number.toLongLong(), kPage);
    } catch (const DbError&) {
        // Stops the view from asking again after a failed read; the rows already loaded stay.
        more_ = false;
        return;
    }
    more_ = int(next.size()) == kPage;
    if (next.empty()) return;
    // Qt wants the first and last new index, both inclusive: 200 rows held and 200 read give 200
    // to 399. An empty page has to return before this.
    beginInsertRows({}, int(rows_.size()), int(rows_.size() + next.size()) - 1);
    for (TicketRecord& row : next) rows_.push_back(std::move(row));
    endInsertRows();
}

}  // namespace zelvora
