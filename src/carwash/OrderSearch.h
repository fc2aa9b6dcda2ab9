#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "core/Money.h"

namespace zelvora {

class PrintWork;

// One row of the order search list, its cells as shown: number, model, plate, client, value
// ("###,##0.00") and status.
struct OrderListRow {
    QString number;
    QString model;
    QString plate;
    QString client;
    QString value;
    QString status;

    QStringList cells() const { return {number, model, plate, client, value, status}; }
};

// The stored orders of a period, newest first.
class OrderSearch {
  public:
    struct Result {
        std::vector<OrderListRow> rows;
        Money total;
    };
    // The orders dated from..to (both included), newest day first and, within a day, the highest
    // number first; with a client, only the orders whose client is exactly that text (letter
    // case counting). An order whose date is not a real day is never listed; a value that is not
    // an amount counts as zero.
    static Result search(const QDate& from, const QDate& to,
                         const std::optional<QString>& client = std::nullopt);

    // The data file whose layout the report's work table (TMP) takes; the program writes no
    // line to it.
    static constexpr const char* kReportLayoutFile = "TMP6.MDB";
    // Writes the rows given as the lines of a report's own work table, which it gives back: no
    // other report, of this station or another, sees or changes them.
    static std::shared_ptr<PrintWork> writeReportLines(const std::vector<OrderListRow>& rows);
};

}  // namespace zelvora
