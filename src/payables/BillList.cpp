#include "payables/BillList.h"

namespace zelvora::billlist {

QStringList cells(const BillRecord& bill) {
    return {bill.dueDate,      bill.document, shownAmount(bill.amount, AmountPattern::Grid),
            bill.documentType, bill.supplier, bill.code,
            bill.description};
}

QString plainDecimal(Money amount) {
    QString text = amount.toText();  // "1234,50"
    if (text.contains(',')) {
        while (text.endsWith('0')) text.chop(1);
        if (text.endsWith(',')) text.chop(1);
    }
    return text;
}

}  // namespace zelvora::billlist
