/*
 * Checks how a request typed as text becomes a list of monthly installments. Each table case runs
 * the checks in order, the one before the question, the one after it, then build, and stops at the
 * first check that returns a refusal text. The plain test below the table calls build directly and
 * looks at the amounts.
 */
#include <gtest/gtest.h>

#include "monthly/FeeSchedule.h"

namespace zelvora {
namespace {

using FeeSchedule::Request;

// The request is given by position: customer, amount, first due date, number of installments, all
// as text. An empty refusal means that check passes.
struct BuildCase {
    const char* what;
    Request request;
    QStringList dueDates;  // expected rows when both checks pass
    QString refusalBefore;
    QString refusalAfter;
};

class FeeScheduleTable : public ::testing::TestWithParam<BuildCase> {};

TEST_P(FeeScheduleTable, ChecksThenBuilds) {
    const BuildCase& c = GetParam();
    EXPECT_EQ(FeeSchedule::refusalBeforeQuestion(c.request), c.refusalBefore);
    if (!c.refusalBefore.isEmpty()) return;
    EXPECT_EQ(FeeSchedule::refusalAfterQuestion(c.request), c.refusalAfter);
    if (!c.refusalAfter.isEmpty()) return;
    QStringList dates;
    for (const FeeInstallmentRecord& row : FeeSchedule::build(c.request)) {
        dates << row.dueDate;
        EXPECT_EQ(row.status, "Em aberto");
        // Numbers are left empty here; MonthlyRegister::save gives them out when the rows are
        // stored.
        EXPECT_TRUE(row.number.isEmpty());
    }
    EXPECT_EQ(dates, c.dueDates);
}

QStringList months2025() {
    QStringList dates;
    for (int m = 1; m <= 12; ++m) dates << QString("05/%1/2025").arg(m, 2, 10, QChar('0'));
    return dates;
}

const char* kNoDate = "Sem dia de vencimento.";
const char* kNoCount = "Sem número de parcelas.";
const char* kNoAmount = "Sem valor na mensalidade.";

// Each date is taken from the typed day, not from the row before: 30/01/2025 gives 28/02/2025 and
// then 30/03/2025 again, and 30/02/2025 starts at 28/02/2025 but still goes on to 30/03/2025. Day
// 31 and more than 12 installments are refused after the question, empty or unreadable fields
// before it. A count of 0 passes both checks and builds no rows, while -1 is refused as no count.
INSTANTIATE_TEST_SUITE_P(
    Schedules, FeeScheduleTable,
    ::testing::Values(
        BuildCase{"into the next year",
                  {"Ana", "150", "15/11/2024", "3"},
                  {"15/11/2024", "15/12/2024", "15/01/2025"},
                  "",
                  ""},
        BuildCase{"twelve months", {"Ana", "150", "05/01/2025", "12"}, months2025(), "", ""},
        BuildCase{"thirteen", {"Ana", "150", "05/01/2025", "13"}, {}, "", "Máximo 12 parcelas"},
        BuildCase{"day 31",
                  {"Ana", "150", "31/01/2025", "2"},
                  {},
                  "",
                  "O vencimento não pode ser  dia 31, mude para 30 ou 01."},
        BuildCase{"day 30 through February",
                  {"Ana", "150", "30/01/2025", "3"},
                  {"30/01/2025", "28/02/2025", "30/03/2025"},
                  "",
                  ""},
        BuildCase{"day 29 in a leap February",
                  {"Ana", "1", "29/01/2024", "2"},
                  {"29/01/2024", "29/02/2024"},
                  "",
                  ""},
        BuildCase{"first month lacks the day",
                  {"Ana", "1", "30/02/2025", "2"},
                  {"28/02/2025", "30/03/2025"},
                  "",
                  ""},
        BuildCase{"day 01", {"Ana", "1", "01/12/2025", "2"}, {"01/12/2025", "01/01/2026"}, "", ""},
        BuildCase{"eight digits of the box", {"Ana", "1", "10022026", "1"}, {"10/02/2026"}, "", ""},
        BuildCase{"count zero", {"Ana", "150", "15/11/2024", "0"}, {}, "", ""},
        BuildCase{"no customer", {"", "150", "15/11/2024", "3"}, {}, "Sem mensalista.", ""},
        BuildCase{"no amount", {"Ana", "", "15/11/2024", "3"}, {}, kNoAmount, ""},
        BuildCase{"lone comma", {"Ana", ",", "15/11/2024", "3"}, {}, kNoAmount, ""},
        BuildCase{"negative amount", {"Ana", "-5", "15/11/2024", "3"}, {}, kNoAmount, ""},
        BuildCase{"pasted text amount", {"Ana", "abc", "15/11/2024", "3"}, {}, kNoAmount, ""},
        BuildCase{"empty date box", {"Ana", "150", "  /  /    ", "3"}, {}, kNoDate, ""},
        BuildCase{"day 00", {"Ana", "150", "00/11/2024", "3"}, {}, kNoDate, ""},
        BuildCase{"month 13", {"Ana", "150", "15/13/2024", "3"}, {}, kNoDate, ""},
        BuildCase{"month 00", {"Ana", "150", "15/00/2024", "3"}, {}, kNoDate, ""},
        BuildCase{"partly typed date", {"Ana", "150", "15/11/20  ", "3"}, {}, kNoDate, ""},
        BuildCase{"no count", {"Ana", "150", "15/11/2024", ""}, {}, kNoCount, ""},
        BuildCase{"count not a number", {"Ana", "150", "15/11/2024", "2x"}, {}, kNoCount, ""},
        BuildCase{"negative count", {"Ana", "150", "15/11/2024", "-1"}, {}, kNoCount, ""}),
    [](const ::testing::TestParamInfo<BuildCase>& info) {
        std::string name;
        // GoogleTest accepts only letters, digits and underscores in these names and wants them
        // unique, so two descriptions that differ only in punctuation would clash. The cast is
        // needed because isalnum is undefined for negative char values.
        for (char c : std::string(info.param.what))
            name += std::isalnum((unsigned char)c) ? c : '_';
        return name;
    });

TEST(FeeSchedule, EveryRowCarriesTheAmountFormatted) {
    // A single decimal digit is padded and the thousands get a point: 1234,5 becomes 1.234,50.
    const auto rows = FeeSchedule::build({"Ana", "1234,5", "10/03/2026", "2"});
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].amount, "1.234,50");
    EXPECT_EQ(rows[1].amount, "1.234,50");
    // Build does not refuse a zero amount; it formats it like the others.
    EXPECT_EQ(FeeSchedule::build({"Ana", "0,00", "10/03/2026", "1"})[0].amount, "0,00");
    // The amount box shows its value formatted while it is not focused; that reads back too.
    EXPECT_EQ(FeeSchedule::build({"Ana", "1.234,50", "10/03/2026", "1"})[0].amount, "1.234,50");
}

}  // namespace
}  // namespace zelvora
