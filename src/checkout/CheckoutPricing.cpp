/*
 * Builds the choice lists the checkout offers and turns a chosen type into its stored letter. Each
 * lookup catches its own DbError, so one unreadable source shortens the list without losing the
 * entries from the others.
 */
#include "checkout/CheckoutPricing.h"

#include "data/Database.h"
#include "ledger/PaymentForms.h"
#include "shell/company/CompanyRecord.h"

namespace zelvora {

namespace {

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

QString CheckoutPricing::typeCode(const QString& type) {
    if (type == kNormal) return "N";
    if (type == kMonthly) return "M";
    // Agreements and special tables share this letter, so it cannot tell them apart; the
    // confirmation therefore stores the type text beside it.
    return "C";
}

std::optional<Money> CheckoutPricing::manualPrice(const QString& typed) {
    return Money::parseNonNegative(typed);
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
    try {
        return PaymentForms::names();
    } catch (const DbError&) {
        return {};
    }
}

}  // namespace zelvora
