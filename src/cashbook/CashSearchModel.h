#pragma once

#include <QAbstractTableModel>
#include <QDate>
#include <QVariant>
#include <optional>
#include <vector>

#include "cashbook/CashEntryRecord.h"

namespace zelvora {

// What the search window lists: the whole book, or a period, ordered by one column.
struct CashSelection {
    enum class Order { Number, Operation, Document, Amount, Form, Plan, History };
    std::optional<QDate> from;  // no period: the whole book
    QDate to;
    Order order = Order::Number;
};

// The search window's list: a model over a selection of the cash book that fetches rows as the
// view scrolls, each fetch opening the file for itself. Cells can be edited in place, except the
// number and the operator; an edited row is written back by its rowid when commitPending() runs
// (the view moved to another row, the window closes, a new selection replaces the list).
class CashSearchModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column {
        kDate,
        kOperation,
        kDocument,
        kForm,
        kAmount,
        kHistory,
        kNumber,
        kOperator,
        kPlan
    };
    static constexpr int kBatch = 100;

    explicit CashSearchModel(QObject* parent = nullptr);

    // Replaces the list (pending edits are written first). Throws DbError when the file cannot
    // be read; the list is then empty.
    void select(const CashSelection& selection);
    // Writes the edited row back; false (and the row read again) when it cannot be written.
    bool commitPending();
    bool hasPending() const { return pendingRow_ >= 0; }
    // Forgets the rows and any pending edit (after the book was emptied).
    void clear();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Refuses a cell that would break the book: a date that is not real, an operation other than
    // "Débito" or "Crédito", an amount that does not read as a non-negative amount.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    const CashEntryRecord& record(int row) const { return rows_[size_t(row)].entry; }

  private:
    struct Listed {
        qint64 rowid = 0;
        QVariant key;  // the value of the sort key, for the next fetch
        CashEntryRecord entry;
    };
    std::vector<Listed> fetch(int limit) const;

    CashSelection selection_;
    std::vector<Listed> rows_;
    bool exhausted_ = true;
    int pendingRow_ = -1;
    // The lowest number of the period: the scan by number starts there.
    qint64 firstNumber_ = 0;
};

}  // namespace zelvora
