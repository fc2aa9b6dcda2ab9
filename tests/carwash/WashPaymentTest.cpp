#include "carwash/CarWashFixture.h"
#include "checkout/CarWashAtCheckout.h"
#include "checkout/CheckoutService.h"
#include "data/DbError.h"
#include "ledger/CashBook.h"

namespace zelvora::test {
namespace {

// One wash's life across the desk, its exit slip and the gate's checkout: whatever road it takes,
// the cash book gets exactly one car-wash row per wash paid.
class WashPayment : public CarWashFixture {
  protected:
    // The rows that pay a wash: the desk's closing, the exit slip, the checkout's car-wash row.
    int washRows() {
        return int(select("Caixa.Mdb",
                          "SELECT 1 FROM Cada WHERE PLANO IN ('Receita O.S.', 'O.S.', 'SERVIÇO')")
                       .size());
    }

    // The order on screen: a new one (number proposed) or the stored order 0001 loaded by number.
    ServiceOrderWindow* deskWith(bool newOrder) {
        ServiceOrderWindow* w = openOrders();
        if (newOrder) {
            setText(w, "R3", "Maria Souza");
            setText(w, "R5", "ABC1234");
            setText(w, "R6", "GOL");
            setText(w, "R7", "CARLOS");
            setText(w, "R11", "30,00");
        } else {
            setText(w, "R1", "0001");
            QLineEdit* r1 = control<QLineEdit>(w, "R1");
            focus(r1);
            press(r1, Qt::Key_Return);  // leaving the number box loads the order
        }
        return w;
    }

    int checkouts_ = 0;
    void checkout() {
        const QString ticket = QString::number(++checkouts_).rightJustified(5, '0');
        exec("CADA.mdb",
             "INSERT INTO PEDIDO (Codigo, A1, A2, A4, A10, A11, D, x1, x2, ope) "
             "VALUES (?, 'ABC1234', '08:00', '', 'GOL', '0', '15/03/2026', '', 'Prata', 'ANA')",
             {ticket});
        CheckoutConfirmation r;
        r.ticket = ticket;
        r.storedPlate = "ABC1234";
        r.plate = "ABC-1234";
        r.model = "GOL";
        r.entryTime = "08:00";
        r.exitTime = "10:30";
        r.entryDate = "15/03/2026";
        r.customerType = "NORMAL";
        r.price = "5,00";
        r.paymentForm = "DINHEIRO";
        r.operatorName = "ANA";
        r.today = QDate(2026, 3, 15);
        r.carWashOrders = CarWashAtCheckout::openOrders("ABC1234", r.today);
        const auto out = CheckoutService::confirm(r);
        EXPECT_TRUE(out.done) << out.message.toStdString();
    }
};

TEST_F(WashPayment, OneCashRowPerWashPaid) {
    enum Kind { New, Save, SaveLost, Slip, Checkout, Delete };
    struct Step {
        Kind kind;
        QString status = {};  // the status saved
        int rows = 0;         // car-wash rows in the cash book after the step
        int asked = 0;        // times "Deseja lançar no caixa?" was asked at the step
    };
    struct Case {
        const char* name;
        QList<Step> steps;
    };
    const Case cases[] = {
        {"closed at the desk", {{New, "ABERTA"}, {Save, "FECHADA", 1, 1}, {Save, "FECHADA", 1}}},
        {"closed by the exit slip",
         {{New, "ABERTA"},
          {Slip, {}, 1},
          {Save, "ABERTA", 1},
          {Save, "FECHADA", 1},
          {Slip, {}, 1}}},
        {"charged at the checkout, then reopened and closed",
         {{New, "ABERTA"},
          {Checkout, {}, 1},
          {Save, "ABERTA", 1},
          {Checkout, {}, 1},
          {Save, "FECHADA", 1},
          {Slip, {}, 1}}},
        {"paid, then closed", {{New, "PAGO"}, {Save, "FECHADA", 1, 1}, {Checkout, {}, 1}}},
        {"deleted and its number reused",
         {{New, "ABERTA"},
          {Save, "FECHADA", 1, 1},
          {Delete, {}, 1},
          {New, "ABERTA", 1},
          {Save, "FECHADA", 2, 1},
          {Checkout, {}, 2}}},
        {"reused number charged at the checkout",
         {{New, "ABERTA"}, {Slip, {}, 1}, {Delete, {}, 1}, {New, "ABERTA", 1}, {Checkout, {}, 2}}},
        // A closing whose posting never happened (the program stopped, or the answer was No)
        // stays to be posted: the next closing asks again, the exit slip posts it.
        {"closing lost, closed again",
         {{New, "ABERTA"}, {SaveLost, "FECHADA", 0, 1}, {Save, "FECHADA", 1, 1}}},
        {"closing lost, exit slip", {{New, "ABERTA"}, {SaveLost, "FECHADA", 0, 1}, {Slip, {}, 1}}},
        {"closing lost, the checkout does not charge it",
         {{New, "ABERTA"},
          {SaveLost, "FECHADA", 0, 1},
          {Checkout, {}, 0},
          {Save, "FECHADA", 1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("servi.Mdb", "DELETE FROM servi");
        exec("Caixa.Mdb", "DELETE FROM Cada");
        exec("CADA.mdb", "DELETE FROM PEDIDO");
        checkouts_ = 0;
        int index = 0;
        for (const Step& step : c.steps) {
            SCOPED_TRACE("step " + std::to_string(++index));
            dialogs.clear();
            dialogs.defaultAnswer = Dialogs::Answer::Yes;
            switch (step.kind) {
                case New:
                case Save:
                case SaveLost: {
                    ServiceOrderWindow* w = deskWith(step.kind == New);
                    if (step.kind == New) {
                        EXPECT_EQ(text(w, "R1"), "0001");
                    }
                    setText(w, "R10", step.status);
                    if (step.kind == SaveLost)
                        CashBook::setBeforeInsertHook([](Database&, const QString&) {
                            throw DbError(DbError::Kind::Other, "parou");
                        });
                    w->save();
                    CashBook::setBeforeInsertHook({});
                    break;
                }
                case Slip: {
                    ServiceOrderWindow* w = deskWith(false);
                    dialogs.defaultAnswer = Dialogs::Answer::No;  // no print: the posting stays
                    w->printSlip(OrderSlips::Kind::Exit);
                    break;
                }
                case Checkout:
                    checkout();
                    break;
                case Delete:
                    deskWith(false)->deleteOrder();
                    break;
            }
            EXPECT_EQ(washRows(), step.rows);
            EXPECT_EQ(dialogs.texts().count("Deseja lançar no caixa?"), step.asked);
            WindowRegistry::instance().unloadAll();
            settle();
        }
    }
}

// A plate is one plate however it was typed: the order of a car typed at the desk with its dash,
// blanks or small letters, or stored so before, is charged when the car leaves under its plate
// as the gate keeps it, and marked paid in the same step.
TEST_F(WashPayment, AnOrderIsChargedAtTheExitHoweverItsPlateWasTyped) {
    const std::pair<const char*, bool> cases[] = {
        {"KLM-3344", true},   {"klm3344", true},   {" KLM 3344 ", true}, {"KLM3344", true},
        {"Klm - 3344", true}, {"KLM-3345", false}, {"KLM33", false},
    };
    for (const auto& [typed, charged] : cases) {
        SCOPED_TRACE(typed);
        exec("servi.Mdb", "DELETE FROM servi");
        ServiceOrderWindow* w = openOrders();
        setText(w, "R3", "Maria Souza");
        setText(w, "R5", typed);
        setText(w, "R11", "60,00");
        w->save();
        WindowRegistry::instance().unloadAll();
        settle();
        const auto orders = CarWashAtCheckout::openOrders("KLM3344", QDate(2026, 3, 15));
        ASSERT_EQ(orders.size(), charged ? 1u : 0u);
        if (charged) EXPECT_EQ(orders.front().value, Money::fromReais(60));
    }
    // Stored by an earlier version with its dash, and charged by the checkout.
    exec("servi.Mdb", "DELETE FROM servi");
    exec("servi.Mdb",
         "INSERT INTO servi (CODIGO, R2, R3, R5, R10, R11) VALUES ('0001', '15/03/2026', 'Ana', "
         "'ABC-1234', 'ABERTA', '25,00')");
    checkout();
    EXPECT_EQ(washRows(), 1);
    EXPECT_FALSE(select("servi.Mdb", "SELECT CAIXA FROM servi").front().isNull("CAIXA"));
}

// The posting of a closing and the mark on its order are one commit: when the mark cannot be
// written, no cash row stays either, and the order is still to be posted.
TEST_F(WashPayment, ThePostingAndItsMarkAreOneCommit) {
    ServiceOrderWindow* w = deskWith(true);
    setText(w, "R10", "FECHADA");
    exec("servi.Mdb",
         "CREATE TRIGGER recusa BEFORE UPDATE ON servi BEGIN SELECT RAISE(ABORT, 'recusa'); END");
    dialogs.answerYes();
    w->save();
    EXPECT_EQ(washRows(), 0);
    EXPECT_EQ(dialogs.texts().last(), "Operação não realizada.");
    exec("servi.Mdb", "DROP TRIGGER recusa");
    dialogs.clear();
    dialogs.answerYes();
    w->save();
    EXPECT_EQ(dialogs.texts().count("Deseja lançar no caixa?"), 1);
    EXPECT_EQ(washRows(), 1);
}

}  // namespace
}  // namespace zelvora::test
