// Prints of the cash report made at the same time, at two stations of a folder or twice at one:
// each print holds its own lines for as long as its preview or its coupon reads them.
#include <QLineEdit>

#include "cashbook/CashReportFixture.h"

namespace zelvora {
namespace {

using namespace test;

// One print: its period, its option and the company name its coupon lines carry.
struct Print {
    Print(const QDate& from, const QDate& to, CashReportOption option = CashReportOption::Complete,
          const QString& company = {})
        : from(from), to(to), option(option), company(company) {}
    QDate from;
    QDate to;
    CashReportOption option;
    QString company;
};

CashReportFill run(const Print& print) {
    return CashReport::fill(print.from, print.to, print.option, print.company);
}

// The lines a print holds, in the form of bookLines().
QStringList linesOf(const CashReportFill& filled) {
    return reportedLines(CashReport::lines(filled));
}

// The sum of the amounts of the lines of one kind ("D" or "C") in the form of bookLines().
Money sumOf(const QStringList& lines, const QString& kind) {
    Money sum;
    for (const QString& line : lines)
        if (line.section(' ', 2, 2) == kind) sum += Money::parseOrZero(line.section(' ', 3, 3));
    return sum;
}

// A print holds the book's entries of its period that its option selects, each once, with their
// sums and the balance up to its end date on every line; a coupon's lines carry its company.
void expectHoldsItsOwnLines(const Print& print, const CashReportFill& filled) {
    const QStringList book = bookLines(print.from, print.to, print.option);
    EXPECT_EQ(differences(book, linesOf(filled)), "");
    EXPECT_EQ(filled.lines, book.size());
    EXPECT_EQ(filled.debits.format().toStdString(), sumOf(book, "D").format().toStdString());
    EXPECT_EQ(filled.credits.format().toStdString(), sumOf(book, "C").format().toStdString());
    const QString balance = CashReport::balanceText(print.to);
    EXPECT_EQ(filled.balance.toStdString(), balance.toStdString());
    for (const CashReportLineRecord& line : CashReport::lines(filled)) {
        ASSERT_EQ(line.balance.toStdString(), balance.toStdString());
        ASSERT_EQ(line.from, CashReport::layoutDate(print.from));
        ASSERT_EQ(line.to, CashReport::layoutDate(print.to));
        if (print.option == CashReportOption::Coupon) {
            ASSERT_EQ(line.name, print.company);
        }
    }
}

const Print kYear{QDate(2025, 1, 1), QDate(2025, 12, 31)};
const Print kTenYears{QDate(2016, 3, 15), QDate(2026, 3, 15)};
const Print kDecemberDebits{QDate(2025, 12, 1), QDate(2025, 12, 31), CashReportOption::DebitsOnly};

// A second print runs between two slices of a long copy, as another station's print of its own
// period does: each of the two holds exactly its own lines, counts, sums and balance.
TEST_F(CashReportTest, TwoCopiesRunningTogetherEachHoldTheirOwnLines) {
    fillPastOneSlice(CashReport::kSliceRows + 2500);
    post(QDate(2024, 6, 1), "Crédito", "1.000,00", "antes do período");
    post(QDate(2026, 3, 10), "Débito", "30,00", "depois do período");
    struct Case {
        const char* name;
        Print first;
        Print second;  // runs between the first one's slices
    };
    const Case cases[] = {
        {"ten years, then the last month's debits", kTenYears, kDecemberDebits},
        {"a year's debits, then the same year's credits",
         {kYear.from, kYear.to, CashReportOption::DebitsOnly},
         {kYear.from, kYear.to, CashReportOption::CreditsOnly}},
        {"a year, then a month's coupon",
         kYear,
         {QDate(2025, 6, 1), QDate(2025, 6, 30), CashReportOption::Coupon, "EMPRESA B"}},
        {"a year, then ten years (itself copied in slices)", kYear, kTenYears},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<CashReportFill> second;
        bool started = false;  // the second print's own slices run the hook too
        CashReport::setBetweenSlicesHook([&] {
            if (started) return;
            started = true;
            second = run(c.second);
        });
        const CashReportFill first = run(c.first);
        CashReport::setBetweenSlicesHook({});
        ASSERT_TRUE(second.has_value());
        {
            SCOPED_TRACE("the first print");
            expectHoldsItsOwnLines(c.first, first);
        }
        {
            SCOPED_TRACE("the print run in between");
            expectHoldsItsOwnLines(c.second, *second);
        }
    }
}

// The entries' number and date, as a report's row (date, number, ...) or a line (number date ...)
// shows them.
QStringList numbersAndDates(const QList<QStringList>& rows) {
    QStringList out;
    for (const QStringList& row : rows) out << row.value(1) + " " + row.value(0);
    return out;
}
QStringList numbersAndDates(const QStringList& lines) {
    QStringList out;
    for (const QString& line : lines) out << line.section(' ', 0, 1);
    return out;
}

// A print's preview reads its lines page by page, and a coupon reads them once the copy ends:
// other prints in between (ten years, then a month's debits) change nothing of what they read.
TEST_F(CashReportTest, APrintReadsItsOwnLinesAfterAnotherPrintRan) {
    fillPastOneSlice();
    post(QDate(2024, 6, 1), "Crédito", "1.000,00", "antes do ano");
    post(QDate(2026, 3, 10), "Débito", "30,00", "depois do ano");
    constexpr int kPage = 50;
    // Prints `print` as the station does and gives what reads its lines back.
    using Reader = std::function<QStringList()>;
    struct Case {
        const char* name;
        Print print;
        std::function<Reader(const Print&)> start;
    };
    const Case cases[] = {
        {"the A4 report shown in the preview", kYear,
         [this](const Print& print) -> Reader {
             QWidget* window = open("Impecx");
             control<QLineEdit>(window, "A2")->setText(ptbr::formatDate(print.from));
             control<QLineEdit>(window, "A3")->setText(ptbr::formatDate(print.to));
             control<QPushButton>(window, "SSCommand7")->click();
             settle();
             window->close();
             settle();
             if (reports.reports.isEmpty()) return [] { return QStringList{"no report"}; };
             const Report report = reports.reports.takeLast();
             return [report] {
                 QList<QStringList> rows;
                 for (qint64 first = 0; first < report.rowCount(); first += kPage)
                     rows += report.rowsAt(first, kPage);
                 return numbersAndDates(rows);
             };
         }},
        {"the coupon",
         {QDate(2025, 11, 1), QDate(2025, 11, 30), CashReportOption::Coupon, "EMP"},
         [](const Print& print) -> Reader {
             const CashReportFill filled = run(print);
             return [filled] { return numbersAndDates(linesOf(filled)); };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Reader read = c.start(c.print);
        const QStringList own = numbersAndDates(bookLines(c.print.from, c.print.to));
        ASSERT_EQ(read().mid(0, kPage), own.mid(0, kPage));  // the first page, shown at once
        run(kTenYears);
        run(kDecemberDebits);
        EXPECT_EQ(differences(own, read()), "");
    }
}

}  // namespace
}  // namespace zelvora
