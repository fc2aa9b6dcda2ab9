/*
 * Turns one bill into grid text; the search window reads the control number back from index 5.
 */
#include "payables/BillList.h"

namespace zelvora::billlist {

QStringList cells(const BillRecord& bill) {
    return {bill.dueDate,      bill.document, shownAmount(bill.amount, AmountPattern::Grid),
            bill.documentType, bill.supplier, bill.code,
            bill.description};
}

}  // namespace zelvora::billlist
