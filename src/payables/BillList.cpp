#include "payables/BillList.h"

namespace zelvora::billlist {

QStringList cells(const BillRecord& bill) {
    const auto amount = Money::parse(bill.amount);
    return {bill.dueDate,      bill.document, amount ? amount->formatGrid() : bill.amount,
            bill.documentType, bill.supplier, bill.code,
            bill.description};
}

}  // namespace zelvora::billlist
