#include "checkout/CheckoutPricing.h"

#include "data/Database.h"
#include "shell/CompanyRecord.h"

namespace zelvora {

namespace {

// A lookup in a file that may be missing: a file or table that cannot be read has no row.
template <typename F>
auto orNothing(F&& lookup) -> decltype(lookup()) {
    try {
        return lookup();
    } catch (const DbError&) {
        return {};
    }
}

QStringList column(const QString& file, const QString& sql, const QString& name) {
    QStringList out;
    try {
        Database db = Database::open(file);
        for (const Row& row : db.select(sql)) out << row.value(name);
    } catch (const DbError&) {
    }
    return out;
}

}  // namespace

std::optional<Money> CheckoutPricing::generalTablePrice(const QString& stay) {
    return orNothing([&]() -> std::optional<Money> {
        Database db = Database::open("t1.MDB");
        const auto row = db.first("SELECT a2 FROM a1 WHERE a1 = ?", {stay});
        if (!row) return std::nullopt;
        return Money::parseOrZero(row->value("a2"));
    });
}

std::optional<Money> CheckoutPricing::specialTablePrice(const QString& table, const QString& stay) {
    return orNothing([&]() -> std::optional<Money> {
        Database db = Database::open("t2.MDB");
        const auto row = db.first("SELECT a2 FROM a1 WHERE a3 = ? AND A1 = ?", {table, stay});
        if (!row) return std::nullopt;
        return Money::parseOrZero(row->value("a2"));
    });
}

std::optional<QString> CheckoutPricing::agreementTable(const QString& agreement) {
    return orNothing([&]() -> std::optional<QString> {
        Database db = Database::open("conveni.mdb");
        const auto row = db.first("SELECT X1 FROM CADA WHERE A1 = ?", {agreement});
        if (!row) return std::nullopt;
        return row->value("X1");
    });
}

Money CheckoutPricing::normalPrice(const QString& stay, const QString& days,
                                   const QString& dailyRate) {
    const Money daily = Money::parseOrZero(dailyRate);
    bool ok = false;
    qint64 dayCount = days.trimmed().toLongLong(&ok);
    if (!ok || dayCount < 0) dayCount = 0;
    const std::optional<Money> table = generalTablePrice(stay);
    Money price = daily * dayCount;
    if (table)
        price += *table;
    else if (dayCount == 0)
        price = daily;
    return price;
}

CheckoutPricing::TypePrice CheckoutPricing::priceFor(const QString& type, const QString& stay,
                                                     const QString& days,
                                                     const QString& dailyRate) {
    if (type == kNormal) return {normalPrice(stay, days, dailyRate), QString()};
    TypePrice result;
    const std::optional<QString> agreement = agreementTable(type);
    result.table = agreement && !agreement->isEmpty() ? *agreement : type;
    if (type == kMonthly) return result;
    if (const auto price = specialTablePrice(result.table, stay)) result.price = *price;
    return result;
}

QString CheckoutPricing::typeCode(const QString& type) {
    if (type == kNormal) return "N";
    if (type == kMonthly) return "M";
    return "C";
}

std::optional<Money> CheckoutPricing::manualPrice(const QString& typed) {
    const auto amount = Money::parse(typed);
    if (!amount || *amount < Money()) return std::nullopt;
    return amount;
}

QStringList CheckoutPricing::customerTypes() {
    QStringList types{kNormal};
    try {
        if (CompanyRecord::read().worksWithMonthlyCustomers()) types << kMonthly;
    } catch (const DbError&) {
    }
    types << column("conveni.mdb", "SELECT A1 FROM CADA ORDER BY A1", "A1");
    types << column("t2.MDB", "SELECT a3 FROM a1 GROUP BY a3 ORDER BY a3", "a3");
    return types;
}

QStringList CheckoutPricing::paymentForms() {
    return column("C7.Mdb", "SELECT A1 FROM A1 ORDER BY A1", "A1");
}

}  // namespace zelvora
