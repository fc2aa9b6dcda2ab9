/*
 * Checks that a station cannot overwrite an order that another station has changed or deleted
 * since it was read. Loading an order yields the order together with read, the state it was read
 * in; each write hands read back, and ChangedElsewhere is thrown when the stored order no longer
 * matches it. A successful save returns a new read, which the next write has to use. The first two
 * tests play both stations through ServiceOrders and OrderPosting; the last two drive one window
 * while SQL acts as the other station. After a refusal, the stored order and the cash book must be
 * just as the other station left them.
 */
#include "carwash/CarWashFixture.h"
#include "carwash/OrderPosting.h"
#include "carwash/ServiceOrders.h"
#include "support/TwoStations.h"

namespace zelvora::test {
namespace {

// Two stations on one orders file: B shows order 0003 (ABERTA, 30,01), A writes it since, B's
// write comes second.
class OrderTwoStations : public CarWashFixture {
  protected:
    const QDate today{2026, 3, 15};
    // What B is told when A wrote the order first.
    const QString changed =
        "A ordem de serviço 0003 foi alterada em outra estação; nada foi gravado.";
    const QString deleted =
        "A ordem de serviço 0003 foi excluída em outra estação; nada foi gravado.";

    void storeOrder() {
        exec("servi.Mdb", "DELETE FROM servi");
        exec("Caixa.Mdb", "DELETE FROM Cada");
        addOrder("0003", "15/03/2026", "JOSE SILVA", "ABERTA", "30,01");
    }
    static ServiceOrders::Loaded loaded() {
        auto order = ServiceOrders::load("0003");
        // EXPECT is used because the ASSERT macros work only in functions returning void; value_or
        // then avoids reading an empty result when the order is missing.
        EXPECT_TRUE(order);
        return order.value_or(ServiceOrders::Loaded{});
    }
    // The amounts are joined with a blank, so a second posting shows up as "50,00 50,00" and an
    // empty book as an empty string.
    QString cashAmounts() {
        QStringList amounts;
        for (const Row& row : cashRows()) amounts << row.value("A5");
        return amounts.join(" ");
    }
    // The stored order's telephone, status and value, or "<no order>".
    QString stored() {
        const auto row = order("0003");
        if (!row) return "<no order>";
        // An empty telephone leaves its place blank, so the order as first stored reads " | ABERTA
        // | 30,01", with a leading blank.
        return QStringList{row->value("R4"), row->value("R10"), row->value("R11")}.join(" | ");
    }

    // Return leaves the number box, and leaving it makes the window load the stored order; setting
    // the number from code alone does not.
    void leaveNumberBox(QWidget* w) {
        QWidget* box = w->findChild<QWidget*>("R1");
        focus(box);
        press(box, Qt::Key_Return);
    }
};

TEST_F(OrderTwoStations, AWriteOverAnOrderChangedOrDeletedElsewhereIsRefusedAndWritesNothing) {
    using Write = std::function<void(const ServiceOrders::Loaded&)>;
    const QDate day = today;
    const Write nothing = [](const ServiceOrders::Loaded&) {};
    const Write closesAndPosts = [day](const ServiceOrders::Loaded& shown) {
        ServiceOrderRecord order = shown.order;
        order.status = "FECHADA";
        order.value = "50,00";
        // The save itself changes the stored order, so the posting must carry saved.read; with
        // shown.read it would be refused as a change made elsewhere.
        const auto saved = ServiceOrders::save(order, "0003", shown.read, day);
        ASSERT_TRUE(OrderPosting::postClosedOrder(saved.order, saved.read, day));
    };
    const Write typesAPhone = [day](const ServiceOrders::Loaded& shown) {
        ServiceOrderRecord order = shown.order;
        order.phone = "2222-3333";
        ServiceOrders::save(order, "0003", shown.read, day);
    };
    const Write deletes = [](const ServiceOrders::Loaded& shown) {
        ServiceOrders::remove("0003", shown.read);
    };
    const Write printsTheExitSlip = [day](const ServiceOrders::Loaded& shown) {
        OrderPosting::postExitSlip(shown.order, true, day, shown.read);
    };
    // Nothing is saved first, so in this write the posting itself has to notice that the order was
    // changed.
    const Write postsItsClosing = [day](const ServiceOrders::Loaded& shown) {
        OrderPosting::postClosedOrder(shown.order, shown.read, day);
    };
    struct Case {
        const char* name;
        Write byA;
        Write byB;
        QString said;
        QString stored;  // telephone | status | value afterwards
        QString cash;    // the cash book's amounts afterwards
    };
    const Case cases[] = {
        {"nobody else wrote: B types a telephone", nothing, typesAPhone, "",
         "2222-3333 | ABERTA | 30,01", ""},
        {"A closes and posts, B types a telephone", closesAndPosts, typesAPhone, changed,
         " | FECHADA | 50,00", "50,00"},
        {"A closes and posts, B prints the exit slip", closesAndPosts, printsTheExitSlip, changed,
         " | FECHADA | 50,00", "50,00"},
        {"A closes and posts, B posts its own closing", closesAndPosts, postsItsClosing, changed,
         " | FECHADA | 50,00", "50,00"},
        {"A closes and posts, B deletes", closesAndPosts, deletes, changed, " | FECHADA | 50,00",
         "50,00"},
        {"A types a telephone, B deletes", typesAPhone, deletes, changed,
         "2222-3333 | ABERTA | 30,01", ""},
        {"A deletes, B types a telephone", deletes, typesAPhone, deleted, "<no order>", ""},
        {"A deletes, B prints the exit slip", deletes, printsTheExitSlip, deleted, "<no order>",
         ""},
        {"A deletes, B deletes", deletes, deletes, deleted, "<no order>", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeOrder();
        // B must read before A writes, otherwise it would hold the new state and its write would
        // be accepted. A then loads its own copy of the same order.
        const ServiceOrders::Loaded atB = loaded();
        c.byA(loaded());
        // The message is empty when nothing is refused, as in the first case, where only B writes.
        EXPECT_EQ(refusalOf([&] { c.byB(atB); }), c.said);
        EXPECT_EQ(stored(), c.stored);
        // A single 50,00 shows that neither B's exit slip nor B's closing added a second row to
        // the one A posted.
        EXPECT_EQ(cashAmounts(), c.cash);
    }
}

// Each station's own writes follow one another; a write of the other in between is never lost.
TEST_F(OrderTwoStations, AStationsOwnWritesHoldAndTheOthersInBetweenIsKept) {
    storeOrder();
    ServiceOrders::Loaded atA = loaded();
    ServiceOrders::Loaded atB = loaded();
    atA.order.value = "40,00";
    auto saved = ServiceOrders::save(atA.order, "0003", atA.read, today);
    // A carries on from what its save returned, order and read together; the read from before that
    // save would make its next one fail.
    atA = {saved.order, saved.read};
    atA.order.doneBy = "CARLOS";
    saved = ServiceOrders::save(atA.order, "0003", atA.read, today);
    atA = {saved.order, saved.read};
    EXPECT_EQ(order("0003")->value("R7"), "CARLOS");

    atB.order.phone = "2222-3333";
    // B changes only the telephone and A changed other fields, yet the save is refused: the check
    // covers the order as a whole and does not merge fields.
    EXPECT_THROW(ServiceOrders::save(atB.order, "0003", atB.read, today), ChangedElsewhere);
    // Loading again gives B the current read but drops what it had typed, so the telephone is set
    // once more before the save.
    atB = loaded();
    atB.order.phone = "2222-3333";
    ServiceOrders::save(atB.order, "0003", atB.read, today);

    // A, still showing its own last save, would drop B's telephone.
    atA.order.status = "PAGO";
    EXPECT_THROW(ServiceOrders::save(atA.order, "0003", atA.read, today), ChangedElsewhere);
    // The telephone is B's and 40,00 is A's, while the status is still ABERTA because the refused
    // save wrote nothing.
    EXPECT_EQ(stored(), "2222-3333 | ABERTA | 40,00");
}

// The window shows order 0003; another station writes it; the window's command writes nothing,
// says which order, and shows the order as it now is (a new order when it is gone).
TEST_F(OrderTwoStations, TheWindowRefusesAndShowsTheOrderAsItNowIs) {
    const QString closed =
        "UPDATE servi SET R10 = 'FECHADA', R11 = '50,00', CAIXA = '0000001' WHERE CODIGO = '0003'";
    const QString gone = "DELETE FROM servi WHERE CODIGO = '0003'";
    enum class Command { Save, Delete, ExitSlip };
    struct Case {
        const char* name;
        Command command;
        QString byOther;
        QString said;
        QString stored;
        QStringList shown;  // R1, R4, R10, R11
    };
    // After a closing the window shows the other station's values with the telephone empty again,
    // so the typed one is gone. After a deletion it shows a new order, numbered 0001 because the
    // orders file is then empty.
    const Case cases[] = {
        {"save after a closing",
         Command::Save,
         closed,
         changed,
         " | FECHADA | 50,00",
         {"0003", "", "FECHADA", "50,00"}},
        {"delete after a closing",
         Command::Delete,
         closed,
         changed,
         " | FECHADA | 50,00",
         {"0003", "", "FECHADA", "50,00"}},
        {"exit slip after a closing",
         Command::ExitSlip,
         closed,
         changed,
         " | FECHADA | 50,00",
         {"0003", "", "FECHADA", "50,00"}},
        {"save after a deletion",
         Command::Save,
         gone,
         deleted,
         "<no order>",
         {"0001", "", "ABERTA", "0,00"}},
        {"delete after a deletion",
         Command::Delete,
         gone,
         deleted,
         "<no order>",
         {"0001", "", "ABERTA", "0,00"}},
        {"exit slip after a deletion",
         Command::ExitSlip,
         gone,
         deleted,
         "<no order>",
         {"0001", "", "ABERTA", "0,00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeOrder();
        ServiceOrderWindow* w = openOrders();
        setText(w, "R1", "0003");
        leaveNumberBox(w);
        ASSERT_EQ(text(w, "R11"), "30,01");
        // This unsaved edit gives the refused command something to lose: the number must reach
        // neither the file nor the boxes shown afterwards.
        setText(w, "R4", "2222-3333");
        exec("servi.Mdb", c.byOther);
        // The closing SQL marks the order as paid in CAIXA, so a cash row is added to go with it.
        if (c.byOther == closed) addCashRow("0003", "Receita O.S.");
        // Taken after the other station's row is in, so any difference later comes from the
        // window's own command.
        const QString cashBefore = cashAmounts();
        dialogs.clear();
        QStringList said{c.said};
        switch (c.command) {
            case Command::Save:
                w->save();
                break;
            case Command::Delete:
                dialogs.answerYes();
                w->deleteOrder();
                // The deletion asks for confirmation first, and the refusal comes only after the
                // Yes.
                said.prepend("Confirma exclusão?");
                break;
            case Command::ExitSlip:
                // No answer is set here, because the refusal comes before the print question and
                // is the only dialog expected.
                w->printSlip(OrderSlips::Kind::Exit);
                break;
        }
        EXPECT_EQ(dialogs.texts(), said);
        EXPECT_EQ(stored(), c.stored);
        EXPECT_EQ(cashAmounts(), cashBefore);
        EXPECT_EQ((QStringList{text(w, "R1"), text(w, "R4"), text(w, "R10"), text(w, "R11")}),
                  c.shown);
        WindowRegistry::instance().unloadAll();
        settle();
    }
}

// Once it shows the order as it now is, the window saves over it.
TEST_F(OrderTwoStations, AfterARefusalTheWindowSavesTheOrderAsItNowIs) {
    storeOrder();
    ServiceOrderWindow* w = openOrders();
    setText(w, "R1", "0003");
    leaveNumberBox(w);
    exec("servi.Mdb", "UPDATE servi SET R11 = '50,00' WHERE CODIGO = '0003'");
    setText(w, "R4", "2222-3333");
    w->save();
    // The value is the other station's and the telephone is missing, which proves the save was
    // refused before the second attempt is tried.
    ASSERT_EQ(stored(), " | ABERTA | 50,00");
    // The refusal reloaded the boxes and cleared the telephone, so it has to be typed again.
    setText(w, "R4", "2222-3333");
    dialogs.clear();
    w->save();
    EXPECT_EQ(dialogs.texts(), QStringList{"Operação realizada com sucesso."});
    EXPECT_EQ(stored(), "2222-3333 | ABERTA | 50,00");
    // Its own save again, after closing it and posting: nothing refused.
    setText(w, "R10", "FECHADA");
    dialogs.answerYes();
    // This save closes the order and then posts it, and the posting writes the cash number into
    // the stored order. The window must keep the state left by the posting, not the one left by
    // the save, or its next save would be refused.
    w->save();
    setText(w, "R7", "CARLOS");
    dialogs.clear();
    w->save();
    // The order is already paid, so the second save in FECHADA does not offer the posting again,
    // and the book keeps its one row.
    EXPECT_EQ(dialogs.texts(), QStringList{"Operação realizada com sucesso."});
    EXPECT_EQ(stored(), "2222-3333 | FECHADA | 50,00");
    EXPECT_EQ(order("0003")->value("R7"), "CARLOS");
    EXPECT_EQ(cashAmounts(), "50,00");
}

}  // namespace
}  // namespace zelvora::test
