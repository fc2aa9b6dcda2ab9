/*
 * Checks how a stay length becomes a table key and how that key finds a price in the general
 * table, in a named table or as the daily rate. The fixture inserts rows directly, so the lookups
 * can also meet stored texts that are not amounts. Lookups that return an optional keep "no price"
 * apart from a price of zero, while specialPrice and DailyRate::read turn a missing value into
 * zero.
 */
#include <stdexcept>

#include "catalogues/TariffLookup.h"
#include "data/Database.h"
#include "support/ZelvoraTest.h"

namespace zelvora {
namespace {

using test::ZelvoraTest;

class TariffLookupTest : public ZelvoraTest {
  protected:
    // Skips the checks of a normal fill, which lets a test store an empty price.
    void addNormal(const QString& stay, const QString& price) {
        Database::open("t1.MDB").execute("INSERT INTO a1 (a1, a2) VALUES (?, ?)", {stay, price});
    }
    void addSpecial(const QString& table, const QString& stay, const QString& price) {
        Database::open("t2.MDB").execute("INSERT INTO a1 (a1, a2, a3) VALUES (?, ?, ?)",
                                         {stay, price, table});
    }
};

// Hours do not wrap at a day: 1440 minutes give 24:00, and 7385 = 123 x 60 + 5 gives 123:05. A
// negative length counts as zero.
TEST(TariffStayKey, WritesHoursWithAtLeastTwoDigits) {
    struct Case {
        qint64 minutes;
        const char* key;
    };
    const Case cases[] = {{0, "00:00"},
                          {5, "00:05"},
                          {65, "01:05"},
                          {1439, "23:59"},
                          {1440, "24:00"},
                          {7385, "123:05"},
                          {60 * 1000 + 1, "1000:01"},
                          {-3, "00:00"}};
    for (const Case& c : cases)
        EXPECT_EQ(TariffLookup::stayKey(c.minutes), QString(c.key)) << c.minutes;
}

TEST_F(TariffLookupTest, NormalPriceFindsTheExactKeyOnly) {
    addNormal("01:05", "5");
    addNormal("123:05", "1.234,50");
    addNormal("00:10", "");
    EXPECT_EQ(TariffLookup::normalPrice("01:05"), Money::fromReais(5));
    EXPECT_EQ(TariffLookup::normalPrice("123:05"), Money::fromCents(123450));
    // Compared as text, not as a time.
    EXPECT_FALSE(TariffLookup::normalPrice("1:05"));
    EXPECT_FALSE(TariffLookup::normalPrice("01:06"));
    // A stored price that is not an amount gives no price rather than a made-up one.
    EXPECT_FALSE(TariffLookup::normalPrice("00:10"));
    // The row does exist: its text is returned even though it yields no price.
    EXPECT_EQ(TariffLookup::normalPriceText("00:10"), QString(""));
}

// Both tables have the key 01:05, so only the name can choose between 3,50 and 7,00. The accented
// letter has to match in either case too.
TEST_F(TariffLookupTest, SpecialPriceByTableNameInAnyCase) {
    addSpecial("Farmácia", "01:05", "3,50");
    addSpecial("Banco", "01:05", "7");
    EXPECT_EQ(TariffLookup::specialPrice("FARMÁCIA", "01:05"), Money::fromCents(350));
    EXPECT_EQ(TariffLookup::specialPrice("banco", "01:05"), Money::fromReais(7));
    // A missing row prices the stay at zero, and the lookup can tell it apart.
    EXPECT_EQ(TariffLookup::specialPrice("Banco", "01:06"), Money());
    EXPECT_FALSE(TariffLookup::findSpecialPrice("Banco", "01:06"));
    EXPECT_FALSE(TariffLookup::findSpecialPrice("Outra", "01:05"));
    EXPECT_EQ(TariffLookup::specialTableNames(), (QStringList{"Banco", "Farmácia"}));
}

TEST_F(TariffLookupTest, DailyRateShipsAsZeroAndRefusesNonAmounts) {
    EXPECT_EQ(DailyRate::readText(), QString("0,00"));
    EXPECT_EQ(DailyRate::read(), Money());
    DailyRate::write("25,50");
    EXPECT_EQ(DailyRate::read(), Money::fromCents(2550));
    // The refusal has to come before the store is touched, as the next check still finds 25,50.
    EXPECT_THROW(DailyRate::write("vinte"), std::invalid_argument);
    EXPECT_EQ(DailyRate::readText(), QString("25,50"));
    DailyRate::write("");
    EXPECT_EQ(DailyRate::readText(), QString("0,00"));
    // Writing replaces the single row; three calls to write have not added another.
    EXPECT_EQ(Database::open("ddd.MDB").scalar("SELECT COUNT(*) FROM ddd").toInt(), 1);
    // A file that lost its single row is reported, not silently left unchanged.
    Database::open("ddd.MDB").execute("DELETE FROM ddd");
    EXPECT_THROW(DailyRate::write("10"), DbError);
    // Reading is more lenient than writing: without a row it gives zero and does not throw.
    EXPECT_EQ(DailyRate::read(), Money());
}

}  // namespace
}  // namespace zelvora
