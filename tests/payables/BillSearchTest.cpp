/*
 * Tests the window that lists bills by date, supplier or document and opens one from its code box
 * or from a row. SetUp() stores six bills, each differing in a way that some search must include
 * or leave out, and then opens the window. The searches are mostly called directly, while the
 * focus tests work through the boxes. The list, the count in NN and the total in D11 are checked
 * separately, because a document search renews the list and the total but not the count.
 */
#include "payables/BillDialog.h"
#include "payables/BillFixture.h"
#include "payables/BillSearchWindow.h"
#include "shell/common/Routines.h"

namespace zelvora {
namespace {

using namespace test;

class BillSearchTest : public ZelvoraTest {
  protected:
    void SetUp() override {
        // The base set-up runs first, since the bills and the window depend on what it prepares.
        ZelvoraTest::SetUp();
        // Open and settled, "Pagar" and "Receber", due on and beyond the bounds, one document in
        // other letter case, one supplier in other letter case.
        storeBill({.code = "000001",
                   .due = "2026-03-15",
                   .document = "NF-10",
                   .amount = "12,50",
                   .supplier = "Alfa"});
        // Due on the lowest date of the range, so it must be included, and it sorts before 000001
        // in a date search.
        storeBill({.code = "000002",
                   .due = "1900-01-01",
                   .document = "nf-20",
                   .amount = "100,00",
                   .supplier = "Beta"});
        // The settled bill: it shares its document with 000001, but only the search for every bill
        // lists it.
        storeBill({.code = "000003",
                   .due = "2026-03-10",
                   .document = "NF-10",
                   .amount = "0,50",
                   .supplier = "Alfa",
                   .status = "F"});
        // Same due date as 000001 but "Receber", so a date search for that day must leave it out.
        storeBill({.code = "000004",
                   .operation = "Receber",
                   .due = "2026-03-15",
                   .document = "NF-40",
                   .amount = "100,00",
                   .supplier = "Alfa"});
        // Due on the last day of the range and written "alfa", so the date search finds it and the
        // supplier search for "Alfa" does not.
        storeBill({.code = "000005",
                   .due = "2999-12-30",
                   .document = "NF-50",
                   .amount = "0,50",
                   .supplier = "alfa"});
        // Due one day past the range, so date searches miss it, while the document search finds it
        // in spite of the lower case.
        storeBill({.code = "000006",
                   .due = "2999-12-31",
                   .document = "nf-10",
                   .amount = "12,50",
                   .supplier = "Alfa"});
        search = static_cast<BillSearchWindow*>(open("BUSCON"));
    }
    QLineEdit* edit(const char* name) { return control<QLineEdit>(search, name); }
    QTableWidget* grid() { return control<QTableWidget>(search, "Grid1"); }
    QString label(const char* name) { return control<QLabel>(search, name)->text(); }
    // Looks at the second row, so a list of one row counts as unstriped whatever its colour.
    bool striped() {
        return grid()->rowCount() > 1 && grid()->item(1, 0)->background().color() == kStripeColour;
    }

    BillSearchWindow* search = nullptr;
};

TEST_F(BillSearchTest, LoadShowsTodayAndAnEmptyList) {
    EXPECT_EQ(search->windowTitle(), "Busca - Contas");
    EXPECT_EQ(edit("A2")->text(), "15/03/2026");
    EXPECT_EQ(edit("A3")->text(), "15/03/2026");
    EXPECT_EQ(label("NN"), "0");
    EXPECT_EQ(label("D11"), "0,00");
    EXPECT_EQ(grid()->rowCount(), 0);
    EXPECT_EQ(grid()->columnCount(), 7);
    EXPECT_EQ(grid()->horizontalHeaderItem(6)->text(), "Histórico");
    // Integer division, so the expected width is 186 pixels.
    EXPECT_EQ(grid()->columnWidth(4), 2800 / 15);
}

// Runs every search on one window. The boxes keep their values between cases, so the order
// matters: the first case needs the dates set at opening, which later cases overwrite.
TEST_F(BillSearchTest, SearchesAndRefreshListTheirBills) {
    struct Case {
        const char* name;
        std::function<void()> run;
        QStringList codes;
        QString count;
        QString total;
        bool striped;
        QString codeBox;
    };
    // Covers 000005 on its last day and stops one day before 000006.
    const auto wholeRange = [this] {
        edit("A2")->setText("01/01/1900");
        edit("A3")->setText("30/12/2999");
    };
    // Totals can be checked by hand: 000002, 000001 and 000005 give 100,00 + 12,50 + 0,50 =
    // 113,00. Date searches sort by due date, the full list by code. The document search still
    // shows the count 6 of the full list before it, though it lists two bills worth 25,00.
    const QList<Case> cases = {
        {"date search at load",
         [this] { search->searchByDate(); },
         {"000001"},
         "1",
         "12,50",
         false,
         "7"},
        {"date search over the whole range",
         [&] {
             wholeRange();
             search->searchByDate();
         },
         {"000002", "000001", "000005"},
         "3",
         "113,00",
         true,
         "7"},
        {"supplier search, letter case counting",
         [&] {
             wholeRange();
             control<QComboBox>(search, "D9")->setEditText("Alfa");
             search->searchBySupplier();
         },
         {"000001"},
         "1",
         "12,50",
         false,
         "7"},
        {"every bill",
         [this] { search->searchAll(); },
         {"000001", "000002", "000003", "000004", "000005", "000006"},
         "6",
         "226,00",
         true,
         "7"},
        {"document in other letter case",
         [this] {
             search->searchAll();
             edit("Text2")->setText("NF-10");
             search->searchByDocument();
         },
         {"000001", "000006"},
         "6",
         "25,00",
         false,
         "7"},
        {"refresh after a change",
         [&] {
             search->searchAll();
             wholeRange();
             search->billListRefresh();
         },
         {"000002", "000001", "000005"},
         "3",
         "113,00",
         false,
         ""},
        {"refresh with an invalid end date stops at today",
         [&] {
             // The end date is emptied in code and not left, so it reaches the refresh invalid.
             // Today then ends the range and 000005 drops out, leaving 112,50.
             edit("A2")->setText("01/01/1900");
             edit("A3")->clear();
             search->billListRefresh();
         },
         {"000002", "000001"},
         "2",
         "112,50",
         false,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A marker that shows which runs empty the code box: the searches keep it, a refresh that
        // lists bills clears it.
        edit("Text1")->setText("7");
        c.run();
        EXPECT_EQ(gridColumn(grid(), 5), c.codes);
        EXPECT_EQ(label("NN"), c.count);
        EXPECT_EQ(label("D11"), c.total);
        EXPECT_EQ(striped(), c.striped);
        EXPECT_EQ(edit("Text1")->text(), c.codeBox);
    }
}

// Row 2 holds 000003, as the full list is in code order. Its amount of 0,50 appears as ",50",
// without the leading zero that totals have.
TEST_F(BillSearchTest, ListCellsShowTheBill) {
    search->searchAll();
    EXPECT_EQ(grid()->item(2, 0)->text(), "10/03/2026");
    EXPECT_EQ(grid()->item(2, 1)->text(), "NF-10");
    EXPECT_EQ(grid()->item(2, 2)->text(), ",50");
    EXPECT_EQ(grid()->item(2, 3)->text(), "Boleto");
    EXPECT_EQ(grid()->item(2, 4)->text(), "Alfa");
    EXPECT_EQ(grid()->item(2, 6)->text(), "Conta");
}

TEST_F(BillSearchTest, RefreshWithNothingListedKeepsTheCodeBox) {
    // No bill is due between these dates, so the refresh ends with an empty list.
    edit("A2")->setText("01/01/2030");
    edit("A3")->setText("01/01/2031");
    edit("Text1")->setText("000001");
    search->billListRefresh();
    EXPECT_EQ(grid()->rowCount(), 0);
    EXPECT_EQ(label("D11"), "0,00");
    EXPECT_EQ(label("NN"), "0");
    EXPECT_EQ(edit("Text1")->text(), "000001");
    // With true the code box is cleared even though nothing is listed.
    search->billListRefresh(true);
    EXPECT_EQ(edit("Text1")->text(), "");
}

TEST_F(BillSearchTest, DateBoxesFallBackWhenLeft) {
    focus(edit("A2"));
    // An empty start date becomes the lowest date of the range once the focus moves on, not today
    // as in the entry window.
    edit("A2")->clear();
    focus(edit("A3"));
    EXPECT_EQ(edit("A2")->text(), "01/01/1900");
    // Both boxes are now invalid, but the focus is in A3. Leaving that one box must correct both.
    edit("A2")->setText("31/02/2024");
    edit("A3")->setText("31/02/2024");
    focus(edit("Text1"));
    EXPECT_EQ(edit("A2")->text(), "01/01/1900");
    EXPECT_EQ(edit("A3")->text(), "30/12/2999");
}

TEST_F(BillSearchTest, SupplierSearchWithAnEmptySupplierDoesNothing) {
    // Fills the list first, so that the six rows still there prove the supplier search did not
    // touch it.
    search->searchAll();
    search->searchBySupplier();
    EXPECT_EQ(grid()->rowCount(), 6);
}

TEST_F(BillSearchTest, DocumentSearchRunsWhenTheBoxIsLeftAndMovesToTheCodeBox) {
    focus(edit("Text2"));
    typeInto(edit("Text2"), "nf-20");
    // Return acts like leaving the box: it starts the search and moves the focus on to the code
    // box.
    press(edit("Text2"), Qt::Key_Return);
    EXPECT_EQ(gridColumn(grid(), 5), QStringList{"000002"});
    EXPECT_EQ(QApplication::focusWidget(), edit("Text1"));
    // Nothing was listed before, so the count stays 0 although the list now has one row.
    EXPECT_EQ(label("NN"), "0");
}

TEST_F(BillSearchTest, TheCodeBoxOpensABillOnlyWhenTypedIn) {
    QStringList opened;
    // Notes the code of the opened bill and closes the dialog at once, since a modal dialog would
    // hold up the test.
    onModal([&](QDialog* dialog) {
        opened << control<QLineEdit>(dialog, "NN")->text();
        dialog->close();
    });
    focus(edit("Text1"));
    // A short code is filled up with zeros, so "5" becomes "000005" before the bill is opened.
    typeInto(edit("Text1"), "5");
    focus(edit("Text2"));
    EXPECT_EQ(edit("Text1")->text(), "000005");
    EXPECT_EQ(opened, QStringList{"000005"});
    // Left again without typing: the same bill does not open again.
    focus(edit("Text1"));
    focus(edit("Text2"));
    EXPECT_EQ(opened.size(), 1);
    focus(edit("Text1"));
    focus(edit("Text2"));
    // Text changed by code is not typing, so leaving the emptied box opens nothing either.
    edit("Text1")->clear();
    focus(edit("Text1"));
    focus(edit("Text2"));
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(BillSearchTest, DoubleClickOpensTheBillOfTheRow) {
    QStringList opened;
    onModal([&](QDialog* dialog) {
        opened << control<QLineEdit>(dialog, "D4")->text();
        dialog->close();
    });
    search->searchAll();
    // Shortens the code in the row, so the double click has to pad it to 000004 and write it back
    // before opening the bill.
    grid()->item(3, 5)->setText("4");
    // The signal names column 0 while the code is in column 5, so only the row decides which bill
    // opens.
    emit grid()->cellDoubleClicked(3, 0);
    EXPECT_EQ(grid()->item(3, 5)->text(), "000004");
    EXPECT_EQ(opened, QStringList{"NF-40"});
}

}  // namespace
}  // namespace zelvora
