#pragma once

#include <QDate>
#include <QString>
#include <vector>

#include "core/Money.h"

namespace zelvora {

// The car-wash orders a leaving vehicle pays at checkout: the plate's orders dated the day of the
// exit that are open and not yet paid.
class CarWashAtCheckout {
  public:
    struct Order {
        qint64 rowid = 0;
        Money value;
        QString number;  // the order's number, as the operator knows it
    };
    // In the order the file holds them. Throws DbError when the file cannot be read (busy with
    // another station, missing): a wash must never leave unpaid because its order went unseen.
    static std::vector<Order> openOrders(const QString& plate, const QDate& day);
};

}  // namespace zelvora
