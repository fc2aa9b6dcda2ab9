/*
 * Drives the service order window as a desk operator would: numbering, loading by number, saving,
 * deleting, amount entry, the list of a search and the hand-over of a plate. Orders are rows of
 * the table servi in servi.Mdb, keyed by CODIGO, with columns R2 to R11 matching the boxes of the
 * same names. Most tests seed rows, open the window, change boxes and then compare boxes, stored
 * rows and recorded dialogs. Setting a box's text and leaving the box are separate steps, because
 * loading an order and copying a price happen only on leaving. The expected dates rely on today
 * being 15/03/2026.
 */
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "carwash/CarWashFixture.h"
#include "shell/MainWindow.h"

namespace zelvora::test {
namespace {

class ServiceOrderScreen : public CarWashFixture {
  protected:
    // Presses Return in the box so that focus moves on and the window's handling of leaving it
    // runs. The box is focused first, since it can only be left if it had the focus.
    void leave(QWidget* w, const QString& box) {
        QWidget* field = w->findChild<QWidget*>(box);
        focus(field);
        press(field, Qt::Key_Return);
    }
    // Keeps the display order, so comparing the result with a list checks the sorting as well as
    // the content.
    QStringList items(QWidget* w, const QString& combo) {
        QStringList list;
        auto* box = control<QComboBox>(w, combo);
        for (int i = 0; i < box->count(); ++i) list << box->itemText(i);
        return list;
    }
    int orderCount() { return int(select("servi.Mdb", "SELECT * FROM servi").size()); }
};

TEST_F(ServiceOrderScreen, LoadProposesANewOpenOrder) {
    exec("SERVI2.Mdb", "INSERT INTO SERVI (cod, A1, A2) VALUES ('000001', 'POLIMENTO', '80,00')");
    exec("SERVI2.Mdb", "INSERT INTO SERVI (cod, A1, A2) VALUES ('000002', 'LAVAGEM', '30,00')");
    // The main window is opened first because N1 to N3 are compared with the company data it
    // supplies.
    open("ini");
    ServiceOrderWindow* w = openOrders();
    EXPECT_EQ(w->windowTitle(), "Ordem de Serviço");
    EXPECT_EQ(text(w, "R1"), "0001");
    // NR1 is the number of stored orders, padded to five digits, and not an order number.
    EXPECT_EQ(text(w, "NR1"), "00000");
    EXPECT_EQ(text(w, "R2"), "15/03/2026");
    EXPECT_EQ(text(w, "D1"), "15/03/2026");
    EXPECT_EQ(text(w, "D2"), "15/03/2026");
    EXPECT_EQ(text(w, "R10"), "ABERTA");
    EXPECT_EQ(text(w, "R11"), "0,00");
    for (const char* empty : {"R3", "R4", "R5", "R6", "R7", "R8", "R9", "N4"})
        EXPECT_EQ(text(w, empty), "") << empty;
    EXPECT_EQ(items(w, "R3"), (QStringList{"JOSE SILVA", "Maria Souza"}));
    EXPECT_EQ(items(w, "Combo1"), (QStringList{"JOSE SILVA", "Maria Souza"}));
    EXPECT_EQ(items(w, "R6"), (QStringList{"GOL", "ONIX"}));
    // The services come sorted by description: LAVAGEM is listed first although it was stored
    // second.
    EXPECT_EQ(items(w, "R8"), (QStringList{"LAVAGEM", "POLIMENTO"}));
    EXPECT_EQ(items(w, "R10"), (QStringList{"ABERTA", "FECHADA", "PAGO", "RECEBER"}));
    auto* main = qobject_cast<MainWindow*>(WindowRegistry::instance().find("ini"));
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(text(w, "N1"), main->companyName());
    EXPECT_EQ(text(w, "N2"), main->companyPhoneLine());
    EXPECT_EQ(text(w, "N3"), main->companyCnpj());
    // Without this, the comparison with the main window would also pass if both texts were empty.
    EXPECT_FALSE(text(w, "N1").isEmpty());
    EXPECT_TRUE(control<QRadioButton>(w, "Option1")->isChecked());
    EXPECT_FALSE(control<QRadioButton>(w, "Option2")->isChecked());
    EXPECT_EQ(control<QTableWidget>(w, "Grid2")->rowCount(), 0);
}

TEST_F(ServiceOrderScreen, NumbersFollowTheHighestStoredByValue) {
    struct Case {
        const char* name;
        QStringList stored;
        QString proposed;
    };
    // Numbers are padded to at least four digits and may grow beyond that. As text "9999" sorts
    // above "10000", which would propose 10000 a second time; by value the highest is 10000, so
    // 10001 follows.
    const Case cases[] = {
        {"empty", {}, "0001"},
        {"0001 to 0041", {}, "0042"},
        {"past 9999", {"0005", "9999"}, "10000"},
        {"a widened number", {"9999", "10000"}, "10001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("servi.Mdb", "DELETE FROM servi");
        QStringList stored = c.stored;
        // The 41 numbers of this case are generated here, which is why its stored list in the
        // table is empty.
        if (QString(c.name) == "0001 to 0041")
            for (int n = 1; n <= 41; ++n) stored << QString::number(n).rightJustified(4, '0');
        for (const QString& n : stored) addOrder(n, "01/03/2026", "JOSE SILVA");
        ServiceOrderWindow* w = openOrders();
        EXPECT_EQ(text(w, "R1"), c.proposed);
        // Counts rows, not the highest number: with 0005 and 9999 stored it shows 00002.
        EXPECT_EQ(text(w, "NR1"), QString::number(stored.size()).rightJustified(5, '0'));
        WindowRegistry::instance().unloadAll();
        settle();
    }
}

// With 41 orders stored the window proposes 0042. Once that order is saved and deleted, 41 is
// again the highest, so the same number is offered for the next order.
TEST_F(ServiceOrderScreen, SavedAndDeletedHighestNumberComesBack) {
    for (int n = 1; n <= 41; ++n)
        addOrder(QString::number(n).rightJustified(4, '0'), "01/03/2026", "JOSE SILVA");
    ServiceOrderWindow* w = openOrders();
    setText(w, "R3", "Maria Souza");
    w->save();
    ASSERT_TRUE(order("0042"));
    addCashRow("0042", "O.S.");
    dialogs.clear();
    dialogs.answerNo();
    w->deleteOrder();
    EXPECT_TRUE(order("0042")) << "answered No";
    dialogs.answerYes();
    w->deleteOrder();
    EXPECT_FALSE(order("0042"));
    // The dialogs are not cleared between the two attempts, so this is one question for the No and
    // one for the Yes, with no message after the deletion.
    EXPECT_EQ(dialogs.texts(), (QStringList{"Confirma exclusão?", "Confirma exclusão?"}));
    EXPECT_EQ(text(w, "R1"), "0042");
    EXPECT_EQ(text(w, "NR1"), "00041");
    EXPECT_EQ(text(w, "R3"), "");
    EXPECT_EQ(cashRows().size(), 1u) << "the order's cash row stays";
}

TEST_F(ServiceOrderScreen, LeavingTheNumberBoxLoadsTheOrder) {
    exec("servi.Mdb",
         "INSERT INTO servi (CODIGO, R2, R3, R4, R5, R6, R7, R8, R9, R10, R11) VALUES ('0007', "
         "'02/03/2026', 'JOSE SILVA', '9999-0000', 'XYZ9K88', 'ONIX', 'CARLOS', 'POLIMENTO', "
         "'CERA', 'PAGO', '1250,00')");
    ServiceOrderWindow* w = openOrders();
    auto* r1 = control<QLineEdit>(w, "R1");
    focus(r1);
    r1->clear();
    // The box accepts digits only, so "7a." becomes "7" while typing; the padding to "0007"
    // happens on leaving.
    typeInto(r1, "7a.");
    EXPECT_EQ(r1->text(), "7");
    press(r1, Qt::Key_Return);
    EXPECT_EQ(r1->text(), "0007");
    const QStringList expected{"02/03/2026", "JOSE SILVA", "9999-0000", "XYZ9K88", "ONIX",
                               "CARLOS",     "POLIMENTO",  "CERA",      "PAGO",    "1.250,00"};
    const QStringList boxes{"R2", "R3", "R4", "R5", "R6", "R7", "R8", "R9", "R10", "R11"};
    for (int i = 0; i < boxes.size(); ++i) EXPECT_EQ(text(w, boxes[i]), expected[i]) << i;

    // A number without an order keeps every field; the save adds it with those fields.
    focus(r1);
    r1->clear();
    typeInto(r1, "12");
    press(r1, Qt::Key_Return);
    EXPECT_EQ(r1->text(), "0012");
    EXPECT_EQ(text(w, "R5"), "XYZ9K88");
    w->save();
    ASSERT_TRUE(order("0012"));
    EXPECT_EQ(order("0012")->value("R9"), "CERA");
    // The value was shown as "1.250,00", but the row carries it without the thousands period.
    EXPECT_EQ(order("0012")->value("R11"), "1250,00");
    // The fields on screen came from 0007, so this checks that saving under 0012 added a row and
    // left the source order alone.
    EXPECT_EQ(order("0007")->value("R5"), "XYZ9K88");

    // Saving twice changes one order.
    setText(w, "R4", "1111-2222");
    w->save();
    // The two are 0007 and 0012: after its first save, 0012 counts as the loaded order and is
    // updated in place.
    EXPECT_EQ(orderCount(), 2);
    EXPECT_EQ(order("0012")->value("R4"), "1111-2222");
}

// The save's own rules: number, date and value as stored, and a stored order it did not load is
// never replaced.
TEST_F(ServiceOrderScreen, SaveStoresANumberADateAndAnAmount) {
    // One save against a table that already holds 0001 to 0003. The typed values go into R1, R2
    // and R11, and the stored ones are what the row must carry afterwards.
    struct Case {
        const char* name;
        QString typedNumber;
        QString typedDate;
        QString value;
        QString storedNumber;  // what R1 shows and the row carries after the save
        QString storedDate;
        QString storedValue;
    };
    // Typing "2" names the stored 0002, which this window never loaded, so the order moves to
    // 0004, the next after the highest. A date that is impossible, empty or has a two-digit year
    // is replaced by today's.
    const Case cases[] = {
        {"as typed", "0005", "01/03/2026", "12,5", "0005", "01/03/2026", "12,50"},
        {"padded from the menu", "5", "01/03/2026", "0,00", "0005", "01/03/2026", "0,00"},
        {"empty number", "", "01/03/2026", "", "0004", "01/03/2026", "0,00"},
        {"number of an order not loaded", "2", "01/03/2026", "3", "0004", "01/03/2026", "3,00"},
        {"impossible date", "0009", "31/02/2026", "1", "0009", "15/03/2026", "1,00"},
        {"empty date", "0009", "", "1", "0009", "15/03/2026", "1,00"},
        {"incomplete date", "0009", "01/03/26", "1", "0009", "15/03/2026", "1,00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("servi.Mdb", "DELETE FROM servi");
        for (const char* n : {"0001", "0002", "0003"}) addOrder(n, "01/03/2026", "JOSE SILVA");
        ServiceOrderWindow* w = openOrders();
        // The boxes are set without being left, so the padding and the date check have to come
        // from save() itself, as when it is run from the menu.
        setText(w, "R1", c.typedNumber);
        setText(w, "R2", c.typedDate);
        setText(w, "R3", "Maria Souza");
        setText(w, "R11", c.value);
        w->save();
        EXPECT_EQ(text(w, "R1"), c.storedNumber);
        const auto row = order(c.storedNumber);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->value("R3"), "Maria Souza");
        EXPECT_EQ(row->value("R2"), c.storedDate);
        EXPECT_EQ(row->value("R11"), c.storedValue);
        // Order 0002 must keep its client even in the case that typed its number.
        EXPECT_EQ(order("0002")->value("R3"), "JOSE SILVA");
        EXPECT_EQ(dialogs.lastText(), "Operação realizada com sucesso.");
        WindowRegistry::instance().unloadAll();
        settle();
    }
}

// A number another station took after the window proposed it moves to the next free one.
TEST_F(ServiceOrderScreen, NumberTakenMeanwhileMovesOn) {
    ServiceOrderWindow* w = openOrders();
    ASSERT_EQ(text(w, "R1"), "0001");
    // Inserted while the window still holds 0001 as its own proposal, so the save finds the number
    // occupied.
    addOrder("0001", "15/03/2026", "JOSE SILVA");
    setText(w, "R3", "Maria Souza");
    w->save();
    EXPECT_EQ(text(w, "R1"), "0002");
    EXPECT_EQ(order("0001")->value("R3"), "JOSE SILVA");
    EXPECT_EQ(order("0002")->value("R3"), "Maria Souza");
    // Saved again, the order keeps its new number.
    setText(w, "R4", "123");
    w->save();
    // Two orders, the other station's and this one: the second save updates 0002 instead of moving
    // on to 0003.
    EXPECT_EQ(orderCount(), 2);
    EXPECT_EQ(order("0002")->value("R4"), "123");
}

// The client is required: the save stops before writing, names the field and puts the focus on R3.
TEST_F(ServiceOrderScreen, SaveWithoutClientStoresNothing) {
    ServiceOrderWindow* w = openOrders();
    w->save();
    EXPECT_EQ(dialogs.texts(), QStringList{"O campo [Cliente], não pode ficar em branco."});
    EXPECT_TRUE(control<QComboBox>(w, "R3")->hasFocus());
    EXPECT_EQ(orderCount(), 0);
}

TEST_F(ServiceOrderScreen, ServiceBoxCopiesTheCataloguePrice) {
    exec("SERVI2.Mdb", "INSERT INTO SERVI (cod, A1, A2) VALUES ('000001', 'POLIMENTO', '80,00')");
    ServiceOrderWindow* w = openOrders();
    struct Case {
        QString service;
        QString valueBefore;
        QString valueAfter;
    };
    // The description is matched without regard to case. A service that is not in the catalogue,
    // or an empty box, leaves the value already entered.
    const Case cases[] = {{"POLIMENTO", "12,00", "80,00"},
                          {"polimento", "12,00", "80,00"},
                          {"ESPELHAMENTO", "12,00", "12,00"},
                          {"", "12,00", "12,00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.service.toStdString());
        // Set again for each case, so a price copied by the previous case cannot be taken for this
        // one's result.
        setText(w, "R11", c.valueBefore);
        setText(w, "R8", c.service);
        leave(w, "R8");
        EXPECT_EQ(text(w, "R11"), c.valueAfter);
    }
}

TEST_F(ServiceOrderScreen, ValueBoxTakesOnlyAnAmount) {
    ServiceOrderWindow* w = openOrders();
    auto* r11 = control<QLineEdit>(w, "R11");
    struct Case {
        QString typed;
        QString shownWhileTyping;
        QString shownAfter;
    };
    // In "12a,5,3" the letter and the second comma are refused, leaving 12,53. In "12a.5,3" the
    // period already serves as the decimal mark, so the comma is refused. In "1.250,00" the period
    // stands for thousands and the comma is accepted. An emptied box becomes 0,00.
    const Case cases[] = {{"12a,5,3", "12,53", "12,53"}, {"12a.5,3", "12.53", "12,53"},
                          {"1250", "1250", "1.250,00"},  {"1.250,00", "1.250,00", "1.250,00"},
                          {"35.5", "35.5", "35,50"},     {"", "", "0,00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        focus(r11);
        r11->clear();
        typeInto(r11, c.typed);
        EXPECT_EQ(r11->text(), c.shownWhileTyping);
        press(r11, Qt::Key_Return);
        EXPECT_FALSE(r11->hasFocus());
        EXPECT_EQ(r11->text(), c.shownAfter);
    }
    // What the box shows is what the order stores.
    setText(w, "R3", "Maria Souza");
    focus(r11);
    r11->clear();
    typeInto(r11, "1.250,00");
    press(r11, Qt::Key_Return);
    w->save();
    // Shown with the thousands period, stored without it.
    EXPECT_EQ(order(text(w, "R1"))->value("R11"), "1250,00");
}

TEST_F(ServiceOrderScreen, NewOrderClearsTheOrderAndTheList) {
    addOrder("0003", "15/03/2026", "JOSE SILVA");
    ServiceOrderWindow* w = openOrders();
    // D1 and D2 both start at today's date, so the order seeded for 15/03/2026 is found without
    // setting a range.
    w->searchByDate();
    ASSERT_EQ(control<QTableWidget>(w, "Grid2")->rowCount(), 1);
    setText(w, "R1", "0003");
    // Leaving the number box loads 0003, so the new order below has real fields to clear.
    leave(w, "R1");
    ASSERT_EQ(text(w, "R3"), "JOSE SILVA");
    trigger(w, "fgf");
    EXPECT_EQ(control<QTableWidget>(w, "Grid2")->rowCount(), 0);
    EXPECT_EQ(text(w, "TL"), "10,00") << "the total of the last search stays";
    EXPECT_EQ(text(w, "R1"), "0004");
    EXPECT_EQ(text(w, "R3"), "");
    EXPECT_EQ(text(w, "R5"), "");
    EXPECT_EQ(text(w, "R10"), "ABERTA");
    EXPECT_EQ(text(w, "R11"), "0,00");
    EXPECT_EQ(text(w, "NR1"), "00001");
    EXPECT_TRUE(control<QComboBox>(w, "R3")->hasFocus());
}

TEST_F(ServiceOrderScreen, HandOverFillsPlateAndModelOfANewOrder) {
    addOrder("0001", "15/03/2026", "JOSE SILVA");
    // Into a window that is not open: loaded hidden, the load's defaults kept.
    auto* w = WindowRegistry::instance().load<ServiceOrderWindow>("servico");
    ASSERT_NE(w, nullptr);
    // Called before the window is activated: the plate and model must survive its being shown,
    // next to the number and status proposed by the load.
    w->prefill({"ABC1234", "GOL"});
    activate(w);
    EXPECT_EQ(text(w, "R1"), "0002");
    EXPECT_EQ(text(w, "R5"), "ABC1234");
    EXPECT_EQ(text(w, "R6"), "GOL");
    EXPECT_EQ(text(w, "R10"), "ABERTA");
    EXPECT_TRUE(control<QLineEdit>(w, "R1")->hasFocus());

    // Into an open window showing a stored order: a new order first, the stored one untouched.
    setText(w, "R1", "0001");
    leave(w, "R1");
    ASSERT_EQ(text(w, "R3"), "JOSE SILVA");
    // With a stored order on screen, prefill first starts a new one. Otherwise the next save would
    // write this plate into order 0001.
    w->prefill({"XYZ9K88", "ONIX"});
    EXPECT_EQ(text(w, "R1"), "0002");
    EXPECT_EQ(text(w, "R3"), "");
    EXPECT_EQ(text(w, "R5"), "XYZ9K88");
    EXPECT_EQ(text(w, "R6"), "ONIX");
    setText(w, "R3", "Maria Souza");
    w->save();
    EXPECT_EQ(order("0001")->value("R5"), "ABC1234");
    EXPECT_EQ(order("0002")->value("R5"), "XYZ9K88");
}

TEST_F(ServiceOrderScreen, DoubleClickOnTheListShowsTheOrder) {
    addOrder("0003", "15/03/2026", "JOSE SILVA", "PAGO", "7,00", "KLM4455", "ONIX");
    ServiceOrderWindow* w = openOrders();
    auto* grid = control<QTableWidget>(w, "Grid2");
    auto* tabs = control<QTabWidget>(w, "SSTab1");
    // Starts on the list's tab, so that the return to tab 0 after the double click can be seen.
    tabs->setCurrentIndex(1);
    emit grid->cellDoubleClicked(0, 0);  // an empty list: nothing happens
    // Still the proposed number, the next after the stored 0003, so the click on the empty list
    // loaded nothing.
    EXPECT_EQ(text(w, "R1"), "0004");
    w->searchByDate();
    // Sets the current cell as well, because emitting the signal by hand does not select a row as
    // a real double click would.
    grid->setCurrentCell(0, 2);
    emit grid->cellDoubleClicked(0, 2);
    settle();
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(text(w, "R1"), "0003");
    EXPECT_EQ(text(w, "R5"), "KLM4455");
    EXPECT_EQ(text(w, "R10"), "PAGO");
}

// Runs one order through the buttons: Command16 saves it, Command8 starts a new one, Command11
// deletes and Command7 closes the window.
TEST_F(ServiceOrderScreen, PictureButtonsRunTheCommands) {
    ServiceOrderWindow* w = openOrders();
    setText(w, "R3", "Maria Souza");
    control<QPushButton>(w, "Command16")->click();
    settle();
    EXPECT_TRUE(order("0001"));
    control<QPushButton>(w, "Command8")->click();
    settle();
    EXPECT_EQ(text(w, "R1"), "0002");
    // Only the text is set and the box is not left, so the deletion goes by the number shown and
    // the order need not be loaded first.
    setText(w, "R1", "0001");
    dialogs.answerYes();
    control<QPushButton>(w, "Command11")->click();
    settle();
    EXPECT_FALSE(order("0001"));
    // A QPointer turns null when its widget is destroyed, so the closing can be checked without
    // touching w, which is dangling by then.
    QPointer<QWidget> guard(w);
    control<QPushButton>(w, "Command7")->click();
    settle();
    EXPECT_TRUE(guard.isNull()) << "Volta closes and unloads the window";
}

}  // namespace
}  // namespace zelvora::test
