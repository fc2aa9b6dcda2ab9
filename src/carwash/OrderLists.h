#pragma once

#include <QStringList>

namespace zelvora {

// The lists the order window offers, read when it opens.
namespace OrderLists {
// The monthly customers' names, in name order.
QStringList clientNames();
// The vehicle models, in name order.
QStringList modelNames();
}  // namespace OrderLists

}  // namespace zelvora
