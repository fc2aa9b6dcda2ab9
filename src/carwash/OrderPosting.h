#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "carwash/ServiceOrderRecord.h"
#include "data/Database.h"

namespace zelvora {

// The one cash-book credit of a car-wash order. Each posting stores its row and the order's
// payment (ServiceOrders) in one commit, so an order is either paid with its row or still to be
// paid; whether it has been paid is read from the order, never from the cash book.
class OrderPosting {
  public:
    static constexpr const char* kSlipPlan = "O.S.";
    static constexpr const char* kClosingPlan = "Receita O.S.";

    // The car-wash orders (servi.Mdb, schema "sv") with the cash book as the main file. A
    // transaction over both locks the cash book first, as the checkout does, so the desk and the
    // gate writing at the same moment never wait on each other.
    static Database openWithCashBook();

    // The posting a "FECHADA" save offers: a "Crédito" of the order's value under its number,
    // kind "O.S.", plan "Receita O.S.". Gives the cash row's number; nothing when the stored order
    // has been paid meanwhile or is no longer stored (nothing is written).
    static std::optional<QString> postClosedOrder(const ServiceOrderRecord& order,
                                                  const QDate& today);

    // The exit slip's posting: a "Crédito" of the order's value, kind the employee, history client
    // and model, plan "O.S.".
    struct SlipPosting {
        bool posted = false;  // false: the order had been paid (nothing written)
        QString cashRow;      // the row posted
    };
    // stored: whether the screen shows the stored order of that number; it is then marked paid
    // in the same commit, and an "ABERTA" one becomes "FECHADA" so the checkout no longer charges
    // it. An order not stored yet is posted alone; its save keeps the row (ServiceOrders::save).
    static SlipPosting postExitSlip(const ServiceOrderRecord& order, bool stored,
                                    const QDate& today);
};

}  // namespace zelvora
