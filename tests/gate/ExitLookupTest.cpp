#include <gtest/gtest.h>

#include <map>

#include "gate/ExitLookup.h"

namespace zelvora {
namespace {

const QDate kToday(2026, 3, 15);

TEST(ExitLookupTest, LengthOfStaySameDayAcrossMidnightAndSeveralDays) {
    struct Case {
        const char* name;
        QString entry, exit, date;
        QString key, length, entryMoment, exitMoment;
        bool acrossDays;
    };
    const Case cases[] = {
        {"same day", "08:15", "10:40", "15/03/2026", "02:25", "02:25", "15/03/2026", "15/03/2026",
         false},
        {"same minute", "10:30", "10:30", "15/03/2026", "00:00", "00:00", "15/03/2026",
         "15/03/2026", false},
        {"exit before entry", "10:40", "08:15", "15/03/2026", "02:25", "02:25", "15/03/2026",
         "15/03/2026", false},
        {"masked date digits", "08:15", "10:40", "15032026", "02:25", "02:25", "15/03/2026",
         "15/03/2026", false},
        {"across midnight", "22:50", "06:10", "14/03/2026", "07:20", "26400", "14/03/2026 22:50:00",
         "15/03/2026 06:10:00", true},
        {"two days", "10:00", "10:30", "13/03/2026", "48:30", "174600", "13/03/2026 10:00:00",
         "15/03/2026 10:30:00", true},
        {"five days", "09:00", "08:59", "10/03/2026", "119:59", "431940", "10/03/2026 09:00:00",
         "15/03/2026 08:59:00", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto stay = ExitLookup::stayLength(c.entry, c.exit, c.date, kToday);
        ASSERT_TRUE(stay);
        EXPECT_EQ(stay->key, c.key);
        EXPECT_EQ(stay->length, c.length);
        EXPECT_EQ(stay->entryMoment, c.entryMoment);
        EXPECT_EQ(stay->exitMoment, c.exitMoment);
        EXPECT_EQ(stay->acrossDays, c.acrossDays);
    }
}

TEST(ExitLookupTest, UnreadableTimesOrDateGiveNoStay) {
    EXPECT_FALSE(ExitLookup::stayLength("", "10:40", "15/03/2026", kToday));
    EXPECT_FALSE(ExitLookup::stayLength("08:15", "", "15/03/2026", kToday));
    EXPECT_FALSE(ExitLookup::stayLength("08:15", "10:40", "", kToday));
    EXPECT_FALSE(ExitLookup::stayLength("08:15", "10:40", "31/02/2026", kToday));
}

TEST(ExitLookupTest, PriceComesFromTheGeneralTableOrIsZero) {
    const std::map<QString, QString> table{{"02:25", "6,5"}, {"07:20", "1234.5"}, {"00:10", ""}};
    const TariffFn tariff = [&](const QString& key) -> std::optional<QString> {
        auto it = table.find(key);
        if (it == table.end()) return std::nullopt;
        return it->second;
    };
    EXPECT_EQ(ExitLookup::priceText("02:25", tariff), "6,50");
    EXPECT_EQ(ExitLookup::priceText("07:20", tariff), "1.234,50");
    EXPECT_EQ(ExitLookup::priceText("00:10", tariff), "");
    EXPECT_EQ(ExitLookup::priceText("03:00", tariff), "0");
    EXPECT_EQ(ExitLookup::priceText("", tariff), "0");
}

TEST(ExitLookupTest, LoadedStayTellsOpenStaysFromClosedOnesAndFeeReceipts) {
    struct Case {
        QString type;
        QString exitTime;
        bool exitNull;
        LoadedStay expected;
    };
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
