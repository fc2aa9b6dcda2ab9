#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "carwash/ServiceOrderRecord.h"
#include "data/Database.h"
#include "data/RecordRead.h"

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

    // A posting made: the cash row and the order as stored with its payment, for the window's
    // next write.
    struct Posted {
        QString cashRow;
        RecordRead read;
    };
    // The posting a "FECHADA" save offers: a "Crédito" of the order's value under its number,
    // kind "O.S.", plan "Receita O.S.". shown: the order's read the save gave; when another
    // station changed, paid or deleted the order since, nothing is written and ChangedElsewhere
    // says so. Nothing either when the order had been paid already.
    static std::optional<Posted> postClosedOrder(const ServiceOrderRecord& order,
                                                 const RecordRead& shown, const QDate& today);

    // The exit slip's posting: a "Crédito" of the order's value, kind the employee, history client
    // and model, plan "O.S.".
    struct SlipPosting {
        bool posted = false;  // false: the order had been paid (nothing written)
        QString cashRow;      // the row posted
        RecordRead read;      // a stored order as it now is, paid
    };
    // stored: whether the screen shows the stored order of that number; it is then marked paid
    // in the same commit, and an "ABERTA" one becomes "FECHADA" so the checkout no longer charges
    // it. An order not stored yet is posted alone; its save keeps the row (ServiceOrders::save).
    // shown: the stored order's read; when another station changed or deleted it since, nothing
    // is written and ChangedElsewhere says so.
    static SlipPosting postExitSlip(const ServiceOrderRecord& order, bool stored,
                                    const QDate& today, const RecordRead& shown = {});
};

}  // namespace zelvora
