/*
 * Checks which customers and installments the due date lists return, in which order and with which
 * text, and what removing a customer deletes. Each test fills the tables through the fixture,
 * calls the list or register functions directly and compares the rows or the remaining counts.
 * Days are passed in as arguments, so no window or dialog takes part.
 */
#include "monthly/DueDateFixture.h"
#include "monthly/DueDateList.h"
#include "monthly/MonthlyRegister.h"

namespace zelvora {
namespace {

using namespace test;

QStringList names(const QList<DueDateRow>& rows) {
    QStringList out;
    for (const DueDateRow& r : rows) out << r.name;
    return out;
}

QStringList days(const QList<DueDateRow>& rows) {
    QStringList out;
    for (const DueDateRow& r : rows) out << r.day;
    return out;
}

class DueDateListTest : public DueDateFixture {};

TEST_F(DueDateListTest, CustomerRowsShowTheDashedPlateAndTheFeeAsAnAmount) {
    addCustomer("Bruno", "05", "ABC1234", "1234,5");
    addCustomer("ana", "10", "", "150");
    addCustomer("Carla", "", "XYZ9876", "", "UNO", "INATIVO");
    addCustomer("Davi", "20", "DEF4567", "abc");

    // Sorting ignores case, so ana precedes Bruno, and inactive Carla is listed too. An empty
    // plate shows as -, an empty fee stays empty, 1234,5 becomes 1.234,50, and abc, not being a
    // number, is shown as stored.
    const QList<DueDateRow> expected{{"ana", "-", "10", "150,00"},
                                     {"Bruno", "ABC-1234", "05", "1.234,50"},
                                     {"Carla", "XYZ-9876", "", ""},
                                     {"Davi", "DEF-4567", "20", "abc"}};
    EXPECT_EQ(DueDateList::allCustomers(), expected);
}

TEST_F(DueDateListTest, DueOnADayMatchesTheTwoDigitsExactly) {
    addCustomer("Bruno", "05");
    addCustomer("ana", "05");
    addCustomer("Carla", "");
    addCustomer("Davi", "31");
    addCustomer("Eva", "5");
    addCustomer("Fábio", "15");

    struct Case {
        QDate day;
        QStringList listed;
    };
    // The 5th finds a stored 05 but not Eva's 5. Davi's 31 is not moved to the end of a shorter
    // month, so 30 April lists nobody.
    const Case cases[] = {
        {QDate(2026, 3, 5), {"ana", "Bruno"}},
        {QDate(2026, 3, 31), {"Davi"}},
        {QDate(2026, 4, 30), {}},
        {QDate(2026, 5, 31), {"Davi"}},
        {QDate(2026, 2, 15), {"Fábio"}},
        {QDate(2026, 3, 1), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(names(DueDateList::dueOn(c.day)), c.listed);
    }
}

TEST_F(DueDateListTest, LastFourDaysComeInGroupsFromTodayBackAcrossTheMonthEnd) {
    // Days go in out of order, and 26, 29 and 30 lie outside the four days wanted. The two names
    // added below test the order inside a day, which ignores case: b28 comes before Z28.
    for (const char* day : {"03", "02", "01", "28", "27", "26", "29", "30"})
        addCustomer(QString("Z%1").arg(day), day);
    addCustomer("A02", "02");
    addCustomer("b28", "28");

    // 2 March of a common year: 02, 01, then 28 and 27 of February.
    const QList<DueDateRow> rows = DueDateList::dueInLastFourDays(QDate(2026, 3, 2));
    EXPECT_EQ(names(rows), (QStringList{"A02", "Z02", "Z01", "b28", "Z28", "Z27"}));
    EXPECT_EQ(days(rows), (QStringList{"02", "02", "01", "28", "28", "27"}));

    // In a leap year the 29th of February takes the last place of the four.
    EXPECT_EQ(days(DueDateList::dueInLastFourDays(QDate(2028, 3, 2))),
              (QStringList{"02", "02", "01", "29", "28", "28"}));
}

TEST_F(DueDateListTest, OpenInstallmentsOfTheRangeOnceEachByNameDateAndAmount) {
    addInstallment("Bruno", "2026-03-14", "150,00");
    addInstallment("Bruno", "2026-03-14", "150,00");          // identical: shown once
    addInstallment("Bruno", "2026-03-15", "150,00");          // today: after the range
    addInstallment("Bruno", "2026-02-14", "150,00", "Pago");  // paid
    addInstallment("ana", "2026-01-10", "1.000,00");
    addInstallment("ana", "2026-01-10", "200,00");   // smaller amount first
    addInstallment("ana", "1999-12-31", "90,00");    // before the range
    addInstallment("Carla", "2000-01-01", "80,00");  // first day included

    const QList<DueDateRow> rows =
        DueDateList::openInstallments(QDate(2000, 1, 1), QDate(2026, 3, 14));
    // Four of the eight rows remain. Amounts compare as numbers, since as text 1.000,00 would come
    // before 200,00. The two identical Bruno rows have different codes in the ledger, so a repeat
    // is judged by name, date and amount.
    const QList<DueDateRow> expected{{"ana", "", "10/01/2026", "200,00"},
                                     {"ana", "", "10/01/2026", "1.000,00"},
                                     {"Bruno", "", "14/03/2026", "150,00"},
                                     {"Carla", "", "01/01/2000", "80,00"}};
    EXPECT_EQ(rows, expected);
    // A range that starts after its end gives an empty list, not an error.
    EXPECT_TRUE(DueDateList::openInstallments(QDate(2026, 3, 16), QDate(2026, 3, 1)).isEmpty());
}

TEST_F(DueDateListTest, RemovingACustomerTakesItsLedgerAndPlatesAndNothingElse) {
    addCustomer("Bruno", "05");
    addCustomer("Carla", "05");
    addInstallment("Bruno", "2026-01-05", "150,00");
    addInstallment("Bruno", "2026-02-05", "150,00", "Pago");
    addInstallment("Carla", "2026-01-05", "150,00");
    addPlate("Bruno", "ABC1234");
    addPlate("Bruno", "DEF5678");
    addPlate("Carla", "GHI9012");

    // The capitals show that the name is matched without regard to case. Paid installments go as
    // well as open ones.
    MonthlyRegister::remove("BRUNO");
    EXPECT_EQ(customers("Bruno"), 0);
    EXPECT_EQ(installments("Bruno"), 0);
    EXPECT_EQ(plates("Bruno"), 0);
    EXPECT_EQ(customers("Carla"), 1);
    EXPECT_EQ(installments("Carla"), 1);
    EXPECT_EQ(plates("Carla"), 1);
}

TEST_F(DueDateListTest, ARemovalThatFailsHalfwayLeavesEveryFileAsItWas) {
    addCustomer("Bruno", "05");
    addInstallment("Bruno", "2026-01-05", "150,00");
    {
        Database db = Database::open("PLACA.MDB");
        // Without this table the removal fails at the plates. Customer, ledger and plates live in
        // three files, so anything already deleted from the other two must be restored.
        db.execute("DROP TABLE PLACA");
    }
    EXPECT_THROW(MonthlyRegister::remove("Bruno"), DbError);
    EXPECT_EQ(customers("Bruno"), 1);
    EXPECT_EQ(installments("Bruno"), 1);
}

}  // namespace
}  // namespace zelvora
