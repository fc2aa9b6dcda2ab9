/*
 * Finds the ticket rows of a day, sorts and totals them, and turns a row into display cells.
 * list() passes the result of rowsOfDay() to summarise(), while a caller that needs only the rows
 * can use rowsOfDay() alone. No state is kept between calls, and purge() alone turns a DbError
 * into a return value.
 */
#include "checkout/DayMovement.h"

#include <algorithm>

#include "data/Database.h"
#include "gate/TicketStore.h"
#include "core/PtBr.h"

namespace zelvora::DayMovement {

QStringList dateForms(const QDate& day) {
    const QString full = ptbr::formatDate(day);
    QStringList forms{full};
    // The day stands first in the text, so cutting one character removes just its zero; from day
    // 10 on there is none to cut.
    if (day.day() < 10) forms << full.mid(1);
    return forms;
}

QDate readDate(const QString& stored) {
    const QString text = stored.trimmed();
    QDate date = QDate::fromString(text, "dd/MM/yyyy");
    if (!date.isValid()) date = QDate::fromString(text, "d/MM/yyyy");
    return date;
}

namespace {
qint64 numberOf(const TicketRecord& row) {
    // Text that is no number gives 0 and so sorts ahead of positive numbers.
    return row.number.toLongLong();
}
}  // namespace

std::vector<TicketRecord> rowsOfDay(const QDate& day, const QString& operatorName) {
    std::vector<TicketRecord> rows;
    if (!day.isValid()) return rows;
    for (TicketRecord& ticket : TicketStore::onDates(dateForms(day)))
        if (operatorName.isEmpty() || ticket.operatorName == operatorName)
            rows.push_back(std::move(ticket));
    // Compared as numbers, 9 comes before 10; as text it would not. Rows with equal numbers keep
    // the store's order.
    std::stable_sort(rows.begin(), rows.end(), [](const TicketRecord& a, const TicketRecord& b) {
        return numberOf(a) < numberOf(b);
    });
    return rows;
}

DayList summarise(std::vector<TicketRecord> rows) {
    DayList list;
    for (const TicketRecord& row : rows) {
        // A monthly row is also counted below as inside or gone, so monthly is no third part of
        // total().
        if (row.type == "M") ++list.counts.monthly;
        if (row.exitTime.isEmpty())
            ++list.counts.inCarPark;
        else
            ++list.counts.gone;
        if (const auto amount = Money::parse(row.amount)) list.total += *amount;
    }
    // Moved only after the loop, which still reads the rows.
    list.rows = std::move(rows);
    return list;
}

DayList list(const QDate& day, const QString& operatorName) {
    return summarise(rowsOfDay(day, operatorName));
}

QStringList cells(const TicketRecord& row) {
    return {row.number,       row.plate,       row.type,
            row.entryTime,    row.exitTime,    shownAmount(row.amount, AmountPattern::Grid),
            row.customerType, row.operatorName};
}

bool purge() {
    try {
        TicketStore::remove(std::nullopt);
        return true;
    } catch (const DbError&) {
        return false;
    }
}

}  // namespace zelvora::DayMovement
