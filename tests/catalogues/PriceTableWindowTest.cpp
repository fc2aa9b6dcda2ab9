/*
 * Drives the price table window through its boxes, buttons and grids, then checks both what the
 * window shows and what PriceTables, TariffLookup and DailyRate read back from the store. SetUp
 * opens a new window for each test, and the helpers type, click and call settle before the checks
 * run. Questions are answered in advance, so answerYes or answerNo has to come before the action
 * that asks. Tab 0 works on the general table in Grid1; tab 1 works on the named tables, with
 * their names in Grid3 and the rows of one of them in Grid2.
 */
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "catalogues/PriceTableWindow.h"
#include "catalogues/PriceTables.h"
#include "catalogues/TariffLookup.h"
#include "data/Database.h"
#include "support/ZelvoraTest.h"

namespace zelvora {
namespace {

using namespace test;

// Collects the cells from top to bottom, so one comparison checks content, count and order. Each
// cell needs an item: item() returns null for an unset cell, and text() on it would crash.
QStringList column(QTableWidget* grid, int c) {
    QStringList cells;
    for (int r = 0; r < grid->rowCount(); ++r) cells << grid->item(r, c)->text();
    return cells;
}

class PriceTableWindowTest : public ZelvoraTest {
  protected:
    // The base SetUp runs first, so the window opens on prepared data. A failed ASSERT here makes
    // GoogleTest skip the test body, which is why the tests use window without checking it again.
    void SetUp() override {
        ZelvoraTest::SetUp();
        window = open("conve");
        ASSERT_NE(window, nullptr);
    }
    // Line edits are the default type; any other control has to name its own, as in
    // box<QComboBox>("NN1").
    template <typename T = QLineEdit>
    T* box(const char* name) {
        return control<T>(window, name);
    }
    // Types into a box and moves on with Enter, as the operator does.
    void enter(const char* name, const QString& text) {
        QLineEdit* edit = box(name);
        focus(edit);
        // With the old text selected, typing replaces it. Without this, a 2 typed into a box that
        // shows 00 would be added to the zeros.
        edit->selectAll();
        typeInto(edit, text);
        press(edit, Qt::Key_Return);
    }
    // Asks for the minutes first to last of one hour at one price. These are the boxes of tab 0,
    // so a test that has moved to the named tables selects tab 0 again before calling this.
    void fillGeneral(const QString& hour, const QString& first, const QString& last,
                     const QString& value) {
        enter("g1", hour);
        enter("g2", first);
        enter("g3", last);
        enter("A2", value);
        box<QPushButton>("Command2")->click();
        settle();
    }
    void selectTab(int index) {
        box<QTabWidget>("SSTab1")->setCurrentIndex(index);
        settle();
    }
    // Emits the grid's signal instead of sending mouse events, so the row need not be visible. The
    // current cell is moved first, as a real double click does, so a handler may use either the
    // row it receives or the current one.
    void doubleClick(const char* grid, int row) {
        auto* g = box<QTableWidget>(grid);
        g->setCurrentCell(row, 0);
        emit g->cellDoubleClicked(row, 0);
        settle();
    }

    QWidget* window = nullptr;
};

// With no rows even row 0 is out of range, so the double click handler has to check the row before
// it reads a cell or asks a question.
TEST_F(PriceTableWindowTest, OpensWithEmptyTablesAndTheShippedDailyRate) {
    EXPECT_EQ(window->windowTitle(), "Cadastro de Tabela de horários e  Convênios");
    EXPECT_EQ(box<QTableWidget>("Grid1")->rowCount(), 0);
    EXPECT_EQ(box("ddd")->text(), "0,00");
    EXPECT_EQ(box("A2")->text(), "0,00");
    // A double click on an empty list asks nothing.
    emit box<QTableWidget>("Grid1")->cellDoubleClicked(0, 0);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(PriceTableWindowTest, FillOfAWholeHourListsTheStoredRows) {
    enter("g1", "1");
    enter("g2", "0");
    enter("g3", "59");
    enter("A2", "5");
    // Enter walks the boxes to the fill button.
    EXPECT_TRUE(box<QPushButton>("Command2")->hasFocus());
    box<QPushButton>("Command2")->click();
    settle();
    auto* grid = box<QTableWidget>("Grid1");
    // This has to stop the test on a wrong count, because item(59, 0) would be null in a shorter
    // grid. Minutes 0 to 59 make 60 rows, so row 59 is 01:59.
    ASSERT_EQ(grid->rowCount(), 60);
    EXPECT_EQ(grid->item(0, 0)->text(), "01:00");
    EXPECT_EQ(grid->item(59, 0)->text(), "01:59");
    EXPECT_EQ(grid->item(59, 1)->text(), "5,00");
    // The boxes are ready for the next range of the same hour and value.
    EXPECT_EQ(box("g1")->text(), "01");
    EXPECT_EQ(box("g2")->text(), "00");
    EXPECT_EQ(box("g3")->text(), "00");
    EXPECT_TRUE(box("g1")->hasFocus());
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// Minute 11 lies in both ranges. The first fill stores it at 2,00, the second adds only minute 12
// at 8,00, and the grid has to show 2,00 for 00:11 although 8 was typed last.
TEST_F(PriceTableWindowTest, RefillShowsTheStoredPriceNotTheTypedOne) {
    fillGeneral("00", "10", "11", "2");
    fillGeneral("00", "11", "12", "8");
    auto* grid = box<QTableWidget>("Grid1");
    EXPECT_EQ(column(grid, 0), (QStringList{"00:10", "00:11", "00:12"}));
    EXPECT_EQ(column(grid, 1), (QStringList{"2,00", "2,00", "8,00"}));
}

// The limit of 59 is inclusive. A last minute of 60 refuses the whole range, so the valid minutes
// 0 to 59 are not stored either, and the wrong number stays in its box to be corrected.
TEST_F(PriceTableWindowTest, LastMinuteOfSixtyIsRefused) {
    enter("g1", "01");
    enter("g2", "0");
    enter("g3", "60");
    box<QPushButton>("Command2")->click();
    settle();
    EXPECT_EQ(dialogs.lastText(), "Minuto final errado o limite é 59, verifique.");
    EXPECT_TRUE(PriceTables::normalRows().empty());
    EXPECT_EQ(box("g3")->text(), "60");
}

TEST_F(PriceTableWindowTest, APriceThatIsNotAnAmountNeverReachesTheStore) {
    enter("g1", "01");
    enter("g2", "0");
    enter("g3", "5");
    focus(box("A2"));
    // setText puts the word in without any key presses, so the check made on leaving the box has
    // to catch it.
    box("A2")->setText("cinco");
    focus(box<QPushButton>("Command2"));  // leaving the box
    EXPECT_EQ(dialogs.lastText(), kNotAnAmountMessage);
    // The message alone is not enough: a fill requested straight after it must still store no row.
    box<QPushButton>("Command2")->click();
    settle();
    EXPECT_TRUE(PriceTables::normalRows().empty());
}

TEST_F(PriceTableWindowTest, DailyRateIsSavedOnLeavingAndRefusedWhenNotAnAmount) {
    // The box shows two decimals, 25,50, while the store keeps the typed text 25,5. The readText
    // check after the refused word below relies on this.
    enter("ddd", "25,5");
    EXPECT_EQ(DailyRate::read(), Money::fromCents(2550));
    EXPECT_EQ(box("ddd")->text(), "25,50");

    enter("ddd", "vinte");
    EXPECT_EQ(dialogs.lastText(), kNotAnAmountMessage);
    EXPECT_EQ(DailyRate::readText(), "25,5");

    // An emptied box means a rate of zero, not a refused text. Moving the focus to another box is
    // what saves it, as no button is pressed.
    box("ddd")->clear();
    focus(box("g1"));
    EXPECT_EQ(DailyRate::readText(), "0,00");
    EXPECT_EQ(box("ddd")->text(), "0,00");

    // A rate pasted as people copy it is stored as the box shows it.
    focus(box("ddd"));
    box("ddd")->selectAll();
    QApplication::clipboard()->setText("R$ 1.250,00");
    box("ddd")->paste();
    focus(box("g1"));
    EXPECT_EQ(box("ddd")->text(), "1.250,00");
    EXPECT_EQ(DailyRate::readText(), "1.250,00");
    EXPECT_EQ(DailyRate::read(), Money::fromReais(1250));
}

// A price copied from a spreadsheet cell brings its line end along: pasted with Ctrl+V or the
// context menu's "Colar" in the daily rate or the general table's value, it is read as every
// amount box reads it, and the daily rate is stored as the box shows it.
TEST_F(PriceTableWindowTest, APricePastedWithItsLineEndIsTakenAsTheAmount) {
    // The amount is what the box must show both right after the paste and after the focus has left
    // it.
    struct Case {
        const char* box;
        QString copied;
        bool fromMenu;
        std::string amount;
    };
    const QList<Case> cases = {
        {"ddd", "R$ 24,00\n", false, "24,00"},
        {"ddd", "R$ 24,00\n", true, "24,00"},
        {"ddd", "R$ 1.250,00\r\n", false, "1.250,00"},
        {"ddd", "36,90\r\n", true, "36,90"},
        {"A2", "R$ 2,50\n", false, "2,50"},
        {"A2", "1.250,00\r\n", true, "1.250,00"},
    };
    for (const Case& c : cases) {
        // Line ends are written out as \r and \n to keep the trace on one line. The text is copied
        // first because replace changes the string it is called on.
        SCOPED_TRACE(QString("%1: %2%3")
                         .arg(c.box, QString(c.copied).replace("\r", "\\r").replace("\n", "\\n"),
                              c.fromMenu ? " (Colar)" : " (Ctrl+V)")
                         .toStdString());
        QLineEdit* price = box(c.box);
        // Leaves a value that differs from each expected amount, so a paste that does nothing
        // cannot pass.
        enter(c.box, "1");
        focus(price);
        price->selectAll();
        QApplication::clipboard()->setText(c.copied);
        if (c.fromMenu) {
            chooseFromContextMenu(price, QKeySequence::Paste);
        } else {
            QTest::keyClick(price, Qt::Key_V, Qt::ControlModifier);
            settle();
        }
        EXPECT_EQ(price->text().toStdString(), c.amount);
        focus(box("g1"));
        EXPECT_EQ(price->text().toStdString(), c.amount);
        // Only the daily rate is stored on leaving its box; the value of the general table waits
        // for a fill.
        if (QString(c.box) == "ddd") EXPECT_EQ(DailyRate::readText().toStdString(), c.amount);
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" | ").toStdString();
    }
}

TEST_F(PriceTableWindowTest, DeletingOneMinuteAsksFirst) {
    fillGeneral("00", "01", "03", "1");
    // Answering No has to leave all three minutes. The same double click answered with Yes then
    // removes row 1, which is 00:02.
    dialogs.answerNo();
    doubleClick("Grid1", 1);
    EXPECT_EQ(PriceTables::normalRows().size(), 3u);
    EXPECT_EQ(dialogs.shown().last().caption, "Tabela");

    dialogs.answerYes();
    doubleClick("Grid1", 1);
    EXPECT_EQ(dialogs.lastText(), "Lançamento excluido.");
    EXPECT_EQ(column(box<QTableWidget>("Grid1"), 0), (QStringList{"00:01", "00:03"}));

    dialogs.answerYes();
    box<QPushButton>("Command3")->click();
    settle();
    EXPECT_EQ(dialogs.shown().last().text, "Confirma exclusão da tabela toda?");
    EXPECT_EQ(box<QTableWidget>("Grid1")->rowCount(), 0);
}

TEST_F(PriceTableWindowTest, NamedTableFillListsItsRowsAndItsNameAfterReload) {
    selectTab(1);
    box<QPushButton>("Command4")->click();
    settle();
    EXPECT_EQ(dialogs.lastText(), "Entre com o nome da tabela.");

    // The name goes into an editable combo box, so enter(), which works on line edits, cannot be
    // used for it.
    auto* name = box<QComboBox>("NN1");
    focus(name);
    name->setEditText("Farmácia");
    enter("NN2", "1");
    enter("NN3", "5");
    enter("NN4", "7");
    enter("NN5", "3,5");
    box<QPushButton>("Command4")->click();
    settle();
    EXPECT_EQ(column(box<QTableWidget>("Grid2"), 0), (QStringList{"01:05", "01:06", "01:07"}));
    EXPECT_EQ(column(box<QTableWidget>("Grid2"), 1), (QStringList{"3,50", "3,50", "3,50"}));
    EXPECT_EQ(TariffLookup::specialPrice("Farmácia", "01:06"), Money::fromCents(350));
    // The new name shows in the lists from the next load.
    EXPECT_EQ(box<QTableWidget>("Grid3")->rowCount(), 0);
    // load() reads the names from the store again. The cast is needed because the fixture holds
    // the window as a plain QWidget.
    static_cast<PriceTableWindow*>(window)->load();
    EXPECT_EQ(column(box<QTableWidget>("Grid3"), 0), QStringList{"Farmácia"});
    EXPECT_EQ(name->count(), 1);
}

TEST_F(PriceTableWindowTest, DoubleClickDeletesFromTheTableShownNotTheTypedName) {
    PriceTables::fillSpecial("Banco", {"00", 1, 2}, "1");
    PriceTables::fillSpecial("Hotel", {"00", 1, 2}, "2");
    static_cast<PriceTableWindow*>(window)->load();
    selectTab(1);
    // Names are listed in alphabetical order, so row 0 is Banco and row 1 is Hotel. Grid2 now
    // shows Hotel's rows, and the name typed next must not redirect the deletion.
    doubleClick("Grid3", 1);  // Hotel
    box<QComboBox>("NN1")->setEditText("Banco");
    dialogs.answerYes();
    doubleClick("Grid2", 0);
    EXPECT_EQ(PriceTables::specialRows("Hotel").size(), 1u);
    EXPECT_EQ(PriceTables::specialRows("Banco").size(), 2u);

    // Deleting the whole named table asks with its name and removes it from the lists.
    box<QComboBox>("NN1")->setEditText("Banco");
    dialogs.answerYes();
    box<QPushButton>("Command1")->click();
    settle();
    EXPECT_EQ(dialogs.shown().last().text, "Confirma exclusão da tabela: Banco");
    EXPECT_EQ(column(box<QTableWidget>("Grid3"), 0), QStringList{"Hotel"});
}

}  // namespace
}  // namespace zelvora

namespace zelvora {
namespace {

// An hour that is not a number makes keys that no stay ever has: both tables refuse it.
TEST_F(PriceTableWindowTest, HourThatIsNotANumberIsRefused) {
    // A plain number conversion would accept -1 and +1, so the signs are tried as well as a letter
    // and a space inside.
    for (const char* hour : {"1a", "-1", "+1", "1 2"}) {
        SCOPED_TRACE(hour);
        selectTab(0);
        // Drops the messages of the previous round, otherwise an old "Hora errada" could satisfy
        // the check.
        dialogs.clear();
        fillGeneral(hour, "00", "05", "2,00");
        EXPECT_EQ(dialogs.lastText(), "Hora errada, verifique.");
        EXPECT_EQ(QApplication::focusWidget(), box("g1"));

        selectTab(1);
        dialogs.clear();
        auto* name = box<QComboBox>("NN1");
        focus(name);
        name->setEditText("Farmácia");
        enter("NN2", hour);
        enter("NN3", "0");
        enter("NN4", "5");
        box<QPushButton>("Command4")->click();
        settle();
        EXPECT_EQ(dialogs.lastText(), "Hora errada, verifique.");
    }
    // Counted in the files themselves after all four hours, so a row stored under an odd key would
    // show up too.
    EXPECT_EQ(Database::open("t1.MDB").scalar("SELECT COUNT(*) FROM a1").toInt(), 0);
    EXPECT_EQ(Database::open("t2.MDB").scalar("SELECT COUNT(*) FROM a1").toInt(), 0);
}

}  // namespace
}  // namespace zelvora
