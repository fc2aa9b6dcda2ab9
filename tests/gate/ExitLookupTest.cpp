/*
 * Checks the calculations behind a gate exit with tables of cases: how long a stay lasted, what
 * was already paid at its entry, and which kind of stay a stored row stands for. The inputs are
 * plain strings, a fixed date or a TicketRecord filled by hand, so no window or database is opened
 * here. SCOPED_TRACE labels a failure with its case, as the cases in a loop share the same
 * assertions.
 */
#include <gtest/gtest.h>

#include "gate/ExitLookup.h"

namespace zelvora {
namespace {

// Passed in as today's date, which supplies the date of the exit; the date in a case is that of
// the entry.
const QDate kToday(2026, 3, 15);

TEST(ExitLookupTest, LengthOfStaySameDayAcrossMidnightAndSeveralDays) {
    struct Case {
        // Within one date, key and length are both the hh:mm difference without a sign, so 10:40
        // to 08:15 still gives 02:25. Once the dates differ, length holds seconds while key keeps
        // hours and minutes, with the hours running past 24: 13/03 10:00 to 15/03 10:30 gives
        // 174600 and 48:30.
        const char* name;
        QString entry, exit, date;
        QString key, length, entryMoment, exitMoment;
        bool acrossDays;
        // Counts calendar dates, not spans of 24 hours: 10/03 09:00 to 15/03 08:59 lasts 119:59
        // and still gives 5. An entry dated after today gives 0, not a negative count. The first
        // case leaves this member out, and aggregate initialization makes it 0.
        qint64 days;
    };
    const Case cases[] = {
        {"same day", "08:15", "10:40", "15/03/2026", "02:25", "02:25", "15/03/2026", "15/03/2026",
         false},
        {"same minute", "10:30", "10:30", "15/03/2026", "00:00", "00:00", "15/03/2026",
         "15/03/2026", false, 0},
        {"exit before entry", "10:40", "08:15", "15/03/2026", "02:25", "02:25", "15/03/2026",
         "15/03/2026", false, 0},
        {"masked date digits", "08:15", "10:40", "15032026", "02:25", "02:25", "15/03/2026",
         "15/03/2026", false, 0},
        {"across midnight", "22:50", "06:10", "14/03/2026", "07:20", "26400", "14/03/2026 22:50:00",
         "15/03/2026 06:10:00", true, 1},
        {"two days", "10:00", "10:30", "13/03/2026", "48:30", "174600", "13/03/2026 10:00:00",
         "15/03/2026 10:30:00", true, 2},
        {"five days", "09:00", "08:59", "10/03/2026", "119:59", "431940", "10/03/2026 09:00:00",
         "15/03/2026 08:59:00", true, 5},
        {"entry dated after today", "08:15", "10:30", "16/03/2026", "21:45", "78300",
         "16/03/2026 08:15:00", "15/03/2026 10:30:00", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto stay = ExitLookup::stayLength(c.entry, c.exit, c.date, kToday);
        // Must be fatal, because the checks below dereference the result.
        ASSERT_TRUE(stay);
        EXPECT_EQ(stay->key, c.key);
        EXPECT_EQ(stay->length, c.length);
        EXPECT_EQ(stay->entryMoment, c.entryMoment);
        EXPECT_EQ(stay->exitMoment, c.exitMoment);
        EXPECT_EQ(stay->acrossDays, c.acrossDays);
        EXPECT_EQ(stay->days, c.days);
    }
}

TEST(ExitLookupTest, UnreadableTimesOrDateGiveNoStay) {
    EXPECT_FALSE(ExitLookup::stayLength("", "10:40", "15/03/2026", kToday));
    EXPECT_FALSE(ExitLookup::stayLength("08:15", "", "15/03/2026", kToday));
    EXPECT_FALSE(ExitLookup::stayLength("08:15", "10:40", "", kToday));
    // This date has the right shape but is not in the calendar, so checking the pattern of digits
    // alone would let it through.
    EXPECT_FALSE(ExitLookup::stayLength("08:15", "10:40", "31/02/2026", kToday));
}

// What a stay paid at its entry is read from its own ticket row, never from the fee setting.
TEST(ExitLookupTest, PaidAtTheEntryIsWhatTheOpenTicketHolds) {
    struct Case {
        const char* name;
        QString type, exitTime, amount, paid;
    };
    const Case cases[] = {
        {"hourly, fee paid", "0", "", "5,00", "5,00"},
        {"monthly plate, fee paid", "2", "", "5", "5"},
        {"nothing paid", "0", "", "", ""},
        {"zero is nothing", "0", "", "0,00", ""},
        {"not an amount", "0", "", "cinco", ""},
        {"closed: its amount is the exit price", "N", "11:00", "12,50", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TicketRecord t;
        t.type = c.type;
        t.exitTime = c.exitTime;
        t.amount = c.amount;
        // The text comes back as stored, so "5" is not rewritten as "5,00". Zero and text that is
        // no number both give an empty string, which callers can read as nothing paid.
        EXPECT_EQ(ExitLookup::paidAtEntry(t), c.paid);
    }
}

TEST(ExitLookupTest, LoadedStayTellsOpenStaysFromClosedOnesAndFeeReceipts) {
    struct Case {
        QString type;
        QString exitTime;
        bool exitNull;
        LoadedStay expected;
    };
    // For type "0" the difference between an empty and a NULL exit time decides: empty means open,
    // NULL means closed. Type "1" is closed even with an empty exit time, and type "5" is a fee
    // receipt in both forms.
    const Case cases[] = {
        {"0", "", false, LoadedStay::Open},        {"2", "", false, LoadedStay::Open},
        {"1", "", false, LoadedStay::Closed},      {"1", "11:00", false, LoadedStay::Closed},
        {"N", "11:00", false, LoadedStay::Closed}, {"M", "11:00", false, LoadedStay::Closed},
        {"5", "", true, LoadedStay::FeeReceipt},   {"5", "", false, LoadedStay::FeeReceipt},
        {"0", "", true, LoadedStay::Closed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.type + "/" + c.exitTime).toStdString());
        TicketRecord t;
        t.type = c.type;
        t.exitTime = c.exitTime;
        t.exitTimeNull = c.exitNull;
        EXPECT_EQ(classifyStay(t), c.expected);
    }
}

}  // namespace
}  // namespace zelvora
