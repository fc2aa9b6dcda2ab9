#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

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
};

// The price of a length of stay in the general table: the stored price text, or nothing when the
// table has no row for the key.
using TariffFn = std::function<std::optional<QString>(const QString& key)>;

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
    // The desk's price box for a key: the table price formatted "###,##0.00", "0" when the table
    // has no row for the key (an empty key included), empty text for an empty price.
    static QString priceText(const QString& key, const TariffFn& tariff);
};

}  // namespace zelvora
