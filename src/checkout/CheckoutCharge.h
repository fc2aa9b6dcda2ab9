#pragma once

#include <QString>
#include <vector>

#include "checkout/CarWashAtCheckout.h"
#include "core/Money.h"

namespace zelvora {

// What the operator collects at the exit of one stay: the stay's own price, unless its fee was
// taken at the entry, plus every car-wash order paid with it. The checkout dialog shows this
// figure and the change from it, both exit receipts print it, and the confirmation books exactly
// it: one fee row for the stay's part, one car-wash row per order.
struct CheckoutCharge {
    Money stay;                // the stay's own price (what the ticket keeps)
    bool paidAtEntry = false;  // its fee was taken at the entry: nothing more for the stay now
    Money carWash;             // the car-wash orders paid with the stay, added up

    // stayPaidAtEntry is what the ticket holds as paid at its entry ("" when nothing).
    static CheckoutCharge of(const Money& stay, const QString& stayPaidAtEntry,
                             const std::vector<CarWashAtCheckout::Order>& orders);

    // The part of the stay collected now.
    Money stayDue() const { return paidAtEntry ? Money() : stay; }
    // Everything collected now.
    Money due() const { return stayDue() + carWash; }
    // Everything the customer pays for this exit, what the stay paid at its entry included: the
    // amount of a receipt made out for it.
    Money total() const { return stay + carWash; }
    // The change for an amount paid (negative when less is paid).
    Money change(const Money& paid) const { return paid - due(); }
};

}  // namespace zelvora
