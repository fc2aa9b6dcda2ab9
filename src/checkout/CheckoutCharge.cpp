/*
 * Puts a stay's price, the mark of a fee taken at entry and the sum of the car-wash orders into
 * one charge.
 */
#include "checkout/CheckoutCharge.h"

#include "catalogues/StayPricing.h"

namespace zelvora {

CheckoutCharge CheckoutCharge::of(const Money& stay, const QString& stayPaidAtEntry,
                                  const std::vector<CarWashAtCheckout::Order>& orders) {
    CheckoutCharge charge;
    // Kept in full even when paid at entry, as stayDue() leaves it out: stay 10,00 and wash 30,00
    // then give due() 30,00 and total() 40,00.
    charge.stay = stay;
    charge.paidAtEntry = EntryFee::applies(stayPaidAtEntry);
    for (const CarWashAtCheckout::Order& order : orders) charge.carWash += order.value;
    return charge;
}

}  // namespace zelvora
