#pragma once

#include <QList>
#include <QString>
#include <variant>

#include "monthly/MonthlyCustomer.h"

namespace zelvora {

// The fee schedule builder of the register: a run of monthly installments on one due day.
namespace FeeSchedule {

inline constexpr int kMaxInstallments = 12;

// What the operator typed in the schedule boxes.
struct Request {
    QString customerName;
    QString amount;    // the installment amount box
    QString firstDue;  // the first due date box ("dd/mm/yyyy", or its digits)
    QString count;     // the number of installments
};

// The checks made before the operator is asked to confirm: the message of the first box that is
// empty or cannot be read, or "" when the request may be confirmed.
QString refusalBeforeQuestion(const Request& request);
// The checks made after the confirmation: more than twelve installments, or day 31.
QString refusalAfterQuestion(const Request& request);

// The installments of a request that passed both checks: the same day every month (the month's
// last day when it lacks that day), the month and year rolling over, every row "Em aberto" with
// the amount as "###,##0.00". A count of 0 gives no installment.
QList<FeeInstallmentRecord> build(const Request& request);

}  // namespace FeeSchedule

}  // namespace zelvora
