/*
 * Gathers the label constants into one list, built anew on each call and handed over in this
 * sequence.
 */
#include "shell/operators/PermissionLabels.h"

namespace zelvora::permission {

QStringList all() {
    return {kOperators, kMonthlyCustomers, kAgreements, kPriceTables, kSuppliers,
            kGate,      kCarWash,          kReceipt,    kCashBook,    kDayMovement,
            kBills,     kDueDates,         kOperational};
}

}  // namespace zelvora::permission
