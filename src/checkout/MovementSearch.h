#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <optional>
#include <vector>

#include "gate/TicketRecord.h"

namespace zelvora {

// The movement search over the ticket rows, newest number first (by numeric value).
namespace MovementSearch {
// The row whose number is exactly the text (letter case and blanks count). Throws DbError.
std::vector<TicketRecord> byNumber(const QString& number);
// The rows whose plate is exactly the text: a closed stay's plate ends in "*". Throws DbError.
std::vector<TicketRecord> byPlate(const QString& plate);
// A page of every row: the rows below the number given (all when none), at most limit rows.
std::vector<TicketRecord> page(std::optional<qint64> below, int limit);
// The number box's text once left: a number is padded to five digits, anything else stays.
QString padNumber(const QString& typed);
}  // namespace MovementSearch

// The search's result list: nine columns (the day list's eight and the date), striped rows.
// Before a search it shows one empty row; "every row" fetches pages as the list scrolls, so the
// first rows show at once whatever the history holds.
class MovementListModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    static constexpr int kPage = 200;

    explicit MovementListModel(QObject* parent = nullptr);

    void showRows(std::vector<TicketRecord> rows);
    void showEverything();  // throws DbError when the first page cannot be read
    const std::vector<TicketRecord>& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

  private:
    std::vector<TicketRecord> rows_;
    bool blankRow_ = true;
    bool more_ = false;
};

}  // namespace zelvora
