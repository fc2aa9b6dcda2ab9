/*
 * Checks the price tables without their window: how a range of minutes becomes stay keys, which
 * typed prices are accepted, and how fills and deletions change the stored rows. The range and
 * text tests are plain functions of their input, while the others use the ZelvoraTest fixture and
 * read the results back through PriceTables and TariffLookup. A fill adds missing keys and leaves
 * stored ones alone, so the first fill decides the price of a minute.
 */
#include "catalogues/PriceTables.h"
#include "catalogues/TariffLookup.h"
#include "data/Database.h"
#include "support/ZelvoraTest.h"

namespace zelvora {
namespace {

using test::ZelvoraTest;

// Keeps the order of the rows, so comparing the keys also checks the sorting.
QStringList keysOf(const std::vector<TariffRow>& rows) {
    QStringList keys;
    for (const TariffRow& row : rows) keys << row.stay;
    return keys;
}

TEST(PriceFillRange, KeysOfARange) {
    struct Case {
        const char* hour;
        int first;
        int last;
        QStringList keys;
    };
    const Case cases[] = {
        {"01", 5, 5, {"01:05"}},                        // first = last: one minute
        {"01", 6, 5, {}},                               // first one past the last: none
        {"01", 40, 5, {}},                              // first far past the last: none
        {"1", 58, 59, {"01:58", "01:59"}},              // one-digit hour gets its leading zero
        {"123", 4, 6, {"123:04", "123:05", "123:06"}},  // long stays keep all their hours
        {"00", -2, 1, {"00:00", "00:01"}},              // nothing below minute 0
        {"02", 58, 75, {"02:58", "02:59"}},             // nothing above minute 59
    };
    // The extra parentheses are needed: the preprocessor would take the commas inside the braces
    // for separators between macro arguments.
    for (const Case& c : cases)
        EXPECT_EQ((FillRange{c.hour, c.first, c.last}.keys()), c.keys)
            << c.hour << " " << c.first << "-" << c.last;
    EXPECT_EQ((FillRange{"01", 0, 59}.keys().size()), 60);
}

// The result is text, not a number: 5 stays 5 and does not become 5,00. Outer blanks and a leading
// R$ are dropped, an empty text becomes 0,00, and a refused text gives an empty optional.
TEST(PriceText, OnlyAmountsReachTheStore) {
    struct Case {
        const char* typed;
        std::optional<QString> stored;
    };
    const Case cases[] = {
        {"5", "5"},   {"5,00", "5,00"}, {"1.234,50", "1.234,50"},    {" 2,5 ", "2,5"},
        {"", "0,00"}, {"abc", {}},      {"5,00 reais", {}},          {"1,2,3", {}},
        {"-5", {}},   {",", {}},        {"R$ 1.250,00", "1.250,00"}, {" R$5\n", "5"},
    };
    for (const Case& c : cases) EXPECT_EQ(PriceText::normalise(c.typed), c.stored) << c.typed;
}

class PriceTablesTest : public ZelvoraTest {};

TEST_F(PriceTablesTest, FillAddsOnlyMissingMinutesAndKeepsStoredPrices) {
    EXPECT_EQ(PriceTables::fillNormal({"01", 0, 59}, "5"), 60);
    // Filling again with another value leaves existing minutes and adds only the new ones.
    EXPECT_EQ(PriceTables::fillNormal({"01", 50, 59}, "9,00"), 0);
    // The returned count covers added rows only: 60, then 0, then 2, which makes the 62 rows
    // expected below.
    EXPECT_EQ(PriceTables::fillNormal({"02", 0, 1}, "9,00"), 2);
    const auto rows = PriceTables::normalRows();
    ASSERT_EQ(rows.size(), 62u);
    EXPECT_EQ(rows.front().stay, "01:00");
    EXPECT_EQ(rows.back().stay, "02:01");
    EXPECT_EQ(TariffLookup::normalPrice("01:55"), Money::fromReais(5));
    EXPECT_EQ(TariffLookup::normalPrice("02:01"), Money::fromReais(9));
}

TEST_F(PriceTablesTest, LongStaysArePricedByTheirFullKey) {
    PriceTables::fillNormal({"123", 5, 5}, "250,00");
    EXPECT_EQ(TariffLookup::normalPrice(TariffLookup::stayKey(123 * 60 + 5)),
              Money::fromReais(250));
    // If the hours were cut to their last two digits, 123:05 would be found here as 23:05.
    EXPECT_FALSE(TariffLookup::normalPrice("23:05"));
}

// Farmácia starts with minutes 0 to 2, so filling 2 to 3 under the capital spelling adds only
// minute 3. The accented á has to match Á as well, and the list of names keeps the first spelling.
TEST_F(PriceTablesTest, NamedTablesAreKeptApartAndDeletedByName) {
    PriceTables::fillSpecial("Farmácia", {"01", 0, 2}, "3");
    PriceTables::fillSpecial("Banco", {"01", 1, 1}, "7");
    // The same name in other letter case is the same table: its minutes are not added twice.
    EXPECT_EQ(PriceTables::fillSpecial("FARMÁCIA", {"01", 2, 3}, "4"), 1);
    EXPECT_EQ(keysOf(PriceTables::specialRows("farmácia")),
              (QStringList{"01:00", "01:01", "01:02", "01:03"}));
    EXPECT_EQ(PriceTables::specialNames(), (QStringList{"Banco", "Farmácia"}));

    // Both tables hold 01:01, so this shows that the deletion goes by name and minute together.
    PriceTables::deleteSpecial("Farmácia", "01:01");
    EXPECT_EQ(TariffLookup::specialPrice("Banco", "01:01"), Money::fromReais(7));
    EXPECT_FALSE(TariffLookup::findSpecialPrice("Farmácia", "01:01"));

    PriceTables::deleteSpecialTable("farmácia");
    EXPECT_EQ(PriceTables::specialNames(), QStringList{"Banco"});
}

TEST_F(PriceTablesTest, DeletingOneMinuteOrTheWholeGeneralTable) {
    PriceTables::fillNormal({"00", 10, 12}, "1");
    PriceTables::deleteNormal("00:11");
    EXPECT_EQ(keysOf(PriceTables::normalRows()), (QStringList{"00:10", "00:12"}));
    PriceTables::deleteNormalTable();
    EXPECT_TRUE(PriceTables::normalRows().empty());
}

}  // namespace
}  // namespace zelvora
