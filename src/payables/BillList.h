#pragma once

#include <QString>
#include <QStringList>

#include "payables/BillRecord.h"
#include "core/Money.h"

namespace zelvora::billlist {

// The seven cells of a bill in the bill lists: due date, document, amount ("###,###.00"),
// document type, supplier, control number, description.
QStringList cells(const BillRecord& bill);

}  // namespace zelvora::billlist
