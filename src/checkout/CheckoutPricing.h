#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "core/Money.h"

namespace zelvora {

// The checkout's customer types and payment forms, the type code of a closed stay and the manual
// price. The price of a stay by customer type is StayPricing's. Every file is opened for the one
// lookup and closed again; a file or table that cannot be read counts as holding no row.
class CheckoutPricing {
  public:
    static constexpr const char* kNormal = "NORMAL";
    static constexpr const char* kMonthly = "MENSALISTA";
    static constexpr const char* kCash = "DINHEIRO";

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
