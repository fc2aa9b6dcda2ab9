#include "checkout/CheckoutService.h"

#include "carwash/ServiceOrders.h"
#include "ledger/CashBook.h"
#include "catalogues/StayPricing.h"
#include "checkout/CheckoutPricing.h"
#include "data/Database.h"
#include "core/Money.h"
#include "core/PtBr.h"

namespace zelvora {

namespace {

const char* kCarWashPlan = "SERVIÇO";

CashEntryRecord creditRow(const QDate& date, const QString& document, const QString& form,
                          Money amount, const QString& history, const QString& plan) {
    CashEntryRecord row;
    row.date = date;
    row.operation = CashBook::kCredit;
    row.document = document;
    row.form = form;
    row.amount = amount;
    row.history = history;
    row.plan = plan;
    row.companyName = QString("");
    return row;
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
        const auto open = db.first(
            "SELECT A7 FROM PEDIDO WHERE Codigo = ? AND COALESCE(A4, '') = '' AND A11 IN ('0', "
            "'2')",
            {r.ticket});
        if (!open) throw DbError(DbError::Kind::Other, "the ticket is not open");
        const QString paidAtEntry = open->value("A7");
        const bool feeTakenAtEntry = EntryFee::applies(paidAtEntry);
        if (feeTakenAtEntry) storedPrice = paidAtEntry;
        const int closed = db.execute(
            "UPDATE PEDIDO SET ope = ?, A1 = ?, A2 = ?, A10 = ?, A11 = ?, A7 = ?, A4 = ?, x1 = ?, "
            "D = ? "
            "WHERE Codigo = ? AND COALESCE(A4, '') = '' AND A11 IN ('0', '2')",
            {r.operatorName, r.storedPlate.trimmed().toUpper() + "*", r.entryTime,
             r.model.toUpper(), typeCode, storedPrice, r.exitTime, r.customerType,
             ptbr::formatDate(r.today), r.ticket});
        if (closed != 1) throw DbError(DbError::Kind::Other, "the ticket is not open");
        if (!feeTakenAtEntry) {
            CashEntryRecord fee =
                creditRow(r.today, r.ticket, r.paymentForm, *price,
                          r.plate + "  " + r.model + " " + r.entryTime, r.customerType);
            fee.operatorName = r.operatorName;
            CashBook::append(db, fee, "cx");
        }
        for (const CarWashAtCheckout::Order& order : carWashOrders) {
            const QString cashRow =
                CashBook::append(db,
                                 creditRow(r.today, r.ticket, r.entryTime + "-" + r.exitTime,
                                           order.value, r.plate + "-" + r.model, kCarWashPlan),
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
