#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "checkout/CheckoutDialog.h"
#include "checkout/CheckoutFixture.h"
#include "gate/GateDesk.h"
#include "shell/MainWindow.h"

namespace zelvora::test {
namespace {

class CheckoutEndToEnd : public CheckoutFixture {};

// One hourly vehicle from the entry at the desk to the exit receipt, on the real windows.
TEST_F(CheckoutEndToEnd, EntryExitCheckoutCashBookAndReceipt) {
    exec("CADA.mdb", "DELETE FROM PEDIDO");
    exec("c15.mdb", "UPDATE c15 SET X2 = 'LPT1'");
    auto* main = qobject_cast<MainWindow*>(open("ini"));
    ASSERT_NE(main, nullptr);
    control<QLineEdit>(main, "A1")->setText(kAdminPassword);
    main->login();
    ASSERT_EQ(main->operatorName(), "ADMINISTRADOR");

    // Entry at 10:30.
    auto* desk = qobject_cast<GateDesk*>(open("ACESSO"));
    ASSERT_NE(desk, nullptr);
    auto* plate = control<QLineEdit>(desk, "A1");
    focus(plate);
    typeInto(plate, "ABC1234");
    focus(control<QComboBox>(desk, "A10"));
    desk->setFieldText("A10", "GOL");
    desk->setFieldText("A9", "Prata");
    dialogs.answerYes();  // register the entry
    dialogs.answerNo();   // no entry ticket
    press(desk, Qt::Key_F6);
    ASSERT_TRUE(ticket("00001")) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(ticket("00001")->value("A4"), "");

    // Exit at 12:45: the stay of 02:15 costs 12,50.
    clock.advanceMinutes(135);
    desk->tick();
    auto* nr = control<QLineEdit>(desk, "nr");
    focus(nr);
    typeInto(nr, "1");
    press(nr, Qt::Key_Return);
    EXPECT_EQ(desk->fieldText("vte"), "12,50");

    dialogs.clear();
    dialogs.answerYes();  // register the exit
    dialogs.answerYes();  // print the exit receipt
    QString change;
    onModal([&](QDialog* d) {
        auto* a5 = control<QLineEdit>(d, "A5");
        focus(a5);
        a5->selectAll();
        typeInto(a5, "20");
        focus(control<QComboBox>(d, "Combo3"));
        change = control<QLabel>(d, "TR")->text();
        press(control<QComboBox>(d, "Combo3"), Qt::Key_F1);
    });
    press(desk, Qt::Key_F2);
    EXPECT_EQ(dialogs.texts(), (QStringList{"Deseja registrar a saída do veículo agora?",
                                            "Imprimir o controle de saída agora?"}));
    EXPECT_EQ(change, "7,50");

    const auto row = ticket("00001");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->value("A1"), "ABC1234*");
    EXPECT_EQ(row->value("A2"), "10:30");
    EXPECT_EQ(row->value("A4"), "12:45");
    EXPECT_EQ(row->value("A7"), "12,50");
    EXPECT_EQ(row->value("A11"), "N");
    EXPECT_EQ(row->value("x1"), "NORMAL");
    EXPECT_EQ(row->value("D"), "15/03/2026");
    EXPECT_EQ(row->value("ope"), "ADMINISTRADOR");

    const auto cash = cashRows();
    ASSERT_EQ(cash.size(), 1u);
    EXPECT_EQ(cash[0].value("A3"), "00001");
    EXPECT_EQ(cash[0].value("A4"), "DINHEIRO");
    EXPECT_EQ(cash[0].value("A5"), "12,50");
    EXPECT_EQ(cash[0].value("A6"), "ABC-1234  GOL 10:30");
    EXPECT_EQ(cash[0].value("PLANO"), "NORMAL");
    EXPECT_EQ(cash[0].value("X1"), "ADMINISTRADOR");

    ASSERT_EQ(port.jobs.size(), 1);
    const QByteArray receipt = port.jobs[0];
    for (const char* line :
         {"\x1b\x12    NR: 00001\r\n", "\x1b\x12    PLACA: ABC-1234\r\n",
          "\x1b\x0f    TIPO: NORMAL\r\n", "\x1b\x0f    HORARIO DE ENTRADA  10:30\r\n",
          "\x1b\x0f    HORARIO DE SAIDA..  12:45\r\n", "\x1b\x0f    PERMANENCIA.......  02:15\r\n",
          "\x1b\x0f    VALOR A PAGAR.....  12,50\r\n",
          "\x1b\x0f"
          "ADMINISTRADOR\r\n"})
        EXPECT_TRUE(receipt.contains(line)) << line;

    // The desk shows no ticket and no times any more; plate and model are free again.
    for (const char* name : {"nr", "A3", "A2", "A4"}) EXPECT_EQ(desk->fieldText(name), "") << name;
    EXPECT_FALSE(desk->entryLocked());
}

}  // namespace
}  // namespace zelvora::test
