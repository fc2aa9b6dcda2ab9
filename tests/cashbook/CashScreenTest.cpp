/*
 * Checks what the cash screen lists, sums and clears as the operator moves between days, starts a
 * new entry, opens the search and reports, or meets an unreadable book. The fixture posts seven
 * rows over three days and then opens the screen, so the tests share the same known numbers and
 * sums. They act through the helpers of CashScreenTest and compare the grid's number column, the
 * three total labels and the dialogs shown.
 */
#include "cashbook/CashScreenFixture.h"
#include "core/PtBr.h"

namespace zelvora {
namespace {

using namespace test;

// The expected texts below spell this day and its neighbours out, so they have to change along
// with it.
const QDate kToday(2026, 3, 15);

class CashDayTest : public CashScreenTest {
  protected:
    void SetUp() override {
        CashScreenTest::SetUp();
        // Rows of every writer's shape, in number order, over yesterday, today and tomorrow.
        post(kToday.addDays(-1), "Crédito", "100.000,01", "manual");                   // 1
        post(kToday, "Débito", "150.000,35", "luz (*) ", "DESPESAS");                  // 2 bill
        post(kToday, "Crédito", "10,00", "ABC-1234  -  GOL  -  PRETO", std::nullopt);  // 3 gate
        post(kToday.addDays(1), "Crédito", "7,00", "amanhã");                          // 4
        post(kToday, "Crédito", "0,00", "zero");                                       // 5
        post(kToday, "Crédito", "5,50", "ABC-1234-GOL", "SERVIÇO");                    // 6 car wash
        post(kToday.addDays(-1), "Débito", "3,00", "ontem");                           // 7
        // Opened last, because the screen reads the book as it loads and the first expectations
        // are about that first list.
        openScreen();
    }
};

TEST_F(CashDayTest, ListsOneDayWithItsTotalsAndTheBalanceOfItsSpan) {
    struct Case {
        const char* name;
        std::function<void(CashDayTest&)> step;
        QStringList numbers;
        QStringList totals;  // A7, A8, A9
    };
    // Only the rows of 15/03 count: 10,00 + 0,00 + 5,50 - 150.000,35 = -149.984,85, whichever day
    // is listed. Novo adds the earlier 100.000,01 - 3,00, which gives -49.987,84; tomorrow's 7,00
    // stays out of both.
    const QString todayBalance = "-149.984,85";
    const QList<Case> cases = {
        {"at load",
         [](CashDayTest&) {},
         {"0000002", "0000003", "0000005", "0000006"},
         {"150.000,35", "15,50", todayBalance}},
        {"yesterday typed",
         [](CashDayTest& t) { t.leaveDateWith("14/03/2026"); },
         {"0000001", "0000007"},
         {"3,00", "100.000,01", todayBalance}},
        {"the same day left twice",
         [](CashDayTest& t) { t.leaveDateWith("14/03/2026"); },
         {"0000001", "0000007"},
         {"3,00", "100.000,01", todayBalance}},
        {"tomorrow typed",
         [](CashDayTest& t) { t.leaveDateWith("16/03/2026"); },
         {"0000004"},
         {"0,00", "7,00", todayBalance}},
        {"a day without rows",
         [](CashDayTest& t) { t.leaveDateWith("01/01/2026"); },
         {},
         {"0,00", "0,00", todayBalance}},
        {"a date that does not exist becomes today",
         [](CashDayTest& t) { t.leaveDateWith("31/02/2026"); },
         {"0000002", "0000003", "0000005", "0000006"},
         {"150.000,35", "15,50", todayBalance}},
        {"Novo: the balance over today and every earlier day",
         [](CashDayTest& t) { t.menu("mnuNovo"); },
         {"0000002", "0000003", "0000005", "0000006"},
         {"150.000,35", "15,50", "-49.987,84"}},
    };
    // The cases run in order on one open screen, so each starts from the day the one before it
    // left. "The same day left twice" depends on this.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.step(*this);
        EXPECT_EQ(column(6), c.numbers);
        EXPECT_EQ(totals(), c.totals);
    }
    // Checked once after the loop, so neither the day without rows nor the date that does not
    // exist may have raised a message.
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// "Apaga tudo" in the search opened from the screen: back on the screen, the day shown lists the
// empty book, with zero totals.
TEST_F(CashDayTest, AfterApagaTudoTheScreenShowsTheEmptyBook) {
    // Set up before the menu is triggered, since the handler has to be in place when the modal
    // search appears. Inside it the password and the Yes are queued before the click that asks for
    // them.
    onModal([&](QDialog* search) {
        dialogs.type(kDeletionPassword);
        dialogs.answerYes();
        mouseClick(control<QPushButton>(search, "Command1"));
    });
    menu("mnuPesquisa");
    EXPECT_EQ(count(CashBook::kFile, "Cada"), 0);
    EXPECT_EQ(column(6), QStringList());
    EXPECT_EQ(totals(), (QStringList{"0,00", "0,00", "0,00"}));
}

TEST_F(CashDayTest, LinesCarryTheEightColumns) {
    EXPECT_EQ(grid()->columnCount(), 8);
    EXPECT_EQ(grid()->horizontalHeaderItem(4)->text(), "Valor");
    EXPECT_EQ(lineAt(0), (QStringList{"15/03/2026", "Débito", "", "DINHEIRO", "150.000,35",
                                      "luz (*) ", "0000002", "DESPESAS"}));
    EXPECT_EQ(lineAt(1)[7], "");     // the gate's row has no account plan
    // The grid writes zero without its leading digit, unlike the total labels and the amount box,
    // which show 0,00.
    EXPECT_EQ(lineAt(2)[4], ",00");  // a zero amount
    EXPECT_EQ(box("A1")->text(), "15/03/2026");
    EXPECT_EQ(box("A5")->text(), "0,00");
    EXPECT_EQ(box<QComboBox>("A2")->currentText(), "Débito");
    EXPECT_EQ(focused(), box<QComboBox>("A2"));
}

TEST_F(CashDayTest, NovoClearsTheEntryAndLeavesTheFocusInTheDate) {
    // Fills the boxes without saving, so that each one Novo has to clear holds something
    // beforehand.
    fill("Crédito", "12,00", "algo");
    box("NN")->setText("0000003");
    menu("mnuNovo");
    EXPECT_EQ(box("A3")->text(), "");
    EXPECT_EQ(box<QComboBox>("A4")->currentText(), "");
    EXPECT_EQ(box("A5")->text(), "0,00");
    EXPECT_EQ(box<QComboBox>("A6")->currentText(), "");
    EXPECT_EQ(box<QComboBox>("Combo1")->currentText(), "");
    // The operation and the number are the two values Novo leaves as they were; Crédito differs
    // from the Débito shown at load, so a reset would be noticed.
    EXPECT_EQ(box<QComboBox>("A2")->currentText(), "Crédito");
    EXPECT_EQ(box("NN")->text(), "0000003");
    EXPECT_EQ(focused(), box("A1"));
    // Leaving the date box afterwards goes back to today's balance.
    focus(box<QComboBox>("A2"));
    EXPECT_EQ(label("A9"), "-149.984,85");
}

TEST_F(CashDayTest, AnUnreadableFileGivesTheMessageAnEmptyListAndZeroTotals) {
    // Dropped after the screen has listed four rows, so the checks also prove that the old lines
    // and sums are taken away. The list of texts holds a single message for the whole failed
    // refresh.
    Database::open(CashBook::kFile).execute("DROP TABLE Cada");
    leaveDateWith("14/03/2026");
    EXPECT_EQ(dialogs.texts(), QStringList{"Operação não realizada."});
    EXPECT_EQ(grid()->rowCount(), 0);
    EXPECT_EQ(totals(), (QStringList{"0,00", "0,00", "0,00"}));
}

TEST_F(CashDayTest, OpensFromTheMenusAndTheToolbarHasItsButtons) {
    EXPECT_EQ(window->windowTitle(), "Caixa");
    const QStringList menus = {"Grava  ", "Novo  ", "Exclui   ", "Pesquisa", "Relatórios", "Volta"};
    QStringList shown;
    for (QAction* a : window->findChildren<QAction*>())
        if (menus.contains(a->text())) shown << a->text();
    // Compares order as well as presence, and the texts must match to the last trailing space.
    EXPECT_EQ(shown, menus);
    EXPECT_EQ(window->findChild<QAction*>("hg")->text(), "Exclui   ");
    for (const char* b : {"Command16", "Command8", "Command11", "Command23", "Command5", "Command7",
                          "Command1", "Command3", "Command2"})
        EXPECT_NE(window->findChild<QPushButton*>(b), nullptr) << b;
    // Pesquisa and Relatórios refresh nothing when they close.
    box("A1")->setText("14/03/2026");
    QStringList shownModal;
    // One handler serves both menus: it notes the name of the window that opened and closes it at
    // once.
    onModal([&](QDialog* dialog) {
        shownModal << dialog->objectName();
        dialog->close();
    });
    menu("mnuPesquisa");
    menu("mnuRelatorios");
    // Today has four rows and the 14/03 now in the date box has two, so a list reloaded from that
    // box would show up here as 2.
    EXPECT_EQ(column(6).size(), 4);
    EXPECT_EQ(shownModal, (QStringList{"BUSCAIXA", "Impecx"}));
}

}  // namespace
}  // namespace zelvora
