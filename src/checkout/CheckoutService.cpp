/*
 * Closes a stay at the exit: the request is checked first, then the ticket and the car-wash orders
 * are read again inside a transaction and compared with what was shown, and only then are the
 * ticket row, cash rows and orders written. Changed and DbError both leave the transaction before
 * its commit and end as a message in the Outcome. The comparisons must stay ahead of the writes
 * and in the same transaction, because the amounts charged come from the request, not from the
 * orders read again.
 */
#include "checkout/CheckoutService.h"

#include "carwash/ServiceOrders.h"
#include "catalogues/StayPricing.h"
#include "checkout/CheckoutCharge.h"
#include "checkout/CheckoutPricing.h"
#include "core/Money.h"
#include "core/Plate.h"
#include "core/PtBr.h"
#include "data/Database.h"
#include "gate/TicketStore.h"
#include "ledger/CashBook.h"
#include "shell/common/Guard.h"

namespace zelvora {

namespace {

const char* kCarWashPlan = "SERVIÇO";

// Thrown inside the transaction when a record no longer holds what the dialog read: nothing is
// written, and the operator is told what changed.
struct Changed {
    QString message;
    // True when an order changed, false when the ticket did; confirm passes it on as
    // carWashChanged.
    bool carWash = false;
};

// Compares as dates so that two spellings of one day match. If only one side parses the result is
// false, and if neither does the trimmed texts decide.
bool sameDate(const QString& stored, const QString& shown) {
    const QDate a = ptbr::parseDate(stored);
    const QDate b = ptbr::parseDate(shown);
    if (a.isValid() || b.isValid()) return a == b;
    return stored.trimmed() == shown.trimmed();
}

// Whether the open ticket row is still the stay the dialog showed.
bool sameStay(const TicketRecord& row, const CheckoutConfirmation& r) {
    // Plates are compared in normalised form and entry fees as charged amounts, so a difference in
    // notation alone does not count as a change. The entry time must match character for
    // character.
    return Plate::normalise(row.plate) == Plate::normalise(r.storedPlate) &&
           row.entryTime == r.entryTime && sameDate(row.date, r.entryDate) &&
           EntryFee::charged(row.amount) == EntryFee::charged(r.paidAtEntry);
}

// One sentence on what became of a car-wash order since the dialog showed it.
QString describe(const ServiceOrders::ChargeChange& c) {
    using Kind = ServiceOrders::ChargeChange::Kind;
    const QString order = "A Ordem de Serviço " + c.number;
    const QString notCharged = " e não será cobrada nesta saída.";
    switch (c.kind) {
        // Value and Added leave the order to be charged at a different total, so their texts give
        // amounts; the other kinds take it out of this exit.
        case Kind::Value:
            return order + " mudou de R$ " + c.shown.format() + " para R$ " + c.now.format() +
                   " no lava-car; confira o total a pagar.";
        case Kind::Closed:
            return order + " passou para " + c.status + " no lava-car" + notCharged;
        case Kind::Paid:
            return order + " já foi paga no lava-car" + notCharged;
        case Kind::Gone:
            return order + " foi excluída no lava-car" + notCharged;
        case Kind::Moved:
            return order + " não é mais desta placa ou deste dia" + notCharged;
        case Kind::Added:
            return order + " de R$ " + c.now.format() +
                   " foi aberta para esta placa e será cobrada nesta saída; confira o total a "
                   "pagar.";
    }
    return kNotDoneMessage;
}

std::vector<ServiceOrders::Charge> asShown(const std::vector<CarWashAtCheckout::Order>& orders) {
    std::vector<ServiceOrders::Charge> shown;
    for (const CarWashAtCheckout::Order& order : orders)
        shown.push_back(ServiceOrders::Charge{order.rowid, order.value, order.number});
    return shown;
}

}  // namespace

CheckoutService::Outcome CheckoutService::confirm(const CheckoutConfirmation& r) {
    Outcome out;
    if (r.paymentForm.trimmed().isEmpty()) {
        out.message = kNoPaymentForm;
        out.focusField = "Combo3";
        return out;
    }
    if (r.storedPlate.trimmed().isEmpty()) {
        out.message = kNoPlate;
        return out;
    }
    // Blank text becomes a zero price, while text that does not parse leaves the optional empty
    // and is refused just below.
    const std::optional<Money> price =
        r.price.trimmed().isEmpty() ? std::optional<Money>(Money()) : Money::parse(r.price);
    if (!price || r.ticket.trimmed().isEmpty() || !r.today.isValid()) {
        out.message = kFailed;
        return out;
    }
    // A stay paid at its entry costs what it paid there: a price typed over it would be shown
    // and printed but never collected.
    if (const auto fee = EntryFee::charged(r.paidAtEntry); fee && *fee != *price) {
        // With a fee of 20,00 charged at the entry, a price of 25,00 stops here before a database
        // is opened, while 20,00 goes on.
        out.message = kPaidAtEntry;
        return out;
    }
    const QString typeCode = CheckoutPricing::typeCode(r.customerType);
    const CheckoutCharge charge = CheckoutCharge::of(*price, r.paidAtEntry, r.carWashOrders);
    QString storedPrice = price->toText();

    try {
        Database db = Database::open("CADA.mdb");
        db.attach("Caixa.Mdb", "cx");
        db.attach(ServiceOrders::kFile, "sv");
        // Both attachments come first so that this one transaction covers the ticket, cash and
        // car-wash files.
        Transaction tx(db);
        // The ticket is still the open stay the dialog showed.
        const auto open = TicketStore::openStay(db, r.ticket);
        if (!open)
            throw Changed{"O ticket " + r.ticket +
                          " não está mais em aberto: a saída já foi registrada ou o ticket foi "
                          "excluído em outra estação."};
        if (!sameStay(*open, r))
            throw Changed{"O ticket " + r.ticket +
                          " foi alterado em outra estação; volte (F5) e consulte o ticket de "
                          "novo."};
        // The car-wash orders to charge are still those shown, as shown.
        if (const auto change = ServiceOrders::changedSince(db, "sv", r.storedPlate, r.today,
                                                            asShown(r.carWashOrders)))
            throw Changed{describe(*change), true};

        // What the stay paid at its entry is a fact of its row, written with the fee's cash row.
        if (charge.paidAtEntry) storedPrice = open->amount;
        // The plate is written trimmed, in capitals and with an asterisk added: "abc1234" becomes
        // "ABC1234*".
        const StayClosing closing{r.ticket,
                                  r.operatorName,
                                  r.storedPlate.trimmed().toUpper() + "*",
                                  r.entryTime,
                                  r.model.toUpper(),
                                  typeCode,
                                  storedPrice,
                                  r.exitTime,
                                  r.customerType,
                                  ptbr::formatDate(r.today)};
        if (!TicketStore::closeStay(db, closing))
            throw DbError(DbError::Kind::Other, "the ticket is not open");
        // A fee paid at the entry already has its cash row, so a second one here would count it
        // twice.
        if (!charge.paidAtEntry) {
            CashBook::append(
                db,
                CashBook::entry({.kind = CashBook::kCredit,
                                 .document = r.ticket,
                                 .form = r.paymentForm,
                                 .amount = charge.stayDue(),
                                 .history = r.plate + "  " + r.model + " " + r.entryTime,
                                 .plan = r.customerType,
                                 .operatorName = r.operatorName,
                                 .date = r.today}),
                "cx");
        }
        for (const CarWashAtCheckout::Order& order : r.carWashOrders) {
            if (order.value.isZero()) continue;
            // The cash row comes first because markPaid needs the value append returns. The form
            // field holds the stay's times here, such as "08:10-09:45", not the payment form.
            const QString cashRow =
                CashBook::append(db,
                                 CashBook::entry({.kind = CashBook::kCredit,
                                                  .document = r.ticket,
                                                  .form = r.entryTime + "-" + r.exitTime,
                                                  .amount = order.value,
                                                  .history = r.plate + "-" + r.model,
                                                  .plan = QString(kCarWashPlan),
                                                  .date = r.today}),
                                 "cx");
            // A refusal on one order also abandons the ticket closing and the rows already added
            // for earlier orders.
            if (!ServiceOrders::markPaid(db, "sv", order.rowid, cashRow, true, true))
                throw DbError(DbError::Kind::Other, "the car-wash order is no longer open");
        }
        tx.commit();
    } catch (const Changed& changed) {
        out.message = changed.message;
        out.carWashChanged = changed.carWash;
        return out;
    } catch (const DbError& failure) {
        out.message = failureText(failure);
        return out;
    }
    out.done = true;
    // The two amounts can differ: a stay that paid 20,00 at its entry and has a 30,00 car-wash
    // order reports a price of 20,00 but 30,00 booked.
    out.price = storedPrice;
    out.booked = charge.due();
    return out;
}

}  // namespace zelvora
