#include <QTableView>
#include <QTemporaryDir>
#include <atomic>
#include <thread>

#include "cashbook/CashReportFixture.h"
#include "cashbook/CashReportWindow.h"
#include "core/Settings.h"
#include "ledger/CashLedger.h"
#include "printing/ReportLayout.h"
#include "support/PdfText.h"

namespace zelvora {
namespace {

using namespace test;

const QDate kToday(2026, 3, 15);

TEST_F(CashReportTest, TheWorkTableHoldsTheLinesOfTheOption) {
    post(QDate(2024, 12, 5), "Crédito", "150,50", "a");
    post(QDate(2024, 12, 4), "Débito", "40,00", "b");
    post(QDate(2025, 1, 2), "Crédito", "9,00", "c");
    post(QDate(1979, 12, 31), "Crédito", "1,00", "antigo");
    struct Case {
        CashReportOption option;
        QStringList numbers;
        QStringList kinds;
    };
    const QList<Case> cases = {
        {CashReportOption::Complete, {"0000002", "0000001"}, {"D", "C"}},
        {CashReportOption::DebitsOnly, {"0000002"}, {"D"}},
        {CashReportOption::CreditsOnly, {"0000001"}, {"C"}},
        {CashReportOption::Coupon, {"0000002", "0000001"}, {"D", "C"}},
    };
    for (const Case& c : cases) {
        const CashReportFill filled =
            CashReport::fill(QDate(2024, 12, 1), QDate(2024, 12, 31), c.option, "EMPRESA");
        const auto lines = CashReport::lines(filled);
        QStringList numbers, kinds;
        for (const auto& l : lines) {
            numbers << l.number;
            kinds << l.kind;
            EXPECT_EQ(l.from, "1/12/2024");
            EXPECT_EQ(l.to, "31/12/2024");
            EXPECT_EQ(l.balance, "110,5");  // since 01/01/1980, up to the end date
            EXPECT_EQ(l.kind == "D" ? l.credit : l.debit, Money());
        }
        EXPECT_EQ(numbers, c.numbers);
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_EQ(filled.work->db().scalar("SELECT count(*) FROM Rela2").toInt(), c.numbers.size());
    }
    // An entry dated before 01/01/1980 is listed when the period holds it; no balance counts it.
    const CashReportFill early = CashReport::fill(QDate(1979, 12, 1), QDate(2024, 12, 31),
                                                  CashReportOption::Complete, "EMPRESA");
    EXPECT_EQ(early.lines, 3);
    EXPECT_EQ(early.credits, Money::parseOrZero("151,50"));
    EXPECT_EQ(early.debits, Money::parseOrZero("40,00"));
    EXPECT_EQ(early.balance, "110,5");
    for (const auto& l : CashReport::lines(early)) EXPECT_EQ(l.balance, "110,5");
    EXPECT_EQ(CashReport::layoutDate(QDate(2024, 12, 5)), "5/12/2024");
    EXPECT_EQ(CashReport::layoutDate(QDate(2024, 12, 25)), "25/12/2024");
}

// A long report reads the cash book a slice at a time: a station posting a cash row meanwhile,
// under the program's busy timeout, is not kept waiting until the report ends.
TEST_F(CashReportTest, AnEntryCommitsWhileAReportIsBuilt) {
    const int entries = fillPastOneSlice();
    std::vector<QString> posted;
    CashReport::setBetweenSlicesHook([&] {
        // Another station's gate entry fee, dated today, after the period.
        posted.push_back(gatePostsFee(kToday));
    });
    const auto lines = CashReport::lines(CashReport::fill(QDate(2025, 1, 1), QDate(2025, 12, 31),
                                                          CashReportOption::Complete, QString()));
    CashReport::setBetweenSlicesHook({});

    EXPECT_EQ(posted, std::vector<QString>{QString::number(entries + 1).rightJustified(7, '0')});
    ASSERT_EQ(int(lines.size()), entries);
    QSet<QString> numbers;
    for (const auto& line : lines) numbers.insert(line.number);
    EXPECT_EQ(numbers.size(), entries);
    for (size_t i = 1; i < lines.size(); ++i) ASSERT_LE(lines[i - 1].date, lines[i].date);
}

// While a long report copies the book, another station moves an entry already copied to today
// (ahead of the copy), deletes one not copied yet, and the gate posts a fee dated today: the moved
// entry is copied once, and the balance every line carries is what stood before the period plus
// the lines printed.
TEST_F(CashReportTest, AnEntryMovedWhileTheReportCopiesIsCopiedOnceAndTheBalanceAgrees) {
    fillPastOneSlice();
    post(QDate(2024, 6, 1), "Crédito", "1.000,00", "antes do período");
    const QDate from(2025, 1, 1);
    std::vector<QString> posted;
    CashReport::setBetweenSlicesHook([&] {
        Database other = Database::open(CashBook::kFile);
        other.execute("UPDATE Cada SET A1 = '2026-03-15', A5 = '25,00' WHERE codigo = '0000100'");
        // One of the last entries of the period, not copied yet, is deleted.
        other.execute("DELETE FROM Cada WHERE codigo = '0019709'");
        posted.push_back(gatePostsFee(kToday));
    });
    const CashReportFill filled =
        CashReport::fill(from, kToday, CashReportOption::Complete, QString());
    CashReport::setBetweenSlicesHook({});

    ASSERT_EQ(posted.size(), 1u);
    EXPECT_FALSE(posted[0].isEmpty()) << "the gate's fee failed as busy";
    Database& work = filled.work->db();
    EXPECT_EQ(work.scalar("SELECT count(*) FROM Rela2 WHERE CODIGO = '0000100'").toInt(), 1);
    EXPECT_EQ(work.scalar("SELECT count(*) FROM Rela2 WHERE CODIGO = '0019709'").toInt(), 0);
    EXPECT_EQ(work.scalar("SELECT count(*) FROM Rela2").toInt(),
              work.scalar("SELECT count(DISTINCT CODIGO) FROM Rela2").toInt());
    EXPECT_EQ(work.scalar("SELECT count(DISTINCT SALDO) FROM Rela2").toInt(), 1);
    const Money lines = Money::fromUnits(
        work.scalar("SELECT SUM(MONEY_UNITS(CR)) - SUM(MONEY_UNITS(DE)) FROM Rela2").toLongLong());
    Database book = Database::open(CashBook::kFile);
    const Money before =
        CashBook::totals(book, CashReport::balanceStart(), from.addDays(-1)).balance();
    EXPECT_EQ(before, Money::fromReais(1000));
    EXPECT_EQ(Money::parseOrZero(work.scalar("SELECT SALDO FROM Rela2 LIMIT 1").toString()),
              before + lines);
}

// Whatever another station changes in the book between two slices of a long report, the lines
// and the balance describe the book as it stands when the copy ends, each entry once, in date
// order, and the station's own writes go in at once.
TEST_F(CashReportTest, AReportDescribesOneStateOfTheBookWhateverChangesBetweenSlices) {
    // The year's entries lie from 01/01/2025 to 31/12/2025, more than a slice from either start;
    // the first slice ends before the last day.
    const QDate wholeYear(2025, 1, 1);
    const QDate february(2025, 2, 1);
    const QDate end(2026, 12, 31);
    // The entry read last: not copied when the first slice ends.
    const auto lastEntry = [] {
        return scalar(CashBook::kFile,
                      "SELECT codigo FROM Cada ORDER BY A1 DESC, CAST(codigo AS INTEGER) DESC")
            .toString();
    };
    const auto move = [](const QString& number, const char* day) {
        exec(CashBook::kFile, "UPDATE Cada SET A1 = ? WHERE codigo = ?", {QString(day), number});
    };
    struct Case {
        const char* name;
        QDate from;
        std::function<void()> change;
    };
    QStringList refused;
    const auto posts = [&](const QDate& day) {
        if (gatePostsFee(day).isEmpty()) refused << ptbr::formatDate(day);
    };
    const Case cases[] = {
        {"an entry not copied yet moved back to a day copied", wholeYear,
         [&] { move(lastEntry(), "2025-01-02"); }},
        {"an entry copied moved ahead of the copy", wholeYear,
         [&] { move("0000100", "2026-03-15"); }},
        {"an entry copied moved to another day copied", wholeYear,
         [&] { move("0000100", "2025-06-01"); }},
        {"an entry copied moved before the period's start", february,
         [&] { move("0000040", "2025-01-15"); }},
        {"an entry not copied yet moved before the period's start", february,
         [&] { move(lastEntry(), "2024-12-01"); }},
        {"an entry from before the period's start moved into the part copied", february,
         [&] { move("0000004", "2025-06-01"); }},
        {"an entry from before the period's start moved ahead of the copy", february,
         [&] { move("0000004", "2026-01-10"); }},
        {"an entry copied deleted", wholeYear,
         [&] { exec(CashBook::kFile, "DELETE FROM Cada WHERE codigo = '0000200'"); }},
        {"an entry copied turned into a debit of another amount", wholeYear,
         [&] {
             exec(CashBook::kFile,
                  "UPDATE Cada SET A2 = 'Débito', A5 = '99,00' WHERE codigo = '0000101'");
         }},
        {"the newest entries deleted and a number copied given to an entry of a day copied",
         wholeYear,
         [&] {
             exec(CashBook::kFile,
                  "DELETE FROM Cada WHERE codigo IN "
                  "(SELECT codigo FROM Cada ORDER BY codigo DESC LIMIT 2)");
             posts(QDate(2025, 3, 1));
         }},
        {"another station posts on a day copied and on a day ahead", wholeYear,
         [&] {
             posts(QDate(2025, 3, 1));
             posts(QDate(2026, 3, 15));
         }},
        {"the whole book erased", wholeYear, [] { CashLedger::eraseAll(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fillPastOneSlice(CashReport::kSliceRows + 2500);
        post(QDate(2024, 6, 1), "Crédito", "1.000,00", "antes do período");
        int changes = 0;
        CashReport::setBetweenSlicesHook([&] {
            if (changes++ == 0) c.change();
        });
        const CashReportFill filled =
            CashReport::fill(c.from, end, CashReportOption::Complete, QString());
        CashReport::setBetweenSlicesHook({});
        ASSERT_EQ(changes, 1);

        const QStringList book = bookLines(c.from, end);
        EXPECT_EQ(differences(book, reportedLines(CashReport::lines(filled))), "");
        EXPECT_EQ(filled.lines, book.size());
        const QString balance = CashReport::balanceText(end);
        EXPECT_EQ(filled.balance.toStdString(), balance.toStdString());
        EXPECT_EQ(filled.work->db()
                      .scalar("SELECT count(*) FROM Rela2 WHERE SALDO IS NOT ?", {balance})
                      .toInt(),
                  0);
        // The report shows the lines in date order.
        const Report report =
            CashReport::report(filled, CashReportOption::Complete, c.from, end, QString());
        QStringList shown;
        for (const QStringList& row : report.rowsAt(0, int(report.rowCount())))
            shown << row.value(1) + " " + row.value(0);
        QStringList expected;
        for (const QString& line : book) expected << line.section(' ', 0, 1);
        EXPECT_EQ(differences(expected, shown), "");
    }
    EXPECT_EQ(refused, QStringList());
}

// Another station posts entries one after the other, dated in the part copied and ahead of it,
// all through a long report, under the program's busy timeout: none is refused, and the report
// holds the book as it stands once the copy ends.
TEST_F(CashReportTest, AStationPostingThroughoutAReportIsNeverRefusedAndItsEntriesAreReported) {
    fillPastOneSlice(3 * CashReport::kSliceRows);
    const QDate from(2025, 1, 1), to(2025, 12, 31);
    std::atomic<bool> finished{false};
    std::atomic<int> posted{0};
    QStringList refused;
    std::thread station([&] {
        for (int i = 0; !finished || posted == 0; ++i) {
            if (gatePostsFee(i % 2 ? QDate(2025, 3, 1) : QDate(2025, 12, 31)).isEmpty())
                refused << QString::number(i);
            else
                ++posted;
        }
    });
    CashReportFill filled;
    try {
        filled = CashReport::fill(from, to, CashReportOption::Complete, QString());
    } catch (...) {
        finished = true;
        station.join();
        throw;
    }
    finished = true;
    station.join();
    EXPECT_EQ(refused, QStringList());
    EXPECT_GT(posted.load(), 0);
    // What the station posted after the last slice was read is left for the next print: those
    // entries are the newest, numbered after every entry the report holds.
    const QStringList reported = reportedLines(CashReport::lines(filled));
    int newestReported = 0;
    for (const QString& line : reported)
        newestReported = std::max(newestReported, line.section(' ', 0, 0).toInt());
    QStringList book;
    for (const QString& line : bookLines(from, to))
        if (line.section(' ', 0, 0).toInt() <= newestReported) book << line;
    EXPECT_EQ(differences(book, reported), "");
    EXPECT_EQ(filled.lines, book.size());
}

// A book that changes more between every two slices than it keeps a record of makes the copy
// start over a few times and then give up, told to the operator; a print afterwards works.
TEST_F(CashReportTest, ACopyThatNeverMeetsOneStateOfTheBookGivesUp) {
    fillPastOneSlice();
    int changes = 0;
    CashReport::setBetweenSlicesHook([&] {
        ++changes;
        exec(CashBook::kFile, "UPDATE Cada SET A6 = A6 || 'x' WHERE rowid <= 1500");
    });
    QWidget* window = open("Impecx");
    control<QLineEdit>(window, "A2")->setText("01/01/2025");
    control<QLineEdit>(window, "A3")->setText("31/12/2025");
    control<QPushButton>(window, "SSCommand7")->click();
    settle();
    EXPECT_EQ(changes, CashReport::kMaxStarts);
    EXPECT_EQ(dialogs.texts(), QStringList{CashReportWindow::kBookKeptChanging});
    EXPECT_TRUE(reports.reports.isEmpty());

    CashReport::setBetweenSlicesHook({});
    control<QPushButton>(window, "SSCommand7")->click();
    settle();
    ASSERT_EQ(reports.reports.size(), 1);
    EXPECT_EQ(reports.reports[0].rowCount(), CashReport::kSliceRows + 5);
}

// Each print has a work table of its own: a print made while an earlier one is still shown starts
// from no lines of its own and leaves the earlier one's as they were; the lines go when the last
// that reads them (the fill, the report shown) lets them go; a print stopped before its copy holds
// none.
TEST_F(CashReportTest, EachPrintHasItsOwnLinesUntilTheLastReaderLetsThemGo) {
    const int entries = fillPastOneSlice();
    const auto linesIn = [](const CashReportFill& filled) {
        return filled.work->db().scalar("SELECT count(*) FROM Rela2").toInt();
    };
    const QDate from(2025, 1, 1), to(2025, 12, 31);
    CashReportFill earlier = CashReport::fill(from, to, CashReportOption::Complete, QString());
    Report shown = CashReport::report(earlier, CashReportOption::Complete, from, to, QString());
    const std::weak_ptr<PrintWork> earlierLines = earlier.work;

    const CashReportFill later =
        CashReport::fill(QDate(2025, 12, 1), to, CashReportOption::DebitsOnly, QString());
    EXPECT_EQ(linesIn(later), later.lines);
    EXPECT_LT(later.lines, entries);
    EXPECT_EQ(linesIn(earlier), entries);

    earlier = {};
    EXPECT_FALSE(earlierLines.expired());  // the report shown still reads them
    EXPECT_EQ(shown.rowsAt(entries - 1, 10).size(), 1);
    shown = {};
    EXPECT_TRUE(earlierLines.expired());

    const CashReportFill cancelled = CashReport::fill(
        from, to, CashReportOption::Complete, QString(), [](qint64, qint64) { return false; });
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_EQ(cancelled.lines, 0);
    EXPECT_EQ(cancelled.work, nullptr);
    EXPECT_TRUE(CashReport::lines(cancelled).empty());
}

// The copy tells how far it has gone; the operator's "Cancelar" stops it at the next slice.
TEST_F(CashReportTest, TheCopyTellsItsProgressAndStopsWhenCancelled) {
    const int entries = CashReport::kSliceRows + 5;
    Database::open(CashBook::kFile)
        .execute(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "INSERT INTO Cada (codigo, A1, A2, A5) SELECT printf('%07d', i), '2025-06-01', "
            "'Crédito', '1,00' FROM n",
            {entries});
    QList<QPair<qint64, qint64>> told;
    const auto run = [&](bool cancel) {
        told.clear();
        return CashReport::fill(QDate(2025, 1, 1), QDate(2025, 12, 31), CashReportOption::Complete,
                                QString(), [&](qint64 done, qint64 total) {
                                    told << qMakePair(done, total);
                                    return !(cancel && done > 0);
                                });
    };
    const CashReportFill whole = run(false);
    EXPECT_FALSE(whole.cancelled);
    EXPECT_EQ(whole.lines, entries);
    EXPECT_EQ(whole.credits, Money::fromReais(entries));
    EXPECT_EQ(told.first(), qMakePair(qint64(0), qint64(entries)));
    const CashReportFill stopped = run(true);
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_EQ(stopped.lines, CashReport::kSliceRows);
    EXPECT_EQ(told.last(), qMakePair(qint64(CashReport::kSliceRows), qint64(entries)));
}

TEST_F(CashReportTest, TheCouponSubtractsDebitsAndPrintsAnEmptyPeriod) {
    const QDateTime now(QDate(2024, 12, 15), QTime(14, 30, 5));
    QStringList empty = CashReport::couponLines({}, now);
    const QStringList heading = {"  ",
                                 " ",
                                 " ",
                                 " ",
                                 " -------------------------------------  ",
                                 "        MOVIMENTO DE CAIXA  ",
                                 " DATA: 15/12/2024 HORA:14:30:05",
                                 "  ",
                                 " DESCRITIVO            VALOR",
                                 "  "};
    const auto closing = [](const QString& total) {
        return QStringList{"  ",
                           "  ",
                           "  SALDO EM CAIXA: " + total,
                           "  ",
                           "  ",
                           "      -------------------------",
                           "          Ass. funcionario ",
                           "",
                           "",
                           "",
                           " ",
                           " ",
                           " ",
                           " ",
                           " ",
                           " ",
                           QString("\x1bi")};
    };
    EXPECT_EQ(empty, heading + closing("0,00"));

    post(QDate(2024, 12, 4), "Débito", "40,00", "luz");
    post(QDate(2024, 12, 5), "Débito", "2,50", "água");
    const auto lines = CashReport::lines(
        CashReport::fill(QDate(2024, 12, 1), QDate(2024, 12, 31), CashReportOption::Coupon, "EMP"));
    const QStringList coupon = CashReport::couponLines(lines, now);
    const QStringList entries = {"luz  x  -40,00", "água  x  -2,50"};
    EXPECT_EQ(coupon, heading + entries + closing("-42,50"));
    EXPECT_EQ(lines[0].name, "EMP");
}

TEST_F(CashReportTest, TheA4ReportListsTheOptionsLinesWithTotalsAndTheBalance) {
    post(QDate(2024, 11, 20), "Débito", "1200,00", "aluguel");  // before the period, in the balance
    post(QDate(2024, 12, 5), "Crédito", "150,50", "lavagem");
    post(QDate(2024, 12, 4), "Débito", "40,00", "luz");
    post(QDate(2025, 1, 2), "Crédito", "9,00", "depois");  // after the end date
    const QStringList credit = {"2024-12-05", "0000002", "", "DINHEIRO", "lavagem", "", "150,50"};
    const QStringList debit = {"2024-12-04", "0000003", "", "DINHEIRO", "luz", "40,00", ""};
    struct Case {
        QString option;
        QList<QStringList> rows;
        QStringList totals;
    };
    const QList<Case> cases = {
        {"COMPLETO", {debit, credit}, {"Totais", "", "", "", "", "40,00", "150,50"}},
        {"SOMENTE DÉBITOS", {debit}, {"Totais", "", "", "", "", "40,00", "0,00"}},
        {"SOMENTE CRÉDITOS", {credit}, {"Totais", "", "", "", "", "0,00", "150,50"}},
    };
    QWidget* window = open("Impecx");
    control<QLineEdit>(window, "A2")->setText("01/12/2024");
    control<QLineEdit>(window, "A3")->setText("31/12/2024");
    for (const Case& c : cases) {
        reports.reports.clear();
        control<QComboBox>(window, "Combo1")->setCurrentText(c.option);
        control<QPushButton>(window, "SSCommand7")->click();
        settle();
        ASSERT_EQ(reports.reports.size(), 1) << c.option.toStdString();
        const Report& report = reports.reports[0];
        EXPECT_EQ(report.header.value(1), "Período: 01/12/2024 a 31/12/2024");
        EXPECT_EQ(report.columns[5].caption, "Débito");
        EXPECT_EQ(report.columns[6].caption, "Crédito");
        EXPECT_EQ(report.rowsAt(0, int(report.rowCount())), c.rows) << c.option.toStdString();
        EXPECT_EQ(ReportLayout::totals(report), c.totals) << c.option.toStdString();
        EXPECT_EQ(report.closing, QStringList{"Saldo em caixa até 31/12/2024: -1.089,50"});
    }

    // A report that cannot be shown is told, and the window stays for another try.
    reports.shown = false;
    control<QPushButton>(window, "SSCommand7")->click();
    settle();
    EXPECT_EQ(dialogs.lastText(), CashReportWindow::kPrintFailed);
    EXPECT_TRUE(WindowRegistry::instance().isLoaded("Impecx"));
}

// Leaving the end date checks the date and reads nothing: a cash book held by another station
// brings no message there; the print reads the balance when it runs.
TEST_F(CashReportTest, LeavingTheEndDateReadsNothing) {
    QWidget* window = open("Impecx");
    focus(control<QLineEdit>(window, "A3"));
    control<QLineEdit>(window, "A3")->setText("31/02/2024");
    {
        Database other = Database::open(CashBook::kFile);
        other.execute("BEGIN EXCLUSIVE");
        focus(control<QComboBox>(window, "Combo1"));
        other.rollback();
    }
    EXPECT_EQ(dialogs.texts(), QStringList{});
    EXPECT_EQ(control<QLineEdit>(window, "A3")->text(), "15/03/2026");
}

// A coupon of a busy day on the system printer reaches the paper whole: the entries past the
// first page, the balance, the signature line and the cut come on the pages after it.
TEST_F(CashReportTest, ALongCouponGoesOnOnNewPagesOfTheSystemPrinter) {
    {
        Database db = Database::open(CashBook::kFile);
        db.execute("DELETE FROM Cada");
        db.execute(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
            "INSERT INTO Cada (codigo, A1, A2, A3, A4, A5, A6, PLANO, NOME) "
            "SELECT printf('%07d', i), '2026-03-15', CASE WHEN i % 10 = 0 THEN 'Débito' "
            "ELSE 'Crédito' END, '', 'DINHEIRO', '12,50', 'LINHA ' || i || ' ', '', '' FROM n");
    }
    QTemporaryDir dir;
    const QString file = dir.filePath("cupom.pdf");
    Settings::setValue(Settings::kPageTarget, "pdf:" + file);
    PagePrinter::install(nullptr);
    QWidget* window = open("Impecx");
    control<QLineEdit>(window, "A2")->setText("15/03/2026");
    control<QLineEdit>(window, "A3")->setText("15/03/2026");
    control<QComboBox>(window, "Combo1")->setCurrentText("COMPLETO-CUPOM");
    dialogs.answerYes();  // "Confirma impressão?"
    control<QPushButton>(window, "SSCommand7")->click();
    settle();
    PagePrinter::install(&printer);
    EXPECT_FALSE(dialogs.wasShown(CashReportWindow::kPrintFailed));

    const QStringList pages = pdfPageTexts(file);
    ASSERT_GT(pages.size(), 1);
    // 270 credits and 30 debits of 12,50.
    expectWholeCoupon(pages, "LINHA", 300, "3.000,00");
}

TEST_F(CashReportTest, TheChosenPrinterServesTheWindowsPrintsUntilItCloses) {
    post(QDate(2026, 3, 10), "Crédito", "10,00", "a");
    auto printWith = [this](QWidget* window, const QString& option) {
        control<QComboBox>(window, "Combo1")->setCurrentText(option);
        if (option == "COMPLETO-CUPOM") dialogs.answerYes();  // "Confirma impressão?"
        control<QPushButton>(window, "SSCommand7")->click();
        settle();
    };
    QWidget* window = open("Impecx");
    const QPageSize roll(QSizeF(80, 200), QPageSize::Millimeter);
    printerChooser.answer = PrinterChoice{"Térmica do caixa", roll};
    control<QPushButton>(window, "SSCommand1")->click();
    // A cancelled dialog keeps the printer and paper chosen before.
    printerChooser.answer.reset();
    control<QPushButton>(window, "SSCommand1")->click();
    EXPECT_EQ(printerChooser.shownWith, (QStringList{"", "Térmica do caixa"}));
    EXPECT_EQ(printerChooser.shownPaper, (QList<QPageSize>{QPageSize(), roll}));

    printWith(window, "COMPLETO");
    printWith(window, "COMPLETO-CUPOM");
    ASSERT_EQ(reports.reports.size(), 1);
    ASSERT_EQ(printer.documents.size(), 1);
    EXPECT_EQ(reports.reports[0].printerName, "Térmica do caixa");
    EXPECT_EQ(printer.documents[0].printerName, "Térmica do caixa");
    EXPECT_EQ(printer.documents[0].paper, roll);  // the coupon goes on the paper picked

    // Closed and opened again, the window prints on the default printer.
    window->close();
    settle();
    window = open("Impecx");
    printWith(window, "COMPLETO");
    printWith(window, "COMPLETO-CUPOM");
    EXPECT_EQ(reports.reports.last().printerName, "");
    EXPECT_EQ(printer.documents.last().printerName, "");
    EXPECT_FALSE(printer.documents.last().paper.isValid());
}

}  // namespace
}  // namespace zelvora
