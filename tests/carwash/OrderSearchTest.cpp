/*
 * Checks the order window's search, by period and by client, and the report made from its result.
 * The fixture stores eight orders before each test; most tests then fill the date and client
 * boxes, run a search and read back the grid Grid2 and the total box TL. The report is tested
 * through the window, where it must follow the last search and not the boxes, and directly, where
 * writeReportLines stores a list and OrderReport::build reads it back. The expected lists and
 * totals are worked out from those eight orders, so changing one order can shift several cases.
 */
#include <QPushButton>

#include "carwash/CarWashFixture.h"
#include "carwash/OrderReport.h"
#include "carwash/OrderSearch.h"
#include "data/PrintWork.h"

namespace zelvora::test {
namespace {

// Orders months apart, two on one day, one in mixed-case client, one whose date or value cannot
// be read.
class OrderSearchTab : public CarWashFixture {
  protected:
    void SetUp() override {
        CarWashFixture::SetUp();
        addOrder("0001", "31/01/2024", "JOSE SILVA", "ABERTA", "10,00", "AAA1111", "GOL");
        addOrder("0002", "15/03/2024", "Maria Souza", "FECHADA", "2,50", "BBB2222", "ONIX");
        addOrder("0003", "15/03/2024", "JOSE SILVA", "PAGO", "1250", "CCC3333", "GOL");
        addOrder("0004", "01/02/2024", "JOSE SILVA", "RECEBER", "abc", "DDD4444", "GOL");
        // Day 32 here and the empty date of 0006 fit no period, so neither number appears in an
        // expected list below: a search over the whole of 2024 finds five orders, not seven.
        addOrder("0005", "32/01/2024", "JOSE SILVA", "ABERTA", "5,00", "EEE5555", "GOL");
        addOrder("0006", "", "JOSE SILVA", "ABERTA", "5,00", "FFF6666", "GOL");
        addOrder("0007", "20/06/2023", "JOSE SILVA", "ABERTA", "5,00", "GGG7777", "GOL");
        // 0010 shares its day with 0002 and 0003, which pins down how ties are sorted: highest
        // number first.
        addOrder("0010", "15/03/2024", "JOSE SILVA", "ABERTA", "1,00", "HHH8888", "GOL");
    }
    QStringList listedNumbers(QWidget* w) {
        QStringList numbers;
        auto* grid = control<QTableWidget>(w, "Grid2");
        for (int r = 0; r < grid->rowCount(); ++r) numbers << grid->item(r, 0)->text();
        return numbers;
    }
};

TEST_F(OrderSearchTab, ListsThePeriodNewestFirstWithItsTotal) {
    struct Case {
        const char* name;
        QString from, to, client;
        QStringList numbers;
        QString total;
    };
    // The longest total is 1,00 + 1250,00 + 2,50 + 0 + 10,00 = 1.263,50, the unreadable abc of
    // 0004 counting as zero. An empty list shows a bare 0, while a list holding just 0004 shows
    // 0,00.
    const Case cases[] = {
        {"months apart, newest day first, ties by number",
         "01/01/2024",
         "31/03/2024",
         "",
         {"0010", "0003", "0002", "0004", "0001"},
         "1.263,50"},
        {"bounds included",
         "31/01/2024",
         "15/03/2024",
         "",
         {"0010", "0003", "0002", "0004", "0001"},
         "1.263,50"},
        {"one day", "15/03/2024", "15/03/2024", "", {"0010", "0003", "0002"}, "1.253,50"},
        {"start after end", "16/03/2024", "01/03/2024", "", {}, "0"},
        {"nothing in the period", "01/01/2025", "31/12/2025", "", {}, "0"},
        {"a year before", "01/01/2023", "31/12/2023", "", {"0007"}, "5,00"},
        {"client as stored", "01/01/2024", "31/12/2024", "Maria Souza", {"0002"}, "2,50"},
        {"client in other letter case", "01/01/2024", "31/12/2024", "MARIA SOUZA", {}, "0"},
        {"client with a trailing blank", "01/01/2024", "31/12/2024", "Maria Souza ", {}, "0"},
        {"unreadable value counts zero",
         "01/02/2024",
         "01/02/2024",
         "JOSE SILVA",
         {"0004"},
         "0,00"},
    };
    // One window serves all the cases, so each search must also replace the rows and total left by
    // the one before; the reversed period, for instance, has to clear the three rows of the
    // one-day case.
    ServiceOrderWindow* w = openOrders();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setText(w, "D1", c.from);
        setText(w, "D2", c.to);
        // An empty client takes the search by date, because a client search without a client only
        // brings up a message and keeps the old list.
        if (c.client.isEmpty()) {
            w->searchByDate();
        } else {
            setText(w, "Combo1", c.client);
            w->searchByClient();
        }
        EXPECT_EQ(listedNumbers(w), c.numbers);
        EXPECT_EQ(text(w, "TL"), c.total);
    }
}

TEST_F(OrderSearchTab, RowsShowTheCellsOfTheList) {
    ServiceOrderWindow* w = openOrders();
    setText(w, "D1", "15/03/2024");
    setText(w, "D2", "15/03/2024");
    control<QPushButton>(w, "Command1")->click();
    settle();
    auto* grid = control<QTableWidget>(w, "Grid2");
    ASSERT_EQ(grid->rowCount(), 3);
    // Row 1 is 0003, since 0010 of the same day sorts above it. Its value was stored as 1250 and
    // the list shows it as 1.250,00.
    EXPECT_EQ(gridRow(grid, 1),
              (QStringList{"0003", "GOL", "CCC3333", "JOSE SILVA", "1.250,00", "PAGO"}));
    EXPECT_EQ(shownHeading(grid, 3).toStdString(), "Cliente");
    EXPECT_EQ(grid->item(1, 0)->background(), grid->item(0, 0)->background()) << "not striped";
}

TEST_F(OrderSearchTab, ClientSearchWithoutClientKeepsTheList) {
    ServiceOrderWindow* w = openOrders();
    setText(w, "D1", "01/01/2024");
    setText(w, "D2", "31/12/2024");
    w->searchByDate();
    // The five rows must be there before the refused search, otherwise finding them unchanged
    // afterwards would prove nothing.
    ASSERT_EQ(listedNumbers(w).size(), 5);
    dialogs.clear();
    control<QPushButton>(w, "Command2")->click();
    settle();
    EXPECT_EQ(dialogs.texts(), QStringList{"Selecione o cliente."});
    EXPECT_EQ(listedNumbers(w).size(), 5);
    EXPECT_EQ(text(w, "TL"), "1.263,50");
}

TEST_F(OrderSearchTab, DateBoxLeftInvalidGetsToday) {
    ServiceOrderWindow* w = openOrders();
    control<QTabWidget>(w, "SSTab1")->setCurrentIndex(1);
    auto* d1 = control<QLineEdit>(w, "D1");
    focus(d1);
    d1->setText("31/02/2024");
    // Setting the text from code does not leave the box; moving the focus to D2 does, and only
    // then is D1 corrected. February has no day 31, so the test clock's date takes its place.
    focus(control<QLineEdit>(w, "D2"));
    EXPECT_EQ(d1->text(), "15/03/2026");
}

TEST_F(OrderSearchTab, ReportTakesTheListAsShownUnderItsOwnPeriod) {
    ServiceOrderWindow* w = openOrders();
    setText(w, "D1", "01/03/2024");
    setText(w, "D2", "31/03/2024");
    w->searchByDate();
    // The boxes change after the search: the report still shows the period that was searched.
    setText(w, "D1", "01/01/2020");
    setText(w, "D2", "02/01/2020");
    control<QPushButton>(w, "Command3")->click();
    settle();
    ASSERT_EQ(reports.reports.size(), 1);
    const Report& report = reports.reports[0];
    EXPECT_TRUE(report.header.contains("01/03/2024 até 31/03/2024"));
    ASSERT_EQ(report.columns.size(), 6);
    // Index 4 is the value, the fifth of the six cells in each row below.
    EXPECT_EQ(report.columns[4].kind, ReportColumn::Kind::Amount);
    EXPECT_TRUE(report.columns[4].summed);
    EXPECT_EQ(report.rows,
              (QList<QStringList>{{"0010", "GOL", "HHH8888", "JOSE SILVA", "1,00", "ABERTA"},
                                  {"0003", "GOL", "CCC3333", "JOSE SILVA", "1.250,00", "PAGO"},
                                  {"0002", "ONIX", "BBB2222", "Maria Souza", "2,50", "FECHADA"}}));
    EXPECT_EQ(report.closing, QStringList{"Quantidade de O.S.: 3"});

    // After "Novo" the list is empty, and so is the report.
    trigger(w, "fgf");
    w->report();
    // An empty list still produces a report, one without rows.
    ASSERT_EQ(reports.reports.size(), 2);
    EXPECT_TRUE(reports.reports[1].rows.isEmpty());
}

// Two stations print the order report at once: each report shows the list its own station
// wrote, whatever the other station wrote between its write and its report.
TEST_F(OrderSearchTab, AReportShowsItsOwnListWhenAnotherIsWrittenMeanwhile) {
    const auto listOf = [](const QDate& from, const QDate& to) {
        return OrderSearch::search(from, to).rows;
    };
    // March gives 0010, 0003 and 0002; the longer period adds 0004, 0001 and 0007, so the two
    // lists differ in length as well as content.
    const std::vector<OrderListRow> march = listOf(QDate(2024, 3, 1), QDate(2024, 3, 31));
    const std::vector<OrderListRow> year = listOf(QDate(2023, 1, 1), QDate(2024, 12, 31));
    struct Case {
        const char* name;
        std::vector<OrderListRow> own;
        std::vector<OrderListRow> other;
    };
    const Case cases[] = {
        {"a month, then a longer list", march, year},
        {"a list, then an empty one", year, {}},
        {"an empty list, then a month", {}, march},
    };
    const auto cellsOf = [](const std::vector<OrderListRow>& rows) {
        QList<QStringList> cells;
        for (const OrderListRow& row : rows) cells << row.cells();
        return cells;
    };
    // The same March dates are passed for every list, the one reaching back to 2023 included, and
    // all its rows are still expected: build does not filter the lines by the period it is given.
    const auto reportOf = [](PrintWork& lines) {
        return OrderReport::build(lines, {"EMPRESA"}, QDate(2024, 3, 1), QDate(2024, 3, 31));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both lists are written before either is read. If they shared one store, the first report
        // would show the rows of the second list, or none at all when that list is empty.
        const auto own = OrderSearch::writeReportLines(c.own);
        const auto other = OrderSearch::writeReportLines(c.other);
        const Report report = reportOf(*own);
        EXPECT_EQ(report.rows, cellsOf(c.own));
        EXPECT_EQ(report.closing, QStringList{QString("Quantidade de O.S.: %1").arg(c.own.size())});
        // Building the first report must also leave the other station's lines in place.
        EXPECT_EQ(reportOf(*other).rows, cellsOf(c.other));
    }
}

}  // namespace
}  // namespace zelvora::test
