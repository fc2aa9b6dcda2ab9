#include "checkout/CheckoutService.h"

#include "carwash/ServiceOrders.h"
#include "ledger/CashBook.h"
#include "catalogues/StayPricing.h"
#include "checkout/CheckoutPricing.h"
#include "data/Database.h"
#include "gate/TicketStore.h"
#include "core/Money.h"
#include "core/PtBr.h"

namespace zelvora {

namespace {

const char* kCarWashPlan = "SERVIÇO";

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
    const std::optional<Money> price =
        r.price.trimmed().isEmpty() ? std::optional<Money>(Money()) : Money::parse(r.price);
    if (!price || r.ticket.trimmed().isEmpty() || !r.today.isValid()) {
        out.message = kFailed;
        return out;
    }
    std::vector<CarWashAtCheckout::Order> carWashOrders;
    for (const CarWashAtCheckout::Order& order : r.carWashOrders)
        if (!order.value.isZero() && order.rowid > 0) carWashOrders.push_back(order);
    const bool postCarWash = !carWashOrders.empty();
    const QString typeCode = CheckoutPricing::typeCode(r.customerType);
    QString storedPrice = price->toText();

    try {
        Database db = Database::open("CADA.mdb");
        db.attach("Caixa.Mdb", "cx");
        if (postCarWash) db.attach(ServiceOrders::kFile, "sv");
        Transaction tx(db);
        // What the stay paid at its entry is a fact of its row, written with the fee's cash row.
        const auto paidAtEntry = TicketStore::openStayAmount(db, r.ticket);
        if (!paidAtEntry) throw DbError(DbError::Kind::Other, "the ticket is not open");
        const bool feeTakenAtEntry = EntryFee::applies(*paidAtEntry);
        if (feeTakenAtEntry) storedPrice = *paidAtEntry;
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
        if (!feeTakenAtEntry) {
            CashBook::append(
                db,
                CashBook::entry({.kind = CashBook::kCredit,
                                 .document = r.ticket,
                                 .form = r.paymentForm,
                                 .amount = *price,
                                 .history = r.plate + "  " + r.model + " " + r.entryTime,
                                 .plan = r.customerType,
                                 .operatorName = r.operatorName,
                                 .date = r.today}),
                "cx");
        }
        for (const CarWashAtCheckout::Order& order : carWashOrders) {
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
            if (!ServiceOrders::markPaid(db, "sv", order.rowid, cashRow, true, true))
                throw DbError(DbError::Kind::Other, "the car-wash order is no longer open");
        }
        tx.commit();
    } catch (const DbError&) {
        out.message = kFailed;
        return out;
    }
    out.done = true;
    out.price = storedPrice;
    return out;
}

}  // namespace zelvora
