#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include "monthly/MonthlyCustomer.h"

namespace zelvora {

// One row of the due-date list, as its four cells show it.
struct DueDateRow {
    QString name;
    QString plate;   // XXX-9999 on a customer row, empty on an installment row
    QString day;     // the due day "05" of a customer, or the due date dd/mm/yyyy of an installment
    QString amount;  // "###,##0.00"; a stored text that is not an amount as stored
    bool operator==(const DueDateRow&) const = default;
};

// Which monthly customers are due, and which installments are open. Every call opens the files it
// needs and closes them before it returns; a file that cannot be read throws DbError.
class DueDateList {
  public:
    static constexpr const char* kOpenStatus = FeeInstallmentRecord::kOpen;

    // Every customer, active or not, in name order.
    static QList<DueDateRow> allCustomers();
    // The customers whose due day is this day of the month ("05"), in name order. An empty due
    // day never matches, and a due day 31 matches only on a 31st.
    static QList<DueDateRow> dueOn(const QDate& day);
    // Today's group first, then the three days before, each group in name order.
    static QList<DueDateRow> dueInLastFourDays(const QDate& today);
    // The open installments due from..to (both included), in the order of name, due date and
    // amount; identical installments (same name, date and amount) show once.
    static QList<DueDateRow> openInstallments(const QDate& from, const QDate& to);
};

}  // namespace zelvora
