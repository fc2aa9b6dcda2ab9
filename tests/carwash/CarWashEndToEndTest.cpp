#include <QComboBox>
#include <QLineEdit>

#include "carwash/CarWashFixture.h"
#include "gate/GateDesk.h"

namespace zelvora::test {
namespace {

class CarWashEndToEnd : public CarWashFixture {};

// A vehicle handed over from the gate, its order saved open, charged at the exit, then closed at
// the car-wash desk: one car-wash row in the cash book, and nothing asked on the closing.
TEST_F(CarWashEndToEnd, GateOrderChargedAtCheckoutThenClosed) {
    exec("t1.MDB", "INSERT INTO a1 (a1, a2) VALUES ('02:15', '12,50')");
    exec("CADA.mdb",
         "INSERT INTO PEDIDO (Codigo, A1, A2, A4, A10, A11, D, x1, x2, ope) "
         "VALUES ('00007', 'ABC1234', '08:15', '', 'GOL', '0', '15/03/2026', '', 'Prata', 'ANA')");
    auto* desk = qobject_cast<GateDesk*>(open("ACESSO"));
    ASSERT_NE(desk, nullptr);
    auto* plate = control<QLineEdit>(desk, "A1");
    focus(plate);
    typeInto(plate, "abc1234");
    focus(control<QComboBox>(desk, "A10"));
    desk->setFieldText("A10", "GOL");

    // F7: the order window opens modal with the plate and model.
    QString shownPlate, shownModel, shownNumber;
    bool r1Focused = false;
    onModal([&](QDialog* d) {
        auto* w = qobject_cast<ServiceOrderWindow*>(d);
        ASSERT_NE(w, nullptr);
        shownPlate = text(w, "R5");
        shownModel = text(w, "R6");
        shownNumber = text(w, "R1");
        r1Focused = control<QLineEdit>(w, "R1")->hasFocus();
        setText(w, "R3", "Maria Souza");
        setText(w, "R11", "30,00");
        w->save();
        w->close();
    });
    press(desk, Qt::Key_F7);  // the desk closes behind the order window
    EXPECT_EQ(shownPlate, "ABC1234");
    EXPECT_EQ(shownModel, "GOL");
    EXPECT_EQ(shownNumber, "0001");
    EXPECT_TRUE(r1Focused);
    ASSERT_TRUE(order("0001"));
    EXPECT_EQ(order("0001")->value("R10"), "ABERTA");
    EXPECT_EQ(order("0001")->value("R2"), "15/03/2026");

    // The exit of ticket 00007 at 10:30: the checkout charges the order.
    desk = qobject_cast<GateDesk*>(open("ACESSO"));
    ASSERT_NE(desk, nullptr);
    auto* nr = control<QLineEdit>(desk, "nr");
    focus(nr);
    typeInto(nr, "7");
    press(nr, Qt::Key_Return);
    dialogs.clear();
    dialogs.defaultAnswer = Dialogs::Answer::Yes;
    onModal([&](QDialog* d) { press(control<QComboBox>(d, "Combo3"), Qt::Key_F1); });
    press(desk, Qt::Key_F2);
    dialogs.defaultAnswer = Dialogs::Answer::No;
    ASSERT_TRUE(dialogs.texts().join("|").contains("30,00"))
        << dialogs.texts().join("|").toStdString();
    EXPECT_EQ(order("0001")->value("R10"), "FECHADA");

    // Closing it at the car-wash desk asks nothing and posts nothing more.
    WindowRegistry::instance().setModalHook({});
    ServiceOrderWindow* w = openOrders();
    setText(w, "R1", "1");
    QLineEdit* r1 = control<QLineEdit>(w, "R1");
    focus(r1);
    press(r1, Qt::Key_Return);
    setText(w, "R10", "FECHADA");
    dialogs.clear();
    dialogs.defaultAnswer = Dialogs::Answer::Yes;
    trigger(w, "sdfsd");
    EXPECT_EQ(dialogs.texts(), QStringList{"Operação realizada com sucesso."});
    int carWashRows = 0;
    for (const Row& row : cashRows())
        carWashRows += row.value("PLANO") == "SERVIÇO" || row.value("A3") == "0001";
    EXPECT_EQ(carWashRows, 1);
}

}  // namespace
}  // namespace zelvora::test
