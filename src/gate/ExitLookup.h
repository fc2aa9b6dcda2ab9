#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "catalogues/StayPricing.h"
#include "gate/TicketRecord.h"

namespace zelvora {

// What the exit lookup loaded, so that the checkout hand-over can refuse what is not an open stay.
enum class LoadedStay {
    None,        // nothing looked up yet, or the number matched no row
    Open,        // in the car park (exit time ""), hourly or monthly: may go to the checkout
    Closed,      // closed or under checkout: may be reprinted, not checked out again
    FeeReceipt,  // a monthly-fee receipt (type "5"): never a stay
};

LoadedStay classifyStay(const TicketRecord& ticket);

// The length of a stay as the desk works it out at the exit.
struct StayLength {
    QString entryMoment;  // dd1: the stay's date; across days also " hh:mm:ss" of the entry
    QString exitMoment;   // dd2: today; across days also " hh:mm:ss" of the exit
    QString length;       // tex: same day "hh:mm"; across days the seconds
    QString key;          // TTM: the general price table's key "hh:mm" (hours past 24 across days)
    bool acrossDays = false;
    // Calendar days from the stay's date to today; 0 for an entry dated after today.
    qint64 days = 0;
};

// A stay as the exit lookup prices it: its length and its one price as "NORMAL", with what its
// ticket says it paid at the entry.
struct ExitStay {
    std::optional<StayLength> length;  // nothing when a time or the date cannot be read
    StayPrice price;
    // The amount the ticket row holds as paid at the entry ("" when nothing was paid there).
    QString paidAtEntry;
};

class ExitLookup {
  public:
    // entryTime and exitTime "hh:mm", stayDate dd/mm/yyyy (or its eight digits). A same-day stay is
    // the difference of the two times (exit before entry gives the reversed difference); a stay
    // begun on another day runs from the entry moment to the exit moment today. Nothing when a
    // time or the date cannot be read.
    static std::optional<StayLength> stayLength(const QString& entryTime, const QString& exitTime,
                                                const QString& stayDate, const QDate& today);
    // "hh:mm" from minutes: hours at least two digits, more when needed ("26:05").
    static QString hoursAndMinutes(qint64 minutes);
    // The amount an open stay paid at its entry, read from its ticket row: the entry writes the
    // fee into the row's amount in the same commit as the fee's cash row. "" when none was paid.
    static QString paidAtEntry(const TicketRecord& ticket);
    // The one price of the stay of a ticket with the length worked out at its exit. The daily
    // rate is read from its file when not given.
    static ExitStay price(const TicketRecord& ticket, const std::optional<StayLength>& length,
                          const std::optional<Money>& dailyRate);
};

}  // namespace zelvora
