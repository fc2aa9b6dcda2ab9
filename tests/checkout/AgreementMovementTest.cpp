/*
 * Checks the agreement tab of the day movement window: the list of days and stays, the coupon, the
 * two reports and the lines the reports write and read back. SetUp stores tickets around the end
 * of a year, openWindow fills in the period and the agreement, and each test then runs a command
 * and looks at the grids, the printer or the reports. The commands take the period from the boxes
 * at the moment they run, not from the list shown before. The last two tests use AgreementMovement
 * directly, to keep the lines of reports written at the same time apart.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <tuple>

#include "checkout/AgreementMovement.h"
#include "checkout/DayMovementWindow.h"
#include "checkout/MovementFixture.h"
#include "data/PrintWork.h"
#include "shell/company/CompanyRecord.h"

namespace zelvora::test {
namespace {

class AgreementMovementTest : public MovementFixture {
  protected:
    void SetUp() override {
        MovementFixture::SetUp();
        Database::open("conveni.mdb").execute("INSERT INTO CADA (A1) VALUES ('PADARIA')");
        // The tickets differ where selection could go wrong: a name in small letters, an amount
        // with one decimal, a day without its leading zero, a customer outside the agreement, a
        // stay still open and one dated after most of the tested periods.
        addTicket({"00001", "AAA1111*", "C", "30/12/2025", "08:00", "09:00", "8,00", "PADARIA"});
        addTicket({"00002", "BBB2222*", "C", "31/12/2025", "08:00", "09:00", "6,5", "padaria"});
        addTicket({"00003", "CCC3333*", "C", "2/01/2026", "08:00", "09:00", "0", "PADARIA"});
        addTicket({"00004", "DDD4444*", "N", "02/01/2026", "08:00", "09:00", "9,00", "NORMAL"});
        addTicket({"00005", "EEE5555", "0", "02/01/2026", "08:00", "", QVariant(), ""});
        // Entered on the 2nd, closed on the 3rd: the closing writes the exit date.
        addTicket({"00006", "FFF6666*", "C", "03/01/2026", "23:00", "01:00", "1.234,50", "PADARIA",
                   "BIA"});
        addTicket({"00007", "GGG7777*", "C", "04/01/2026", "08:00", "09:00", "3,00", "PADARIA"});
    }

    // Returns null when the window does not open or has another type, so callers assert before
    // using it. Nothing is listed yet: the boxes are only filled, and the caller runs the command
    // and closes the window.
    DayMovementWindow* openWindow(const QString& first, const QString& last,
                                  const QString& agreement) {
        auto* w = qobject_cast<DayMovementWindow*>(open("FECHAMENTO"));
        if (!w) return nullptr;
        control<QLineEdit>(w, "XD1")->setText(first);
        control<QLineEdit>(w, "XD2")->setText(last);
        control<QComboBox>(w, "Combo1")->setEditText(agreement);
        return w;
    }

    // Needs an item in each cell, since text() is called on whatever item() returns.
    static QStringList column(QTableWidget* grid, int c) {
        QStringList cells;
        for (int r = 0; r < grid->rowCount(); ++r) cells << grid->item(r, c)->text();
        return cells;
    }
};

TEST_F(AgreementMovementTest, ViewListsDaysAndStays) {
    // Days and counts are the first two columns of Grid4, stays is the first column of Grid2, and
    // total is the text of the label tc1.
    struct Case {
        const char* name;
        QString first, last, agreement;
        QStringList days, counts, stays;
        QString total;
    };
    // The first case adds 8,00 + 6,50 + 0 + 1.234,50 = 1.249,00 and still lists 01/01/2026 with a
    // count of 0. A period without stays shows a total of 0, while one stay worth nothing shows
    // 0,00.
    const QList<Case> cases = {
        {"across the year end",
         "30/12/2025",
         "03/01/2026",
         "PADARIA",
         {"30/12/2025", "31/12/2025", "01/01/2026", "02/01/2026", "03/01/2026"},
         {"1", "1", "0", "1", "1"},
         {"00001", "00002", "00003", "00006"},
         "1.249,00"},
        {"first day after the last", "03/01/2026", "02/01/2026", "PADARIA", {}, {}, {}, "0"},
        {"one day",
         "02/01/2026",
         "02/01/2026",
         "PADARIA",
         {"02/01/2026"},
         {"1"},
         {"00003"},
         "0,00"},
        {"empty agreement: open stays",
         "02/01/2026",
         "02/01/2026",
         "",
         {"02/01/2026"},
         {"1"},
         {"00005"},
         "0,00"},
        {"name in another letter case",
         "31/12/2025",
         "31/12/2025",
         "Padaria",
         {"31/12/2025"},
         {"1"},
         {"00002"},
         "6,50"},
        {"no stays of the agreement",
         "01/01/2026",
         "01/01/2026",
         "FARMACIA",
         {"01/01/2026"},
         {"0"},
         {},
         "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DayMovementWindow* w = openWindow(c.first, c.last, c.agreement);
        ASSERT_NE(w, nullptr);
        // Read before the command runs, to prove afterwards that listing an agreement leaves this
        // label alone.
        const QString dayTotal = control<QLabel>(w, "T1")->text();
        w->showAgreement();
        auto* grid4 = control<QTableWidget>(w, "Grid4");
        auto* grid2 = control<QTableWidget>(w, "Grid2");
        EXPECT_EQ(column(grid4, 0), c.days);
        EXPECT_EQ(column(grid4, 1), c.counts);
        EXPECT_EQ(column(grid2, 0), c.stays);
        EXPECT_EQ(control<QLabel>(w, "tc1")->text(), c.total);
        EXPECT_EQ(control<QLabel>(w, "T1")->text(), dayTotal);  // the first tabs stay as shown
        // Each case opens its own window, so this one is closed and settled before the next round.
        w->close();
        settle();
    }
}

// A mistyped year would list hundreds of thousands of days: a period longer than a year (a leap
// year included) is refused with a message by every command of the tab, and a year still lists.
TEST_F(AgreementMovementTest, PeriodLongerThanAYearIsRefused) {
    const QString refused =
        QString::fromUtf8("Período muito longo, o limite é de 366 dias, verifique.");
    // Pointers to member functions let one loop run all four commands through the same checks.
    struct Command {
        const char* name;
        void (DayMovementWindow::*run)();
    };
    const Command commands[] = {{"view", &DayMovementWindow::showAgreement},
                                {"coupon", &DayMovementWindow::printCoupon},
                                {"stays report", &DayMovementWindow::printStaysReport},
                                {"days report", &DayMovementWindow::printDaysReport}};
    for (const Command& command : commands) {
        // Both ends of a period count. From 30/12/2024 to 31/12/2025 makes 2 + 365 = 367 days,
        // just one over the limit, while the year 0026 stands for a typing error.
        for (const QString& first : {QString("01/01/0026"), QString("30/12/2024")}) {
            SCOPED_TRACE(std::string(command.name) + " from " + first.toStdString());
            DayMovementWindow* w = openWindow(first, "31/12/2025", "PADARIA");
            ASSERT_NE(w, nullptr);
            dialogs.clear();
            // With Yes ready, an empty printer can only come from the refusal and not from a No to
            // the question.
            dialogs.answerYes();  // the coupon's question
            (w->*command.run)();
            EXPECT_EQ(dialogs.lastText(), refused);
            // The message has to appear exactly once, even if a command checks the period in more
            // than one step.
            EXPECT_EQ(dialogs.texts().count(refused), 1);
            EXPECT_EQ(control<QTableWidget>(w, "Grid4")->rowCount(), 0);
            EXPECT_TRUE(printer.documents.isEmpty());
            EXPECT_TRUE(reports.reports.isEmpty());
            w->close();
            settle();
        }
    }
    // The longest period allowed is the whole leap year 2024 with 366 days. The second one starts
    // on its last day and has 1 + 364 = 365 days. The row count confirms that both ends are
    // listed.
    for (const auto& [first, last, days] : {std::tuple{"01/01/2024", "31/12/2024", 366},
                                            std::tuple{"31/12/2024", "30/12/2025", 365}}) {
        SCOPED_TRACE(first);
        DayMovementWindow* w = openWindow(first, last, "PADARIA");
        ASSERT_NE(w, nullptr);
        dialogs.clear();
        w->showAgreement();
        EXPECT_TRUE(dialogs.texts().isEmpty());
        EXPECT_EQ(control<QTableWidget>(w, "Grid4")->rowCount(), days);
        w->close();
        settle();
    }
}

TEST_F(AgreementMovementTest, ZeroAmountShowsInTheGridPattern) {
    DayMovementWindow* w = openWindow("02/01/2026", "02/01/2026", "PADARIA");
    ASSERT_NE(w, nullptr);
    w->showAgreement();
    auto* grid2 = control<QTableWidget>(w, "Grid2");
    ASSERT_EQ(grid2->rowCount(), 1);
    // The grid leaves out the zero before the comma, while the total label writes the same amount
    // as 0,00.
    EXPECT_EQ(grid2->item(0, 5)->text(), ",00");
    EXPECT_EQ(grid2->item(0, 6)->text(), "PADARIA");
}

TEST_F(AgreementMovementTest, CouponPrintsTheStaysAndTheirSum) {
    DayMovementWindow* w = openWindow("30/12/2025", "03/01/2026", "PADARIA");
    ASSERT_NE(w, nullptr);
    w->showAgreement();
    // The period changes after the list: the coupon prints what the boxes say, with its own sum.
    control<QLineEdit>(w, "XD1")->setText("03/01/2026");
    dialogs.answerYes();
    w->printCoupon();
    EXPECT_EQ(dialogs.texts(),
              QStringList{QString::fromUtf8("Confirma impressão da movimentação por convênio?")});
    // Read from the stored company data, so the expected heading follows whatever the test data
    // holds.
    const CompanyRecord company = CompanyRecord::read();
    // Only stay 00006 is dated 03/01/2026, so it alone is printed although the grid still lists
    // four stays. Its line shows 1234,50 without a thousands point, while the total shows
    // 1.234,50.
    const QStringList expected = {"  ",
                                  " ",
                                  " ",
                                  " " + company.name,
                                  " End. " + company.address,
                                  "  MOVIMENTO POR CONVENIO",
                                  "  DATA INICIO  03/01/2026",
                                  "  DATA FINAL  03/01/2026",
                                  "  CONVENIO: PADARIA",
                                  "  PLACA      ENTRADA / SAIDA       VALOR ",
                                  " " + QString(44, '-') + " ",
                                  "  00006 Tp: C R$: 1234,50",
                                  "  FFF6666*",
                                  "23:00",
                                  "01:00",
                                  "  Total... 1.234,50",
                                  " ",
                                  " ",
                                  " ",
                                  " ",
                                  " ",
                                  QString(QChar(0x1B)) + "i",
                                  " "};
    EXPECT_EQ(printer.lines(), expected);
    // Has to stop the test on a wrong count, because the loop reads the first document's first
    // page.
    ASSERT_EQ(printer.documents.size(), 1);
    for (const PageText& item : printer.documents[0].pages[0]) {
        EXPECT_EQ(item.points, 10);
        // The times are placed on the page by position, which is why they appear above as separate
        // lines. The text alone cannot show a shifted column, so the entry time's place is checked
        // too.
        if (item.text == "23:00") EXPECT_EQ(item.x, 14 * 100);
    }

    // The first coupon is removed, so that an empty list proves that No prints nothing.
    printer.documents.clear();
    dialogs.answerNo();
    w->printCoupon();
    EXPECT_TRUE(printer.documents.isEmpty());
}

// Lines as text, one line a row of fields joined by "|", for readable differences.
std::string cellsOf(const std::vector<MovementReportLineRecord>& lines) {
    // The order of the lines counts, and an empty field still keeps its place between the
    // separators, so values in the wrong field are noticed.
    QStringList cells;
    for (const auto& l : lines)
        cells << QStringList{l.empe1, l.empe2,   l.empe3, l.empe4,    l.data,
                             l.placa, l.entrada, l.saida, l.totalorca}
                     .join('|');
    return cells.join('\n').toStdString();
}

TEST_F(AgreementMovementTest, ReportsShowTheLinesOfTheirPeriod) {
    DayMovementWindow* w = openWindow("31/12/2025", "03/01/2026", "PADARIA");
    ASSERT_NE(w, nullptr);
    const CompanyRecord company = CompanyRecord::read();
    const QStringList header = {company.name, "End. " + company.address,
                                QString::fromUtf8("Entradas Convênio: PADARIA"),
                                "Data inicial: 31/12/2025 Data final: 03/01/2026"};

    // The stays report makes its own selection: showAgreement has not been called on this window.
    w->printStaysReport();
    ASSERT_EQ(reports.reports.size(), 1);
    // Use this reference only before the next report is printed, as adding to the list may move
    // its elements.
    const Report& stays = reports.reports[0];
    EXPECT_EQ(stays.name, "rela1");
    EXPECT_EQ(stays.header, header);
    // The rows carry the stored texts unchanged, such as 6,5 and 2/01/2026. Adding them up is left
    // to the report, which is why the last column must be an amount marked as summed.
    EXPECT_EQ(stays.rows,
              (QList<QStringList>{{"31/12/2025", "BBB2222*", "08:00", "09:00", "6,5"},
                                  {"2/01/2026", "CCC3333*", "08:00", "09:00", "0"},
                                  {"03/01/2026", "FFF6666*", "23:00", "01:00", "1.234,50"}}));
    EXPECT_EQ(stays.columns.last().kind, ReportColumn::Kind::Amount);
    EXPECT_TRUE(stays.columns.last().summed);
    EXPECT_EQ(stays.totalsCaption, "Total: 3 estadias");

    // The days report takes the boxes at the click (listing them again).
    control<QLineEdit>(w, "XD1")->setText("02/01/2026");
    w->printDaysReport();
    EXPECT_EQ(column(control<QTableWidget>(w, "Grid4"), 0),
              (QStringList{"02/01/2026", "03/01/2026"}));
    ASSERT_EQ(reports.reports.size(), 2);
    EXPECT_EQ(reports.reports[1].name, "rela1x");
    // value(3) gives an empty text when the header is too short, so the check fails without
    // reading past the end.
    EXPECT_EQ(reports.reports[1].header.value(3),
              "Data inicial: 02/01/2026 Data final: 03/01/2026");
    EXPECT_EQ(reports.reports[1].rows,
              (QList<QStringList>{{"02/01/2026", "1"}, {"03/01/2026", "1"}}));
}

// Another station's report still writing its lines, and the file gestor12.Mdb held by another
// program, neither stop this station's report nor are changed by it.
TEST_F(AgreementMovementTest, AnotherStationsReportNeitherStopsNorIsChangedByThisOne) {
    DayMovementWindow* w = openWindow("31/12/2025", "03/01/2026", "PADARIA");
    ASSERT_NE(w, nullptr);
    // This selection makes up the other station's lines and has its own period, so a mix with this
    // station's lines would be visible.
    const AgreementPeriod days =
        AgreementMovement::select(QDate(2026, 1, 1), QDate(2026, 1, 2), "PADARIA");
    const auto otherLines = AgreementMovement::dayLines(
        {"OUTRA", "RUA B", "PADARIA", "01/01/2026", "02/01/2026"}, days.days);
    // The returned object gives access to the written lines and their database, so it is kept
    // until they are read back at the end.
    const auto other = AgreementMovement::writeLines(otherLines);
    // The waiting time is a setting shared by all connections, so it is kept here and put back
    // afterwards. At 50 ms, a report that did run into a lock would fail quickly instead of
    // holding up the test.
    const int busyWait = Database::busyTimeoutMs();
    Database::setBusyTimeoutMs(50);
    {
        // Both locks are taken before the report is printed and released after it, so the report
        // runs while neither database can be written by anyone else.
        other->db().execute("BEGIN EXCLUSIVE");
        Database holder = Database::open("gestor12.Mdb");
        holder.execute("BEGIN EXCLUSIVE");
        w->printStaysReport();
        holder.execute("ROLLBACK");
        // The lock has to be gone before the other station's lines are read back below.
        other->db().execute("ROLLBACK");
    }
    Database::setBusyTimeoutMs(busyWait);
    EXPECT_EQ(dialogs.texts(), QStringList{});
    ASSERT_EQ(reports.reports.size(), 1);
    EXPECT_EQ(reports.reports[0].rows.size(), 3);
    EXPECT_EQ(cellsOf(AgreementMovement::readLines(*other)), cellsOf(otherLines));
}

// Two stations print an agreement's reports at once: each report reads back the lines its own
// station wrote, whatever the other station wrote between its write and its read.
TEST_F(AgreementMovementTest, AReportReadsItsOwnLinesWhenAnotherIsWrittenMeanwhile) {
    // Only the period differs between the headers; the company, address and agreement are the same
    // for both reports.
    const auto headerOf = [](const QString& first, const QString& last) {
        return AgreementReportHeader{"EMPRESA", "RUA A", "PADARIA", first, last};
    };
    // This period reaches 04/01/2026, so it also takes in ticket 00007 and gives five stays.
    const AgreementPeriod period =
        AgreementMovement::select(QDate(2025, 12, 30), QDate(2026, 1, 4), "PADARIA");
    const AgreementPeriod newYear =
        AgreementMovement::select(QDate(2026, 1, 1), QDate(2026, 1, 2), "PADARIA");
    const auto stays =
        AgreementMovement::stayLines(headerOf("30/12/2025", "04/01/2026"), period.stays);
    const auto days =
        AgreementMovement::dayLines(headerOf("01/01/2026", "02/01/2026"), newYear.days);
    // Own is written first and other second; both must read back exactly as they were written.
    struct Case {
        const char* name;
        std::vector<MovementReportLineRecord> own;
        std::vector<MovementReportLineRecord> other;
    };
    // The lists differ in length and content, and the last case has none at all, so lines left
    // over from one report would show up in the other.
    const Case cases[] = {
        {"the stays, then the days of another period", stays, days},
        {"the days, then the stays", days, stays},
        {"the stays, then an empty list", stays, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both lists are written before either is read. Reading own straight after its own write
        // would not show whether the second write had disturbed it.
        const auto own = AgreementMovement::writeLines(c.own);
        const auto other = AgreementMovement::writeLines(c.other);
        EXPECT_EQ(cellsOf(AgreementMovement::readLines(*own)), cellsOf(c.own));
        EXPECT_EQ(cellsOf(AgreementMovement::readLines(*other)), cellsOf(c.other));
    }
}

}  // namespace
}  // namespace zelvora::test
