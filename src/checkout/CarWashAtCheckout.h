#pragma once

#include <QDate>
#include <QString>
#include <vector>

#include "shell/common/Money.h"

namespace zelvora {

// The car-wash orders a leaving vehicle pays at checkout: the plate's orders dated the day of the
// exit whose status is exactly "ABERTA".
class CarWashAtCheckout {
  public:
    struct Order {
        qint64 rowid = 0;
        Money value;
    };
    // In the order the file holds them; a missing file or table gives none.
    static std::vector<Order> openOrders(const QString& plate, const QDate& day);
};

}  // namespace zelvora
