#include "checkout/CarWashAtCheckout.h"

#include "carwash/ServiceOrders.h"
#include "data/DbError.h"

namespace zelvora {

std::vector<CarWashAtCheckout::Order> CarWashAtCheckout::openOrders(const QString& plate,
                                                                    const QDate& day) {
    std::vector<Order> orders;
    try {
        for (const ServiceOrders::Charge& charge : ServiceOrders::toChargeAtExit(plate, day))
            orders.push_back(Order{charge.rowid, charge.value});
    } catch (const DbError&) {
    }
    return orders;
}

}  // namespace zelvora
