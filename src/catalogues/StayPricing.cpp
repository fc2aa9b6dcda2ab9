/*
 * Works out what one stay costs by trying the cases in a fixed order: a fee paid at the entry, the
 * monthly type, the general table with the daily rate, and last a special table. The first case
 * that applies returns, so a prepaid stay never reaches the stores. Database errors are turned
 * into missing values on the way, and so end as a zero part of the price.
 */
#include "catalogues/StayPricing.h"

#include "catalogues/Agreements.h"
#include "catalogues/TariffLookup.h"
#include "data/DbError.h"

namespace zelvora {

namespace {

// The caller names T because it cannot be deduced from the arguments. The callable may return a T
// or an optional of it, as both convert to the result. Exceptions other than DbError pass through.
template <typename T, typename F>
std::optional<T> unlessUnreadable(F&& read) {
    try {
        return read();
    } catch (const DbError&) {
        return std::nullopt;
    }
}

}  // namespace

std::optional<Money> EntryFee::charged(const QString& stored) {
    const auto fee = Money::parse(stored);
    if (!fee || *fee <= Money()) return std::nullopt;
    return fee;
}

std::optional<Money> StayPricing::tablePrice(const QString& stay) {
    if (stay.isEmpty()) return std::nullopt;
    return unlessUnreadable<Money>([&] { return TariffLookup::normalPrice(stay); });
}

std::optional<Money> StayPricing::dailyRate() {
    return unlessUnreadable<Money>([] { return Money::parse(DailyRate::readText()); });
}

StayPrice StayPricing::price(const StayQuery& q) {
    StayPrice result;
    if (const auto fee = EntryFee::charged(q.paidAtEntry)) {
        result.price = *fee;
        result.prepaid = true;
        return result;
    }
    if (q.customerType == kMonthly) {
        result.table = kMonthly;
        return result;
    }
    if (q.customerType == kNormal) {
        // A rate given in the query wins, even when it is zero, and spares reading the file.
        const Money daily = q.dailyRate ? *q.dailyRate : dailyRate().value_or(Money());
        // An exit date before the entry date counts as the same day, so the price cannot turn
        // negative.
        const qint64 days = std::max<qint64>(0, q.days);
        const std::optional<Money> table = tablePrice(q.stay);
        // With a daily rate of 30,00 and a table price of 5,00, two days cost 65,00, or 60,00 when
        // the length has no row. On the same day the costs are 5,00 with a row and 30,00 without
        // one.
        result.price = daily * days;
        if (table)
            result.price += *table;
        else if (days == 0)
            result.price = daily;
        return result;
    }
    // When the agreements cannot be read, the type is itself taken as the table name.
    result.table = unlessUnreadable<QString>([&] {
                       return Agreements::priceTableFor(q.customerType);
                   }).value_or(q.customerType);
    if (result.table.isEmpty()) result.table = q.customerType;
    const auto special = unlessUnreadable<Money>(
        [&] { return TariffLookup::findSpecialPrice(result.table, q.stay); });
    result.price = special.value_or(Money());
    return result;
}

}  // namespace zelvora
