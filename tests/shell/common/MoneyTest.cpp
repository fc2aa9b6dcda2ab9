/*
 * Pins how amounts and dates pass between text and value. Money::parse reads typed, pasted or
 * stored text into an optional amount, and each formatter writes it back in the pattern of its
 * place. Text that is no amount gives an empty optional from parse and zero from parseOrZero, but
 * comes back unchanged from typedForm, storedForm and shownAmount. The last test does the same for
 * the ptbr dates and times, where bad text gives an invalid value.
 */
#include <gtest/gtest.h>

#include "core/Money.h"
#include "core/PtBr.h"

using namespace zelvora;

namespace {

TEST(Money, ParsesTypedAndStoredAmounts) {
    // As a count of cents this is also a real amount, -9.999,99, so no row may expect that amount:
    // it would be taken for a refusal.
    constexpr qint64 kNot = -999999;
    struct Case {
        const char* text;
        qint64 cents;  // kNot: not an amount
    };
    // A zero before the dot cannot be a thousands group, so "0.500" is 50 cents while "1.500" is
    // 150000. Once a comma marks the decimals, a dot can only group three digits, which is why
    // "1.23,00" is refused.
    const Case cases[] = {
        {"1.234,50", 123450},
        {"12,5", 1250},
        {"12.5", 1250},
        {"1234", 123400},
        {" R$ 3,00 ", 300},
        // As people copy an amount: the currency sign, no-break spaces, line ends.
        {"R$1.250,00", 125000},
        {"R$\u00a01.250,00", 125000},
        {" 1.250,00\n", 125000},
        {"-R$ 5,00", -500},
        {"R$", kNot},
        {"US$ 5,00", kNot},
        {",50", 50},
        {"0,00", 0},
        {"1.234.567,89", 123456789},
        {"-2,5", -250},
        {"", kNot},
        {"abc", kNot},
        {"1,2,3", kNot},
        {"12.34.5", kNot},
        {"1.23,00", kNot},
        {"12,3x", kNot},
        {"   ", kNot},
        // A dot before exactly three digits groups thousands; any other dot is a decimal point.
        {"1.000", 100000},
        {"1.500", 150000},
        {"12.345", 1234500},
        {"999.999", 99999900},
        {"0.500", 50},
        {"12.50", 1250},
        {"1.5", 150},
        {"1234.5", 123450},
        {"-5", -500},
        {"-", kNot},
        {".", kNot},
    };
    for (const Case& c : cases) {
        const auto m = Money::parse(c.text);
        if (c.cents == kNot) {
            EXPECT_FALSE(m.has_value()) << c.text;
        } else {
            ASSERT_TRUE(m.has_value()) << c.text;
            // units() counts hundredths of a cent: "12,5" is 1250 cents and 125000 units. The
            // finer scale lets "0,125" be held as 1250 units until a format rounds it.
            EXPECT_EQ(m->units(), c.cents * 100) << c.text;
        }
    }
    EXPECT_EQ(Money::parseOrZero("xyz"), Money());
}

TEST(Money, APastedAmountTakesTheFormItWouldBeTypedIn) {
    struct Case {
        const char* pasted;
        const char* typed;
    };
    // Only the currency sign and the blanks around the amount go. The separators stay as pasted,
    // so "35.5" keeps its dot.
    const Case cases[] = {
        {"R$ 1.250,00", "1.250,00"},
        {"R$1.250,00", "1.250,00"},
        {" 1.250,00 ", "1.250,00"},
        {"R$\u00a035.5\r\n", "35.5"},
        {"1.250,00", "1.250,00"},
        {"12", "12"},
        // No amount a box takes: as it is.
        {"R$ -5,00", "R$ -5,00"},
        {"abc", "abc"},
        {"1.250.", "1.250."},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Money::typedForm(QString::fromUtf8(c.pasted)), c.typed) << c.pasted;
}

TEST(Money, FormatsWithTheDisplayPatterns) {
    struct Case {
        qint64 cents;
        const char* full;   // ###,##0.00
        const char* grid;   // ###,###.00
        const char* plain;  // ###.00
        const char* stored;
    };
    // The zero row tells the patterns apart: format() and toText() keep a digit before the comma,
    // the other two start at the comma. Only format() and formatGrid() write thousands dots.
    const Case cases[] = {
        {0, "0,00", ",00", ",00", "0,00"},
        {50, "0,50", ",50", ",50", "0,50"},
        {123450, "1.234,50", "1.234,50", "1234,50", "1234,50"},
        {100000000, "1.000.000,00", "1.000.000,00", "1000000,00", "1000000,00"},
        {-250, "-2,50", "-2,50", "-2,50", "-2,50"},
    };
    for (const Case& c : cases) {
        const Money m = Money::fromCents(c.cents);
        EXPECT_EQ(m.format(), c.full);
        EXPECT_EQ(m.formatGrid(), c.grid);
        EXPECT_EQ(m.formatPlain(), c.plain);
        EXPECT_EQ(m.toText(), c.stored);
    }
    // Sub-cent values round half away from zero.
    EXPECT_EQ(Money::parse("0,125")->format(), "0,13");
    // Minus 12.5 cents goes to -13; rounding halves upward would give -12 here.
    EXPECT_EQ(Money::parse("-0,125")->format(), "-0,13");
}

// A stored amount shows in the pattern of its place when it reads as an amount, else as stored.
TEST(Money, StoredAmountsShowInTheirPatternOrAsStored) {
    struct Case {
        QString stored, total, grid, plain;
    };
    // Blank is not zero: "" stays empty where "0" shows "0,00", and two blanks come back
    // untrimmed.
    const Case cases[] = {
        {"1234,5", "1.234,50", "1.234,50", "1234,50"},
        {"0,5", "0,50", ",50", ",50"},
        {"0", "0,00", ",00", ",00"},
        {"12", "12,00", "12,00", "12,00"},
        {"", "", "", ""},
        {"  ", "  ", "  ", "  "},
        {"doze", "doze", "doze", "doze"},
        {"12,5x", "12,5x", "12,5x", "12,5x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        EXPECT_EQ(shownAmount(c.stored, AmountPattern::Total), c.total);
        EXPECT_EQ(shownAmount(c.stored, AmountPattern::Grid), c.grid);
        EXPECT_EQ(shownAmount(c.stored, AmountPattern::Plain), c.plain);
    }
}

TEST(Money, CurrencyTextWithoutAPatternKeepsOnlyTheDecimalsThatCount) {
    // Decimals are neither padded nor rounded to two: "1234,5" keeps one and "0,125" keeps three,
    // while "1.000,00" loses both along with its comma.
    const std::pair<const char*, const char*> cases[] = {
        {"1234,5", "1234,5"}, {"0", "0"},         {"-20,75", "-20,75"}, {"1.000,00", "1000"},
        {",50", "0,5"},       {"0,125", "0,125"}, {"-0,5", "-0,5"},
    };
    for (const auto& [typed, text] : cases)
        EXPECT_EQ(Money::parse(typed)->formatCurrencyText(), text) << typed;
}

TEST(Money, ATypedAmountIsStoredWithItsDecimalCommaAndNoThousandsDots) {
    // The digits stay as typed, only the separators change: "0.500" keeps its three decimals as
    // "0,500", but the dot in "1.000" groups thousands and is dropped.
    const std::pair<const char*, const char*> cases[] = {
        {"1.250,00", "1250,00"}, {"1.250.000,5", "1250000,5"},
        {"35.5", "35,5"},        {"18.35", "18,35"},
        {"1.000", "1000"},       {"0.500", "0,500"},
        {"12,5", "12,5"},        {"1250", "1250"},
        {"1.250.", "1.250."},    {"abc", "abc"},
    };
    for (const auto& [typed, stored] : cases) EXPECT_EQ(Money::storedForm(typed), stored) << typed;
}

TEST(Money, ArithmeticIsExact) {
    Money total;
    // Summed as binary doubles, ten times 0.10 falls just short of 1, so this equality needs an
    // exact count.
    for (int i = 0; i < 10; ++i) total += *Money::parse("0,10");
    EXPECT_EQ(total, Money::fromReais(1));
    EXPECT_EQ(Money::parse("12,50").value() * 3, Money::fromCents(3750));
}

TEST(PtBr, DatesAndTimesAreLocaleFree) {
    EXPECT_EQ(ptbr::formatDate(QDate(2026, 3, 5)), "05/03/2026");
    EXPECT_EQ(ptbr::parseDate("05/03/2026"), QDate(2026, 3, 5));
    EXPECT_EQ(ptbr::parseDate("05032026"), QDate(2026, 3, 5));
    // Day and month need two digits each, with or without slashes; a well-formed date must also
    // exist in the calendar.
    EXPECT_FALSE(ptbr::parseDate("5/3/2026").isValid());
    EXPECT_FALSE(ptbr::parseDate("31/02/2026").isValid());
    EXPECT_EQ(ptbr::formatTime(QTime(7, 5)), "07:05");
    EXPECT_EQ(ptbr::parseTime("07:05"), QTime(7, 5));
    EXPECT_FALSE(ptbr::parseTime("25:00").isValid());
    EXPECT_EQ(ptbr::isoDate(QDate(2026, 3, 5)), "2026-03-05");
    EXPECT_EQ(ptbr::fromIso("2026-03-05"), QDate(2026, 3, 5));
}

}  // namespace
