#include "gate/ExitLookup.h"

#include <cstdlib>

#include "core/Money.h"
#include "core/PtBr.h"

namespace zelvora {

LoadedStay classifyStay(const TicketRecord& ticket) {
    if (ticket.isFeeReceipt()) return LoadedStay::FeeReceipt;
    if (ticket.isOpenStay()) return LoadedStay::Open;
    return LoadedStay::Closed;
}

QString ExitLookup::hoursAndMinutes(qint64 minutes) {
    return QString("%1:%2")
        .arg(minutes / 60, 2, 10, QChar('0'))
        .arg(minutes % 60, 2, 10, QChar('0'));
}

std::optional<StayLength> ExitLookup::stayLength(const QString& entryTime, const QString& exitTime,
                                                 const QString& stayDate, const QDate& today) {
    const QTime entry = ptbr::parseTime(entryTime);
    const QTime exit = ptbr::parseTime(exitTime);
    const QDate date = ptbr::parseDate(stayDate);
    if (!entry.isValid() || !exit.isValid() || !date.isValid()) return std::nullopt;

    StayLength stay;
    stay.days = std::max<qint64>(0, date.daysTo(today));
    if (date == today) {
        const qint64 minutes = std::llabs(entry.secsTo(exit)) / 60;
        stay.entryMoment = ptbr::formatDate(date);
        stay.exitMoment = ptbr::formatDate(today);
        stay.length = hoursAndMinutes(minutes);
        stay.key = stay.length;
        return stay;
    }
    // Across one or more midnights: from the entry moment to the exit moment. An entry dated after
    // today (a clock set wrong) is measured the same way, as a length without sign.
    // Counted in whole days and times of day, so no time-zone change alters the length.
    const qint64 seconds = std::llabs(date.daysTo(today) * 86400 + entry.secsTo(exit));
    stay.acrossDays = true;
    stay.entryMoment = ptbr::formatDate(date) + " " + entry.toString("HH:mm:ss");
    stay.exitMoment = ptbr::formatDate(today) + " " + exit.toString("HH:mm:ss");
    stay.length = QString::number(seconds);
    stay.key = hoursAndMinutes(seconds / 60);
    return stay;
}

QString ExitLookup::paidAtEntry(const TicketRecord& ticket) {
    if (!ticket.isOpenStay()) return QString("");
    return EntryFee::charged(ticket.amount) ? ticket.amount : QString("");
}

ExitStay ExitLookup::price(const TicketRecord& ticket, const std::optional<StayLength>& length,
                           const std::optional<Money>& dailyRate) {
    ExitStay exit;
    exit.length = length;
    exit.paidAtEntry = paidAtEntry(ticket);
    StayQuery query;
    query.stay = exit.length ? exit.length->key : QString();
    query.days = exit.length ? exit.length->days : 0;
    query.customerType = StayPricing::kNormal;
    query.paidAtEntry = exit.paidAtEntry;
    query.dailyRate = dailyRate;
    exit.price = StayPricing::price(query);
    return exit;
}

}  // namespace zelvora
