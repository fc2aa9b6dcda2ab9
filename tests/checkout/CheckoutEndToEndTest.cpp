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
    ASSERT_TRUE(desk->exitState().stay);
    EXPECT_EQ(desk->exitState().stay->price.price.format(), "12,50");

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

// Stays through the real desk and dialog, from the entry to the closed ticket: what the stay
// paid at its entry is a fact of the stay, whatever the fee setting says at its exit; a price of
// the general table that is not an amount counts as no row (the daily rate).
TEST_F(CheckoutEndToEnd, StaysThroughTheCheckoutKeepTheirPaymentFacts) {
    struct Case {
        const char* what;
        QString feeAtEntry, feeAtExit;
        QString prepareFile, prepareSql;  // a change made before the entry
        QString type;                     // chosen in the dialog ("" keeps NORMAL)
        QString amount, code;
        QStringList cash;  // amount and plan of every cash row, in order
    };
    const std::vector<Case> cases{
        {"paid at the entry, the fee set to zero before the exit",
         "5,00",
         "0,00",
         "",
         "",
         "",
         "5,00",
         "N",
         {"5,00 "}},
        {"nothing paid at the entry, a fee set before the exit",
         "",
         "5,00",
         "",
         "",
         "",
         "12,50",
         "N",
         {"12,50 NORMAL"}},
        {"blank price in the general table: the daily rate",
         "",
         "",
         "t1.MDB",
         "UPDATE a1 SET a2 = '' WHERE a1 = '02:15'",
         "",
         "20,00",
         "N",
         {"20,00 NORMAL"}},
        {"price that is not an amount: the daily rate",
         "",
         "",
         "t1.MDB",
         "UPDATE a1 SET a2 = 'doze' WHERE a1 = '02:15'",
         "",
         "20,00",
         "N",
         {"20,00 NORMAL"}},
        {"a monthly customer's plate",
         "",
         "",
         "PLACA.MDB",
         "INSERT INTO PLACA (A1, A2, A3) VALUES ('JOÃO', 'ABC1234', 'GOL')",
         "MENSALISTA",
         "0,00",
         "M",
         {"0,00 MENSALISTA"}},
        {"an agreement", "", "", "", "", "PADARIA", "6,00", "C", {"6,00 PADARIA"}},
        {"an agreement that paid at the entry",
         "5,00",
         "5,00",
         "",
         "",
         "PADARIA",
         "5,00",
         "C",
         {"5,00 "}},
    };
    exec("c15.mdb", "UPDATE c15 SET X2 = 'LPT1'");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec("CADA.mdb", "DELETE FROM PEDIDO");
        exec("Caixa.Mdb", "DELETE FROM Cada");
        exec("PLACA.MDB", "DELETE FROM PLACA");
        exec("t1.MDB", "UPDATE a1 SET a2 = '12,50' WHERE a1 = '02:15'");
        if (!c.prepareSql.isEmpty()) exec(c.prepareFile, c.prepareSql);
        exec("c15.mdb", "UPDATE c15 SET A5 = ?", {c.feeAtEntry});

        // Entry.
        auto* desk = qobject_cast<GateDesk*>(open("ACESSO"));
        ASSERT_NE(desk, nullptr);
        auto* plate = control<QLineEdit>(desk, "A1");
        focus(plate);
        typeInto(plate, "ABC1234");
        focus(control<QComboBox>(desk, "A10"));
        desk->setFieldText("A10", "GOL");
        dialogs.clear();
        dialogs.answerYes();  // register the entry
        dialogs.answerNo();   // no entry ticket
        press(desk, Qt::Key_F6);
        const auto number =
            scalar("CADA.mdb", "SELECT Codigo FROM PEDIDO ORDER BY Codigo DESC").toString();
        ASSERT_FALSE(number.isEmpty()) << dialogs.texts().join(" | ").toStdString();
        desk->close();
        settle();

        // The fee setting changes, the desk is opened again, the stay of 02:15 leaves.
        exec("c15.mdb", "UPDATE c15 SET A5 = ?", {c.feeAtExit});
        clock.advanceMinutes(135);
        desk = qobject_cast<GateDesk*>(open("ACESSO"));
        ASSERT_NE(desk, nullptr);
        auto* nr = control<QLineEdit>(desk, "nr");
        focus(nr);
        typeInto(nr, number);
        press(nr, Qt::Key_Return);
        dialogs.clear();
        dialogs.answerYes();  // register the exit
        dialogs.answerNo();   // no receipt
        int shown = 0;
        onModal([&](QDialog* d) {
            ++shown;
            auto* combo = control<QComboBox>(d, "Combo2");
            if (!c.type.isEmpty()) {
                focus(combo);
                combo->setEditText(c.type);
                focus(control<QLineEdit>(d, "A5"));
                settle();
            }
            press(control<QComboBox>(d, "Combo3"), Qt::Key_F1);
        });
        press(desk, Qt::Key_F2);
        EXPECT_EQ(shown, 1) << dialogs.texts().join(" | ").toStdString();

        const auto row = ticket(number);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->value("A7"), c.amount);
        EXPECT_EQ(row->value("A11"), c.code);
        QStringList cash;
        for (const Row& r : cashRows()) cash << r.value("A5") + " " + r.value("PLANO");
        EXPECT_EQ(cash, c.cash);
        desk->close();
        settle();
        clock.advanceMinutes(-135);
    }
}

}  // namespace
}  // namespace zelvora::test
