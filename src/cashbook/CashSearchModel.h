#pragma once

#include <QAbstractTableModel>
#include <QDate>
#include <QVariant>
#include <optional>
#include <vector>

#include "ledger/CashEntryRecord.h"
#include "ledger/CashLedger.h"
#include "data/Database.h"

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
// number and the operator; an edited row is written back when commitPending() runs (the view moved
// to another row, the window closes, a new selection replaces the list), and only while the stored
// row still holds every value the list read: another station's correction, deletion or a new row
// that took the place of a deleted one is never overwritten.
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
    // A sorted period of at most so many rows is sorted once, when it is selected; a longer one is
    // read in the order of the sort column's index.
    static constexpr int kSortedAtOnce = 20000;
    static constexpr const char* kChangedElsewhere =
        "Lançamento alterado ou excluído em outra estação. A alteração não foi gravada.";

    enum class WriteBack {
        Written,  // nothing pending, or the row now holds the edit
        Refused,  // the stored row is no longer what the list read: the row shows it now, or
                  // leaves the list when it is gone
        Failed    // the file could not be written: the row shows what the book holds
    };

    explicit CashSearchModel(QObject* parent = nullptr);

    // The indexes the sorted lists read from, one statement each (CREATE INDEX IF NOT EXISTS on
    // Cada of Caixa.Mdb): a new installation ships them, the start-up upgrade builds them on a
    // book of the earlier layout. The list itself never builds anything.
    static QStringList sortIndexes();

    // Replaces the list (pending edits are written first). Throws DbError when the file cannot
    // be read; the list is then empty.
    void select(const CashSelection& selection);
    WriteBack commitPending();
    bool hasPending() const { return pendingRow_ >= 0; }
    // Forgets the rows and any pending edit (after the book was emptied).
    void clear();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Refuses a cell that would break the book, with cellRefused: a date that is not real, an
    // operation other than "Débito" or "Crédito" (letter case ignored; stored as the word), an
    // amount that does not read as a non-negative amount (kept rounded to cents).
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    const CashEntryRecord& record(int row) const { return rows_[size_t(row)].entry; }

  signals:
    void cellRefused(const QString& message);
    // A write-back that did not store the edit (commitPending says the same).
    void writeBackRefused(CashSearchModel::WriteBack result);

  private:
    struct Listed {
        CashRowRef ref;  // the stored row as read, compared on write-back
        QVariant key;    // the value of the sort key, for the next fetch
        CashEntryRecord entry;
    };
    static Listed listedOf(const Row& row);
    std::vector<Listed> fetch(int limit);
    std::vector<Listed> fetchSorted(int limit);

    CashSelection selection_;
    std::vector<Listed> rows_;
    // A row of a short sorted period as it was selected: it is read back by its rowid, which a
    // new entry can take once the row is deleted, so only while it is still that row.
    struct Selected {
        qint64 rowid = 0;
        QVariant chave;     // its key; NULL on a row written before keys were given
        QByteArray values;  // of a row without key: its stored values as selected, in one text
    };
    // A short sorted period: the rows selected, in order, read once; the next fetch starts at
    // taken_.
    std::optional<std::vector<Selected>> sorted_;
    size_t taken_ = 0;
    bool exhausted_ = true;
    int pendingRow_ = -1;
    // The lowest number of the period: the scan by number starts there.
    qint64 firstNumber_ = 0;
};

}  // namespace zelvora
