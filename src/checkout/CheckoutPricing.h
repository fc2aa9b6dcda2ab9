#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "shell/common/Money.h"

namespace zelvora {

// The price of one stay at checkout by customer type, and the lists the checkout offers.
// Every file is opened for the one lookup and closed again; a file or table that cannot be read
// counts as holding no row.
class CheckoutPricing {
  public:
    static constexpr const char* kNormal = "NORMAL";
    static constexpr const char* kMonthly = "MENSALISTA";
    static constexpr const char* kCash = "DINHEIRO";

    // The price for a customer type and the special table it was looked up in ("" for "NORMAL").
    struct TypePrice {
        Money price;
        QString table;
    };

    // "NORMAL": the daily rate times the calendar days plus the general-table price of the stay.
    // A same-day stay whose length has no row in the general table costs the daily rate, as the
    // gate's hand-over prices it.
    static Money normalPrice(const QString& stay, const QString& days, const QString& dailyRate);
    // Any type: "NORMAL" as above; "MENSALISTA" nothing; an agreement the price of its special
    // table (its own name when it names none); any other text the special table of that name.
    // No row for the stay gives zero.
    static TypePrice priceFor(const QString& type, const QString& stay, const QString& days,
                              const QString& dailyRate);

    // General price table (t1.MDB): the price of a length of stay "hh:mm", when it has a row.
    static std::optional<Money> generalTablePrice(const QString& stay);
    // Named special tables (t2.MDB): the price of a length of stay in one table.
    static std::optional<Money> specialTablePrice(const QString& table, const QString& stay);
    // The special table an agreement uses; nothing when the agreement is not registered.
    static std::optional<QString> agreementTable(const QString& agreement);

    // The type code of a closed stay: "N" normal, "M" monthly, "C" anything else.
    static QString typeCode(const QString& type);
    // A price typed by hand (F12): an amount, or nothing when the text is not one.
    static std::optional<Money> manualPrice(const QString& typed);

    // Customer types offered: "NORMAL", "MENSALISTA" when the company works with monthly
    // customers, every agreement and every named special table, each in name order.
    static QStringList customerTypes();
    // Payment forms in name order.
    static QStringList paymentForms();
};

}  // namespace zelvora
