/*
 * Turns the charges ServiceOrders finds for a plate and day into checkout's own order records, in
 * the same sequence; no charges give an empty list.
 */
#include "checkout/CarWashAtCheckout.h"

#include "carwash/ServiceOrders.h"

namespace zelvora {

std::vector<CarWashAtCheckout::Order> CarWashAtCheckout::openOrders(const QString& plate,
                                                                    const QDate& day) {
    std::vector<Order> orders;
    for (const ServiceOrders::Charge& charge : ServiceOrders::toChargeAtExit(plate, day))
        orders.push_back(Order{charge.rowid, charge.value, charge.number});
    return orders;
}

}  // namespace zelvora
