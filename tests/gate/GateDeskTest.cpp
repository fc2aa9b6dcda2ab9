/*
 * Drives the gate desk window as an operator would, with key presses, typed text and button
 * clicks, and checks the fields, lists and state it leaves. A test usually stores its rows first
 * and then opens the desk, because opening it loads the rates, the counters and the car park list.
 * A lookup starts when the number box is left; it fills the fields, works out the length of the
 * stay up to the test clock and prices it. The command wiring is shared by the whole process, so
 * the fixture saves and restores it around a test.
 */
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>

#include "data/Database.h"
#include "gate/GateDesk.h"
#include "gate/GateDeskActions.h"
#include "shell/common/Session.h"
#include "support/ZelvoraTest.h"

namespace zelvora {
namespace {

using test::control;
using test::focus;
using test::press;
using test::typeInto;

// The kind of exitTime matters: QString("") stores an empty text, which marks a car still inside,
// while a default QVariant stores NULL, as the fee receipts here have. The amount works the same
// way, and leaving it out stores NULL.
void storeTicket(const QString& number, const QString& plate, const QVariant& exitTime,
                 const QString& type, const QString& entryTime = "08:15",
                 const QString& date = "15/03/2026", const QString& amount = QString()) {
    Database db = Database::open("CADA.mdb");
    db.execute(
        "INSERT INTO PEDIDO (Codigo, A1, A2, A4, A7, A10, A11, D, x1, x2) "
        "VALUES (?,?,?,?,?,?,?,?,?,?)",
        {number, plate, entryTime, exitTime, amount.isNull() ? QVariant() : QVariant(amount),
         QString("GOL"), type, date, QString(""), QString("Prata")});
}

// The key is a length of stay as hh:mm, such as "02:15", and must match the key worked out by the
// lookup exactly to be found. The price is stored as raw text, so tests can also store blank or
// unreadable prices.
void storePrice(const QString& key, const QString& price) {
    Database db = Database::open("t1.MDB");
    db.execute("INSERT INTO a1 (a1, a2) VALUES (?, ?)", {key, price});
}

// The length of stay the lookup left on the desk, when it worked one out.
std::optional<StayLength> stayLength(GateDesk* desk) {
    // Two levels can be empty: there may be no stay at all, or a stay whose length could not be
    // worked out. Both come back as nullopt.
    const auto stay = desk->exitState().stay;
    return stay ? stay->length : std::nullopt;
}

// The price the lookup left for the stay on the desk ("" when it priced none).
QString stayPrice(GateDesk* desk) {
    const auto stay = desk->exitState().stay;
    return stay ? stay->price.price.format() : QString();
}

// Reads the cells from top to bottom, so comparing the result also checks the order of the rows. A
// cell without an item reads as an empty string, the same as an item with no text.
QStringList column(QTableWidget* grid, int col) {
    QStringList cells;
    for (int r = 0; r < grid->rowCount(); ++r)
        cells << (grid->item(r, col) ? grid->item(r, col)->text() : QString());
    return cells;
}

class GateDeskTest : public test::ZelvoraTest {
  protected:
    void SetUp() override {
        ZelvoraTest::SetUp();
        // Keeps the wiring found before the test body runs. A test may replace it with lambdas
        // that capture its local variables by reference, and those must not stay wired for the
        // next test.
        saved_ = GateDesk::wiring();
    }
    void TearDown() override {
        ZelvoraTest::TearDown();
        GateDesk::wire(saved_);
    }
    GateDesk* openDesk() {
        auto* desk = qobject_cast<GateDesk*>(open(GateDesk::kName));
        // This check cannot be an ASSERT, since googletest allows fatal assertions only in
        // functions that return void. On failure the caller therefore receives null.
        EXPECT_NE(desk, nullptr);
        return desk;
    }
    // Types a ticket number into nr and leaves it for the exit button, as the operator does.
    void lookUp(GateDesk* desk, const QString& number) {
        auto* nr = control<QLineEdit>(desk, "nr");
        focus(nr);
        // A finished lookup leaves the zero-padded number in nr, for example "00007" after typing
        // 7. Tests that look up a second ticket therefore empty the box before they call this
        // again.
        typeInto(nr, number);
        press(nr, Qt::Key_Return);
    }

  private:
    GateDeskActions saved_;
};

TEST_F(GateDeskTest, LoadFillsCaptionPrintContextRateModelsAndTheCarParkList) {
    {
        // The rate is changed before the desk opens because it is read on opening. It is stored as
        // "25" and expected back as "25,00", which shows that the desk formats it.
        Database db = Database::open("ddd.MDB");
        db.execute("UPDATE ddd SET ddd = '25'");
    }
    storeTicket("00001", "AAA1111", QString(""), "0");
    storeTicket("00002", "BBB2222*", QString("09:00"), "N");
    storeTicket("00003", "CCC3333", QVariant(), "5");
    storeTicket("00004", "DDD4444", QString(""), "2");
    // Type "1" with an empty exit time still takes a space in the list, although classifyStay
    // calls such a row closed. The list goes by the exit time, and its type column stays blank for
    // this row.
    storeTicket("00005", "EEE5555", QString(""), "1");

    GateDesk* desk = openDesk();
    ASSERT_NE(desk, nullptr);
    EXPECT_EQ(desk->objectName(), "ACESSO");
    EXPECT_TRUE(desk->windowTitle().startsWith("Entrada e Saída - Operador: "));
    const GatePrintContext context = desk->printContext();
    EXPECT_EQ(context.companyName, "ESTACIONAMENTO E LAVA-RÁPIDO MODELO");
    EXPECT_EQ(context.phoneLine, "Tel: (11) 3456-7890");
    EXPECT_EQ(context.cnpj, "12.345.678/0001-95");
    EXPECT_EQ(context.address, "Rua das Acácias, 100 - Centro - São Paulo/SP");
    EXPECT_EQ(context.channel, "USB");
    EXPECT_EQ(context.fontSize, "9");
    EXPECT_EQ(context.ticketNumber, "");
    EXPECT_EQ(desk->exitState().dailyRate, "25,00");
    EXPECT_EQ(desk->entryState().entryFee, "0,00");
    EXPECT_EQ(desk->fieldText("N6"), "NAO NOS RESPONSABILIZAMOS POR OBJETOS");
    EXPECT_EQ(desk->fieldText("D"), "15/03/2026");
    EXPECT_EQ(desk->fieldText("H"), "10:30");
    EXPECT_EQ(desk->fieldText("A11"), "1");
    EXPECT_FALSE(control<QWidget>(desk, "Frame1")->isVisible());

    auto* grid = control<QTableWidget>(desk, "Grid1");
    EXPECT_EQ(grid->columnCount(), 9);
    EXPECT_EQ(grid->horizontalHeaderItem(6)->text(), "Cód.");
    // In the car park: empty exit time; a fee receipt (no exit time) is not listed.
    EXPECT_EQ(column(grid, 0), QStringList({"00005", "00004", "00001"}));
    EXPECT_EQ(column(grid, 8), QStringList({"", "Mensalista", "Rotativo"}));
    EXPECT_EQ(column(grid, 5), QStringList({"", "", ""}));
    EXPECT_EQ(desk->fieldText("g1"), "50");
    EXPECT_EQ(desk->fieldText("g2"), "3");
    // 50 spaces less the 3 listed cars. The closed ticket 00002 and the fee receipt 00003 do not
    // take a space.
    EXPECT_EQ(desk->fieldText("g3"), "47");
}

TEST_F(GateDeskTest, CaptionAndHeaderComeFromTheSession) {
    // Loading this window first gives the session a company header. The test then replaces the
    // name alone and copies the other parts from that header, which is why the header is asserted
    // before it is dereferenced.
    ASSERT_NE(WindowRegistry::instance().load("ini"), nullptr);
    Session& session = Session::current();
    ASSERT_TRUE(session.company().has_value());
    session.setOperatorName("MARIA");
    session.setCompany(CompanyHeader{"PARK CENTRO", session.company()->phoneLine,
                                     session.company()->cnpj, session.company()->address});
    GateDesk* desk = openDesk();
    EXPECT_EQ(desk->windowTitle(), "Entrada e Saída - Operador: MARIA");
    EXPECT_EQ(desk->printContext().companyName, "PARK CENTRO");
    // The copies are not refreshed while the desk stays open.
    session.setOperatorName("JOSE");
    desk->limpa();
    EXPECT_EQ(desk->windowTitle(), "Entrada e Saída - Operador: MARIA");
    EXPECT_EQ(desk->printContext().operatorName, "JOSE");  // read at the moment of use
}

TEST_F(GateDeskTest, ClockTicksEveryHalfSecondThroughTheClockSeam) {
    GateDesk* desk = openDesk();
    auto* timer = desk->findChild<QTimer*>("Timer1");
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 500);
    // The clock is moved past midnight and tick() is called directly, so the test does not wait
    // for the timer. Both date fields have to follow the time into the new day.
    clock.set(2026, 3, 16, 0, 5);
    desk->tick();
    EXPECT_EQ(desk->fieldText("H"), "00:05");
    EXPECT_EQ(desk->fieldText("D"), "16/03/2026");
    EXPECT_EQ(desk->fieldText("dd"), "16/03/2026");
}

TEST_F(GateDeskTest, FunctionKeysReachTheirCommandsWhateverTheModifiers) {
    QStringList ran;
    // Starts from a copy of the current wiring, so that the commands not replaced here keep their
    // normal behaviour.
    GateDeskActions actions = GateDesk::wiring();
    actions.recordExit = [&](GateDesk&) { ran << "F2"; };
    actions.recordEntry = [&](GateDesk&) { ran << "F6"; };
    actions.carWash = [&](GateDesk&) { ran << "F7"; };
    GateDesk::wire(actions);
    GateDesk* desk = openDesk();
    auto* a1 = control<QLineEdit>(desk, "A1");
    auto* nr = control<QLineEdit>(desk, "nr");

    focus(a1);
    press(a1, Qt::Key_F5);
    EXPECT_EQ(QApplication::focusWidget(), nr);
    press(nr, Qt::Key_F2, Qt::ShiftModifier);
    press(nr, Qt::Key_F6, Qt::ControlModifier);
    EXPECT_EQ(ran, QStringList({"F2", "F6"}));
    // The function keys must not leave any text in the box that had the focus.
    EXPECT_TRUE(nr->text().isEmpty());

    // QPointer becomes null when the desk is destroyed, so the check below can be made without
    // touching the deleted object. The raw pointers desk, a1 and nr must not be used after F7.
    QPointer<GateDesk> alive(desk);
    press(nr, Qt::Key_F7);
    test::settle();
    EXPECT_EQ(ran.last(), "F7");
    EXPECT_TRUE(alive.isNull());  // F7 closes the desk after the car wash
}

TEST_F(GateDeskTest, F1ClearsButKeepsTheLockF3UnlocksAndFocusesThePlate) {
    storeTicket("00007", "ABC1234", QString(""), "0");
    GateDesk* desk = openDesk();
    lookUp(desk, "7");
    // These two checks make sure there is something to clear. The row has an empty exit time, so
    // the 10:30 in A4 is the current time of the test clock.
    ASSERT_TRUE(desk->entryLocked());
    ASSERT_EQ(desk->fieldText("A4"), "10:30");

    auto* nr = control<QLineEdit>(desk, "nr");
    focus(nr);
    press(nr, Qt::Key_F1);
    EXPECT_EQ(desk->fieldText("A4"), "");
    EXPECT_EQ(desk->fieldText("N"), "");
    EXPECT_EQ(desk->fieldText("nr"), "");
    EXPECT_EQ(stayPrice(desk), "");
    EXPECT_FALSE(stayLength(desk));  // F1 leaves nothing of the stay for F2
    EXPECT_TRUE(desk->entryLocked());

    press(nr, Qt::Key_F3);
    EXPECT_FALSE(desk->entryLocked());
    EXPECT_FALSE(stayLength(desk));
    EXPECT_EQ(QApplication::focusWidget(), control<QLineEdit>(desk, "A1"));
}

TEST_F(GateDeskTest, LookupByNumberLoadsTheStayAndPricesItFromTheGeneralTable) {
    // From 08:15 to the clock's 10:30 is 02:15, the key of this row. The price is stored as "6,5"
    // and shown as "6,50".
    storePrice("02:15", "6,5");
    storeTicket("00007", "ABC1234", QString(""), "0");
    GateDesk* desk = openDesk();
    lookUp(desk, "7");

    EXPECT_EQ(desk->fieldText("nr"), "00007");
    EXPECT_EQ(desk->fieldText("N"), "00007");
    EXPECT_EQ(desk->fieldText("A1"), "ABC1234");
    EXPECT_EQ(desk->fieldText("A3"), "ABC1234");
    EXPECT_EQ(desk->fieldText("A2"), "08:15");
    EXPECT_EQ(desk->fieldText("A4"), "10:30");
    EXPECT_EQ(desk->fieldText("A10"), "GOL");
    EXPECT_EQ(desk->fieldText("A9"), "Prata");
    EXPECT_EQ(desk->exitState().stayDate, "15/03/2026");
    ASSERT_TRUE(stayLength(desk));
    EXPECT_EQ(stayLength(desk)->key, "02:15");
    EXPECT_EQ(stayLength(desk)->length, "02:15");
    EXPECT_EQ(stayPrice(desk), "6,50");
    EXPECT_TRUE(desk->entryLocked());
    EXPECT_EQ(desk->loadedStay(), LoadedStay::Open);
    EXPECT_TRUE(desk->holdsOpenStay());
    // After a successful lookup the focus moves on to this button, so the operator can go on
    // without the mouse.
    EXPECT_EQ(QApplication::focusWidget(), control<QPushButton>(desk, "Command6"));
}

TEST_F(GateDeskTest, LookupOfAStayBegunYesterdayUsesTheWholeLengthAsKey) {
    storePrice("07:20", "30");
    storeTicket("00009", "ABC1234", QString(""), "0", "22:50", "14/03/2026");
    // The exit moment comes from the clock, so it must be set before the lookup. From 22:50 to
    // midnight is 01:10, and 06:10 more makes 07:20, or 26400 seconds. The price is found under
    // "07:20", not under the seconds.
    clock.set(2026, 3, 15, 6, 10);
    GateDesk* desk = openDesk();
    lookUp(desk, "9");
    const auto stay = stayLength(desk);
    ASSERT_TRUE(stay);
    EXPECT_EQ(stay->entryMoment, "14/03/2026 22:50:00");
    EXPECT_EQ(stay->exitMoment, "15/03/2026 06:10:00");
    EXPECT_EQ(stay->length, "26400");
    EXPECT_EQ(stay->key, "07:20");
    EXPECT_EQ(stay->days, 1);
    EXPECT_EQ(stayPrice(desk), "30,00");
}

// The one pricing of a stay: no row, a blank price or a price that is not an amount in the
// general table all price a same-day stay at the daily rate; a ticket without an entry time is
// not priced, and keeps nothing of the stay looked up before it.
TEST_F(GateDeskTest, LookupPricesEveryStayOnceOrNotAtAll) {
    {
        Database db = Database::open("ddd.MDB");
        db.execute("UPDATE ddd SET ddd = '25,00'");
    }
    // With the clock at 10:30 the three tickets reach the three fallbacks: 00007 from 08:15 gives
    // 02:15, which has no row; 00006 from 09:30 gives 01:00, whose price is blank; 00005 from
    // 09:00 gives 01:30, whose price is a word.
    storePrice("01:00", "");
    storePrice("01:30", "doze");
    storeTicket("00007", "ABC1234", QString(""), "0");
    storeTicket("00006", "DEF5678", QString(""), "0", "09:30");
    storeTicket("00005", "GHI9012", QString(""), "0", "09:00");
    storeTicket("00008", "SENHA01", QString(""), "0", "");
    GateDesk* desk = openDesk();
    for (const char* number : {"7", "6", "5"}) {
        SCOPED_TRACE(number);
        desk->setFieldText("nr", "");
        lookUp(desk, number);
        EXPECT_EQ(stayPrice(desk), "25,00");
    }
    desk->setFieldText("nr", "");
    lookUp(desk, "8");
    EXPECT_EQ(desk->fieldText("N"), "00008");
    // The lookup just before this one left 25,00, so an empty price here shows that the old stay
    // was dropped and not carried over to a ticket that cannot be priced.
    EXPECT_EQ(stayPrice(desk), "");
}

TEST_F(GateDeskTest, ClosedStaysAndFeeReceiptsLoadForReprintButAreNotOpenForCheckout) {
    storeTicket("00002", "BBB2222*", QString("09:00"), "N");
    storeTicket("00003", "CCC3333", QVariant(), "5", "10:00", "15/03/2026", "150,00");
    GateDesk* desk = openDesk();

    lookUp(desk, "2");
    EXPECT_EQ(desk->fieldText("A1"), "BBB2222*");
    EXPECT_EQ(desk->fieldText("N"), "00002");
    // The row is found and its fields are filled as for an open stay. What keeps it from being
    // checked out again is loadedStay, so code that records an exit has to ask holdsOpenStay and
    // not look at the fields.
    EXPECT_EQ(desk->loadedStay(), LoadedStay::Closed);
    EXPECT_FALSE(desk->holdsOpenStay());

    focus(control<QLineEdit>(desk, "nr"));
    desk->setFieldText("nr", "");
    lookUp(desk, "3");
    EXPECT_EQ(desk->loadedStay(), LoadedStay::FeeReceipt);
    EXPECT_FALSE(desk->holdsOpenStay());
}

TEST_F(GateDeskTest, NumberNotFoundKeepsTheEarlierFieldsButLoadsNothing) {
    storeTicket("00007", "ABC1234", QString(""), "0");
    GateDesk* desk = openDesk();
    lookUp(desk, "7");
    focus(control<QLineEdit>(desk, "nr"));
    desk->setFieldText("nr", "");
    lookUp(desk, "123456");
    EXPECT_EQ(desk->fieldText("nr"), "123456");
    // The fields still show the earlier ticket, so filled fields are no proof that a stay is
    // loaded. The state goes back to None, which keeps 00007 from being taken as open under
    // another number. A number longer than five digits is left as typed.
    EXPECT_EQ(desk->fieldText("N"), "00007");
    EXPECT_EQ(desk->fieldText("A1"), "ABC1234");
    EXPECT_EQ(desk->loadedStay(), LoadedStay::None);
    EXPECT_FALSE(desk->holdsOpenStay());
}

TEST_F(GateDeskTest, NumberBoxTakesDigitsOnlyAndEmptyChangesNothing) {
    GateDesk* desk = openDesk();
    auto* nr = control<QLineEdit>(desk, "nr");
    focus(nr);
    typeInto(nr, "1a2-3");
    EXPECT_EQ(nr->text(), "123");
    nr->clear();
    // Leaving the box empty must not be padded into a number or start a lookup, and the entry side
    // stays unlocked.
    press(nr, Qt::Key_Tab);
    EXPECT_EQ(nr->text(), "");
    EXPECT_FALSE(desk->entryLocked());
}

TEST_F(GateDeskTest, LookupFromTheListDoubleClickAndByPlate) {
    storePrice("02:15", "6,5");
    storeTicket("00004", "XYZ9876", QString(""), "0", "09:00");
    storeTicket("00005", "ABC1234", QString(""), "0");
    GateDesk* desk = openDesk();
    auto* grid = control<QTableWidget>(desk, "Grid1");

    // Double click: the number goes into nr, the lookup runs when nr is left.
    desk->setEntryLocked(true);
    // Rows are listed with the highest number first, so row 1 is 00004. The click alone does not
    // load the stay; that waits for the Return below.
    desk->onGridDoubleClick(1);
    EXPECT_FALSE(desk->entryLocked());
    EXPECT_EQ(desk->fieldText("nr"), "00004");
    EXPECT_EQ(desk->listedTotal(), "");
    EXPECT_EQ(QApplication::focusWidget(), control<QLineEdit>(desk, "nr"));
    press(control<QLineEdit>(desk, "nr"), Qt::Key_Return);
    EXPECT_EQ(desk->fieldText("A1"), "XYZ9876");
    ASSERT_TRUE(stayLength(desk));
    // 09:00 to 10:30. No price is stored under this key, so only the length is checked.
    EXPECT_EQ(stayLength(desk)->key, "01:30");

    // By plate: typed in lower case, found in the list.
    auto* a3 = control<QLineEdit>(desk, "A3");
    focus(a3);
    EXPECT_EQ(a3->text(), "");  // entering the box empties it
    typeInto(a3, "abc1234");
    press(a3, Qt::Key_Return);
    EXPECT_EQ(desk->fieldText("A3"), "ABC1234");
    // The plate search puts the number it found into nr and then gives the same result as a lookup
    // by number: the 02:15 stay is priced at 6,50.
    EXPECT_EQ(desk->fieldText("nr"), "00005");
    EXPECT_EQ(desk->fieldText("N"), "00005");
    EXPECT_EQ(stayPrice(desk), "6,50");
    EXPECT_TRUE(desk->holdsOpenStay());
    EXPECT_EQ(QApplication::focusWidget(), control<QPushButton>(desk, "Command6"));
    EXPECT_EQ(grid->rowCount(), 2);
}

// "Ver todos" and "Ver fechados" show their first rows at once and fetch the rest as the list
// is scrolled down, until every row is listed, in the same order.
TEST_F(GateDeskTest, LongListsFetchTheirRowsAsTheListScrolls) {
    // Creates 450 tickets that all have an exit time. Numbers divisible by 3 get type "0", which
    // makes 150 of them, and the other 300 get "N".
    Database::open("CADA.mdb")
        .execute(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 450) "
            "INSERT INTO PEDIDO (Codigo, A1, A2, A4, A10, A11, D) SELECT printf('%05d', i), "
            "'ABC1234*', '08:00', '10:00', 'GOL', CASE WHEN i % 3 = 0 THEN '0' ELSE 'N' END, "
            "'15/03/2026' FROM n");
    GateDesk* desk = openDesk();
    auto* grid = control<QTableWidget>(desk, "Grid1");
    struct Case {
        const char* button;
        int total;
        QString first, last;
    };
    // Command8 leaves out type "0", so it lists 450 - 150 = 300 rows. Its first row is 00449,
    // because 450 is divisible by 3.
    for (const Case& c :
         {Case{"Command7", 450, "00450", "00001"}, Case{"Command8", 300, "00449", "00001"}}) {
        SCOPED_TRACE(c.button);
        QTest::mouseClick(control<QPushButton>(desk, c.button), Qt::LeftButton);
        ASSERT_GT(grid->rowCount(), 0);
        // Without this check a list that loads everything at once would pass, and the scrolling
        // below would test nothing.
        EXPECT_LT(grid->rowCount(), c.total);
        EXPECT_EQ(grid->item(0, 0)->text(), c.first);
        // Ends the loop if scrolling stops bringing new rows, so a broken fetch fails the count
        // check below and does not hang the test.
        int guard = 0;
        while (grid->rowCount() < c.total && ++guard < 100) {
            grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
            test::settle();
        }
        EXPECT_EQ(grid->rowCount(), c.total);
        EXPECT_EQ(grid->item(grid->rowCount() - 1, 0)->text(), c.last);
        // Strictly falling numbers rule out a row listed twice where one batch joins the next, as
        // well as a batch added out of order.
        const QStringList numbers = column(grid, 0);
        for (int r = 1; r < numbers.size(); ++r)
            ASSERT_GT(numbers[r - 1].toInt(), numbers[r].toInt()) << r;
    }
    // The car park list that follows lists only its own rows.
    QTest::mouseClick(control<QPushButton>(desk, "Command1"), Qt::LeftButton);
    // No stored ticket has an empty exit time, so the list must be empty. Rows still waiting to be
    // fetched for the previous list must not turn up here.
    EXPECT_EQ(grid->rowCount(), 0);
}

TEST_F(GateDeskTest, ListsShowTheirSelectionsAndCounters) {
    storeTicket("00001", "AAA1111", QString(""), "0");
    storeTicket("00002", "BBB2222*", QString("09:00"), "N", "08:00", "15/03/2026", "1234,5");
    storeTicket("00003", "CCC3333", QVariant(), "5", "10:00", "15/03/2026", "0");
    storeTicket("00004", "DDD4444", QString(""), "2");
    storeTicket("00005", "AAA-0000", QString(""), "0");
    GateDesk* desk = openDesk();
    auto* grid = control<QTableWidget>(desk, "Grid1");
    // Set beforehand so that the check below can show that changing the list clears it.
    desk->setTicketNumber("00005");

    QTest::mouseClick(control<QPushButton>(desk, "Command13"), Qt::LeftButton);
    // This list holds the cars inside with type "2". The counters follow it: 1 car, and 50 - 1 =
    // 49 free spaces.
    EXPECT_EQ(column(grid, 0), QStringList({"00004"}));
    EXPECT_EQ(desk->fieldText("g2"), "1");
    EXPECT_EQ(desk->fieldText("g3"), "49");
    EXPECT_EQ(desk->ticketNumber(), "");

    QTest::mouseClick(control<QPushButton>(desk, "Command7"), Qt::LeftButton);
    EXPECT_EQ(column(grid, 0), QStringList({"00005", "00004", "00003", "00002", "00001"}));
    // Plates are shaped for display: the trailing asterisk of the closed ticket is dropped and a
    // hyphen is put in, while a plate stored with a hyphen does not get a second one.
    EXPECT_EQ(column(grid, 1),
              QStringList({"AAA-0000", "DDD-4444", "CCC-3333", "BBB-2222", "AAA-1111"}));
    // An empty amount stays empty, but a stored zero is shown as ",00", so the two can be told
    // apart in the list.
    EXPECT_EQ(column(grid, 5), QStringList({"", "", ",00", "1.234,50", ""}));
    EXPECT_EQ(column(grid, 8), QStringList({"", "", "", "", ""}));
    EXPECT_EQ(desk->fieldText("g2"), "1");  // counters stay

    QTest::mouseClick(control<QPushButton>(desk, "Command8"), Qt::LeftButton);
    // The selection goes by type and not by exit time: 00004 is still inside and is listed, while
    // the type "0" tickets are left out.
    EXPECT_EQ(column(grid, 0), QStringList({"00004", "00003", "00002"}));

    desk->onGridDoubleClick(2);
    EXPECT_EQ(desk->listedTotal(), "1.234,50");

    desk->limpa();
    // Clearing the desk also brings back the car park list and counts again, so the counters
    // return from 1 to 3.
    EXPECT_EQ(column(grid, 0), QStringList({"00005", "00004", "00001"}));
    EXPECT_EQ(desk->fieldText("g2"), "3");
}

TEST_F(GateDeskTest, FreeSpacesGoNegativeAndCountFromZeroWithoutSpaces) {
    {
        Database db = Database::open("c15.mdb");
        db.execute("UPDATE c15 SET COMP = '1'");
    }
    storeTicket("00001", "AAA1111", QString(""), "0");
    storeTicket("00002", "BBB2222", QString(""), "0");
    GateDesk* desk = openDesk();
    // One space less two cars gives -1; the result is not held at zero.
    EXPECT_EQ(desk->fieldText("g3"), "-1");
    desk->setFieldText("g1", "");
    desk->limpa();
    // limpa() works from the text in g1 and does not read the number of spaces again. An empty
    // text counts as 0, so 0 - 2 gives -2.
    EXPECT_EQ(desk->fieldText("g3"), "-2");
}

// The desk's entry is written by the entry order only: a monthly marker left on the desk does not
// make an hourly plate monthly, and an empty plate writes nothing.
TEST_F(GateDeskTest, TheDeskEntryIsWrittenByTheOneWriter) {
    GateDesk* desk = openDesk();
    desk->setFieldText("A1", "abc1234");
    desk->setFieldText("A10", "Gol");
    desk->setFieldText("A9", "Azul");
    desk->setMonthlyPlateShown(true);
    // Answers are queued before the call because the questions come up while onRecordEntry runs,
    // and they are used in the order given here.
    dialogs.answerYes();  // register the entry
    dialogs.answerNo();   // no ticket
    desk->onRecordEntry();
    auto ticket = TicketStore::load("00001");
    ASSERT_TRUE(ticket);
    EXPECT_EQ(ticket->plate, "ABC1234");
    EXPECT_EQ(ticket->model, "GOL");
    // Type "0" is the hourly type, so the marker set above had no effect on the stored row.
    EXPECT_EQ(ticket->type, "0");
    EXPECT_EQ(ticket->date, "15/03/2026");
    EXPECT_EQ(ticket->entryTime, "10:30");
    EXPECT_TRUE(ticket->inCarPark());

    // Drops the texts of the first entry, so that the list compared below holds just the refusal.
    dialogs.clear();
    desk->setFieldText("A1", "");
    desk->onRecordEntry();
    EXPECT_EQ(dialogs.texts(), QStringList{"Primeiro entre com os dados do veículo."});
    EXPECT_FALSE(TicketStore::load("00002"));
}

TEST_F(GateDeskTest, MissingFilesAndAnEmptyCompanyTableLeaveTheirFieldsEmpty) {
    {
        Database db = Database::open("c15.mdb");
        db.execute("DELETE FROM c15");
    }
    // Asserted because, if a file could not be removed, the checks below would run against a
    // normal database.
    ASSERT_TRUE(QFile::remove(file("ddd.MDB")));
    ASSERT_TRUE(QFile::remove(file("CADA.mdb")));
    GateDesk* desk = openDesk();
    EXPECT_EQ(desk->exitState().dailyRate, "");
    EXPECT_EQ(desk->fieldText("g1"), "");
    EXPECT_EQ(desk->fieldText("Label2"), "");
    EXPECT_EQ(desk->fieldText("g2"), "0");
    EXPECT_EQ(desk->fieldText("g3"), "0");
    EXPECT_EQ(control<QTableWidget>(desk, "Grid1")->rowCount(), 0);
    EXPECT_EQ(control<QComboBox>(desk, "A10")->count(), 0);
    lookUp(desk, "7");
    // The number is padded even though there is no ticket file to search, so padding does not
    // depend on a match.
    EXPECT_EQ(desk->fieldText("nr"), "00007");
    EXPECT_EQ(desk->loadedStay(), LoadedStay::None);
    QTest::mouseClick(control<QPushButton>(desk, "Command7"), Qt::LeftButton);
    EXPECT_EQ(control<QTableWidget>(desk, "Grid1")->rowCount(), 0);
}

TEST_F(GateDeskTest, PrintFontSizeBecomesNineWhenEmptyAndStays) {
    {
        Database db = Database::open("c15.mdb");
        db.execute("UPDATE c15 SET X5 = NULL");
    }
    GateDesk* desk = openDesk();
    EXPECT_EQ(desk->printContext().fontSize, "");
    // This call has a side effect: besides returning 9 for an empty setting, it stores the value,
    // so the print context read afterwards holds "9". Before the call the context still shows the
    // empty setting.
    EXPECT_EQ(desk->printFontSize(), 9);
    EXPECT_EQ(desk->printContext().fontSize, "9");
}

}  // namespace
}  // namespace zelvora
