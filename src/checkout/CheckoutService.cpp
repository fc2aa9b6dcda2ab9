#include "checkout/CheckoutService.h"

#include "catalogues/StayPricing.h"
#include "checkout/CheckoutPricing.h"
#include "data/Database.h"
#include "data/Numbering.h"
#include "shell/common/Money.h"
#include "shell/common/PtBr.h"

namespace zelvora {

namespace {

const char* kCredit = "Crédito";
const char* kCarWashPlan = "SERVIÇO";
const char* kClosedOrder = "FECHADA";
const char* kOpenOrder = "ABERTA";

void addCashRow(Database& db, const QVariantList& values) {
    Numbering::insertNext(db, "cx.Cada", "codigo", 7, [&](const QString& number) {
        QVariantList params{number};
        params += values;
        db.execute(
            "INSERT INTO cx.Cada (codigo, A1, A2, A3, A4, A5, A6, PLANO, NOME, X1) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            params);
    });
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
    const std::optional<Money> price =
        r.price.trimmed().isEmpty() ? std::optional<Money>(Money()) : Money::parse(r.price);
    if (!price || r.ticket.trimmed().isEmpty() || !r.today.isValid()) {
        out.message = kFailed;
        return out;
    }
    const bool feeTakenAtEntry = EntryFee::applies(r.entryFee);
    std::vector<CarWashAtCheckout::Order> carWashOrders;
    for (const CarWashAtCheckout::Order& order : r.carWashOrders)
        if (!order.value.isZero() && order.rowid > 0) carWashOrders.push_back(order);
    const bool postCarWash = !carWashOrders.empty();
    const QString typeCode = CheckoutPricing::typeCode(r.customerType);
    const QString storedPrice = price->toText();
    const QString isoToday = ptbr::isoDate(r.today);

    try {
        Database db = Database::open("CADA.mdb");
        db.attach("Caixa.Mdb", "cx");
        if (postCarWash) db.attach("servi.Mdb", "sv");
        Transaction tx(db);
        const int closed = db.execute(
            "UPDATE PEDIDO SET ope = ?, A1 = ?, A2 = ?, A10 = ?, A11 = ?, A7 = ?, A4 = ?, x1 = ?, "
            "D = ? "
            "WHERE Codigo = ? AND COALESCE(A4, '') = '' AND A11 IN ('0', '2')",
            {r.operatorName, r.storedPlate.trimmed().toUpper() + "*", r.entryTime,
             r.model.toUpper(), typeCode, storedPrice, r.exitTime, r.customerType,
             ptbr::formatDate(r.today), r.ticket});
        if (closed != 1) throw DbError(DbError::Kind::Other, "the ticket is not open");
        if (!feeTakenAtEntry)
            addCashRow(db, {isoToday, kCredit, r.ticket, r.paymentForm, storedPrice,
                            r.plate + "  " + r.model + " " + r.entryTime, r.customerType,
                            QString(""), r.operatorName});
        for (const CarWashAtCheckout::Order& order : carWashOrders) {
            const Money* carWash = &order.value;
            addCashRow(
                db, {isoToday, kCredit, r.ticket, r.entryTime + "-" + r.exitTime, carWash->toText(),
                     r.plate + "-" + r.model, kCarWashPlan, QString(""), QVariant()});
            const int marked = db.execute("UPDATE sv.servi SET R10 = ? WHERE rowid = ? AND R10 = ?",
                                          {kClosedOrder, order.rowid, kOpenOrder});
            if (marked != 1)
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
