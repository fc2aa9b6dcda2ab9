#pragma once

#include <gtest/gtest.h>

#include <QDate>
#include <QString>
#include <QTime>

#include "core/Money.h"
#include "monthly/FeeReceipts.h"

namespace zelvora::test {

// Another station pays the installment through the fee receipt: 100,00 on the fixture's day
// (15/03/2026 10:00), a GOL of the plate given.
inline void payAtTheDesk(const QString& customer, const FeeInstallmentRecord& installment,
                         const QString& plate) {
    const FeePayment payment{
        customer,           installment,        plate,       "GOL", *Money::parse("100,00"),
        QDate(2026, 3, 15), QDate(2026, 3, 15), QTime(10, 0)};
    ASSERT_TRUE(FeeReceipts::post(payment).posted);
}

}  // namespace zelvora::test
