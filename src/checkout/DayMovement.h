#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "gate/TicketRecord.h"
#include "core/Money.h"

namespace zelvora {

// The counts of the day list: in the car park (no exit time), gone (an exit time), all of them,
// and the closed monthly stays (type "M").
struct DayCounts {
    int inCarPark = 0;
    int gone = 0;
    int monthly = 0;
    int total() const { return inCarPark + gone; }
};

// The ticket rows of one day with their counts and total.
struct DayList {
    std::vector<TicketRecord> rows;
    DayCounts counts;
    Money total;  // the sum of the amounts that read as amounts

    // The total as the window's label shows it: "0" when no row was listed, else "###,##0.00".
    QString totalText() const { return rows.empty() ? QString("0") : total.format(); }
};

// The day movement over the ticket rows (PEDIDO of CADA.mdb): which rows a day holds, the
// cells they show, and the purge of every row.
namespace DayMovement {

// The date texts a row of that day may carry in D: "05/03/2026" and, as fee receipts write it,
// "5/03/2026". Both are looked up through the date index.
QStringList dateForms(const QDate& day);
// D read as a date (dd/mm/yyyy or d/mm/yyyy); invalid when it is no date.
QDate readDate(const QString& stored);

// The rows of a day in ticket-number order; with an operator, only the rows whose operator is
// exactly that text (letter case and blanks count). Throws DbError.
std::vector<TicketRecord> rowsOfDay(const QDate& day, const QString& operatorName = {});
// The same rows with their counts and total.
DayList list(const QDate& day, const QString& operatorName = {});
// Counts and total of rows already read.
DayList summarise(std::vector<TicketRecord> rows);

// The eight cells of a row in the lists: number, plate, type, entry, exit, amount
// ("###,###.00"; a stored text that is no amount shows as stored), customer type, operator.
QStringList cells(const TicketRecord& row);

// Deletes every ticket row in one transaction. False when the file could not be changed (then
// nothing is deleted).
bool purge();

}  // namespace DayMovement

}  // namespace zelvora
