#pragma once

#include <QString>
#include <optional>

#include "core/Money.h"

namespace zelvora {

// The company's fixed entry fee (the company record's fee, as the desk copies it at its load):
// charged at the entry when it is an amount above zero; empty text, zero, or text that is not an
// amount is no fee.
class EntryFee {
  public:
    static std::optional<Money> charged(const QString& stored);
    static bool applies(const QString& stored) { return charged(stored).has_value(); }
};

// What prices one stay.
struct StayQuery {
    // The length of stay as the price tables key it, "hh:mm" (the total hours when the stay
    // spans days).
    QString stay;
    // Calendar days from the entry date to the exit date (0 for a same-day stay).
    qint64 days = 0;
    // "NORMAL", "MENSALISTA" (a monthly customer's plate), an agreement, or a special table name.
    QString customerType = "NORMAL";
    // What the stay's ticket holds as paid at its entry: when it is an amount above zero, the
    // stay was paid there. Never the fee setting of the day of the exit.
    QString paidAtEntry;
    // The daily rate; read from the daily-rate file when not given.
    std::optional<Money> dailyRate;
};

struct StayPrice {
    Money price;
    QString table;         // the special table used ("" for "NORMAL" and a prepaid stay)
    bool prepaid = false;  // the fee taken at the entry is the whole price: nothing more to pay
};

// The one pricing of a stay, used by the gate desk's hand-over and by the checkout dialog:
// - a stay whose fee was taken at the entry costs that fee, whatever the type;
// - "MENSALISTA" costs nothing;
// - "NORMAL" costs the daily rate times the days plus the general table's price of the length;
//   a same-day length without a row in the table costs the daily rate;
// - an agreement costs the price of its special table (its own name when it names none), any
//   other type the price of the special table of that name; no row costs nothing.
// A stored price that is not an amount counts as no row, in every table. Files that cannot be
// read count as holding no row.
class StayPricing {
  public:
    static constexpr const char* kNormal = "NORMAL";
    static constexpr const char* kMonthly = "MENSALISTA";

    static StayPrice price(const StayQuery& query);

    // The general table's price of a length, nothing when there is no row (or it is not an
    // amount, or the file cannot be read).
    static std::optional<Money> tablePrice(const QString& stay);
    // The daily rate, nothing when the file has no rate that reads as an amount (or cannot be
    // read).
    static std::optional<Money> dailyRate();
};

}  // namespace zelvora
