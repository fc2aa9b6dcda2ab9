#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <functional>

#include "checkout/CheckoutDialog.h"
#include "checkout/CheckoutFixture.h"
#include "gate/GateDesk.h"
#include "shell/common/Session.h"
#include "shell/common/WindowRegistry.h"

namespace zelvora::test {
namespace {

class CheckoutDialogTest : public CheckoutFixture {
  protected:
    static QString text(QWidget* dialog, const char* name) {
        if (auto* label = dialog->findChild<QLabel*>(name)) return label->text();
        if (auto* edit = dialog->findChild<QLineEdit*>(name)) return edit->text();
        if (auto* combo = dialog->findChild<QComboBox*>(name)) return combo->currentText();
        ADD_FAILURE() << "no control " << name;
        return {};
    }
    // Chooses a customer type the way the operator does: type it and leave the box.
    static void chooseType(QWidget* dialog, const QString& type) {
        auto* combo = control<QComboBox>(dialog, "Combo2");
        focus(combo);
        combo->setEditText(type);
        focus(control<QLineEdit>(dialog, "A5"));
        settle();
    }
    static void typeAmount(QWidget* dialog, const QString& paid) {
        auto* a5 = control<QLineEdit>(dialog, "A5");
        focus(a5);
        a5->selectAll();
        typeInto(a5, paid);
        focus(control<QComboBox>(dialog, "Combo3"));
    }
};

TEST_F(CheckoutDialogTest, PricesTheStayByCustomerType) {
    struct Case {
        const char* what;
        QString stay, days, type, manual, price, table;
    };
    const std::vector<Case> cases{
        {"same day with a table row", "02:15", "0", "", "", "12,50", ""},
        {"same day without a table row: the daily rate", "03:33", "0", "", "", "20,00", ""},
        {"overnight: daily rate plus table price", "07:20", "1", "", "", "50,00", ""},
        {"several days without a row", "49:10", "2", "", "", "40,00", ""},
        {"monthly customer", "02:15", "0", "MENSALISTA", "", "0,00", "MENSALISTA"},
        {"agreement: its special table", "02:15", "0", "PADARIA", "", "6,00", "TABELA PARCEIROS"},
        {"agreement without a table: its own name", "02:15", "0", "FARMACIA", "", "4,00",
         "FARMACIA"},
        {"agreement without a row for the stay", "03:33", "0", "PADARIA", "", "0,00",
         "TABELA PARCEIROS"},
        {"named special table", "02:15", "0", "TABELA NOTURNA", "", "9,75", "TABELA NOTURNA"},
        {"back to normal keeps the normal price", "02:15", "0", "NORMAL", "", "12,50", ""},
        {"manual price, shown as typed", "02:15", "0", "", "15", "15", ""},
        {"manual price with cents", "02:15", "0", "", "7,5", "7,5", ""},
        {"manual price that is not an amount", "02:15", "0", "", "quinze", "12,50", ""},
        {"manual price cancelled", "02:15", "0", "", "", "12,50", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto h = stay(c.stay, c.days);
        h.price = "99,00";  // the gate's price is replaced when the dialog opens
        CheckoutDialog* dialog = openDialog(h);
        EXPECT_EQ(text(dialog, "Combo2"), "NORMAL");
        if (!c.type.isEmpty()) chooseType(dialog, c.type);
        if (!c.manual.isEmpty() || QString(c.what).contains("cancelled")) {
            dialogs.clear();
            dialogs.type(c.manual);
            press(control<QLineEdit>(dialog, "OB"), Qt::Key_F12);
            ASSERT_FALSE(dialogs.shown().isEmpty());
            EXPECT_EQ(dialogs.shown().first().text, "Digite a nova opção e clique no botão OK ");
            EXPECT_EQ(dialogs.shown().first().caption, "Altera valor");
        }
        EXPECT_EQ(text(dialog, "A7"), c.price);
        EXPECT_EQ(text(dialog, "TT"), c.table);
        dialog->close();
        settle();
    }
}

TEST_F(CheckoutDialogTest, ManualPriceIsPostedAsAnAmount) {
    CheckoutDialog* dialog = openDialog(stay());
    dialogs.type("15");
    press(control<QComboBox>(dialog, "Combo3"), Qt::Key_F12);
    EXPECT_EQ(text(dialog, "A7"), "15");
    dialogs.answerYes();  // the receipt
    press(control<QComboBox>(dialog, "Combo3"), Qt::Key_F1);
    EXPECT_EQ(ticket("00007")->value("A7"), "15,00");
    ASSERT_EQ(cashRows().size(), 1u);
    EXPECT_EQ(cashRows()[0].value("A5"), "15,00");
    ASSERT_EQ(port.jobs.size(), 1);
    EXPECT_TRUE(port.jobs[0].contains("    VALOR A PAGAR.....  15,00\r\n"));
}

TEST_F(CheckoutDialogTest, OffersTypesAndPaymentForms) {
    exec("C7.Mdb", "INSERT INTO A1 (A1) VALUES ('CARTÃO')");
    CheckoutDialog* dialog = openDialog(stay());
    auto* types = control<QComboBox>(dialog, "Combo2");
    QStringList offered;
    for (int i = 0; i < types->count(); ++i) offered << types->itemText(i);
    EXPECT_EQ(offered, (QStringList{"NORMAL", "MENSALISTA", "FARMACIA", "PADARIA", "FARMACIA",
                                    "TABELA NOTURNA", "TABELA PARCEIROS"}));
    auto* forms = control<QComboBox>(dialog, "Combo3");
    EXPECT_EQ(forms->currentText(), "DINHEIRO");
    EXPECT_EQ(forms->count(), 2);
    EXPECT_EQ(dialog->windowTitle(), "Fechamento");
    EXPECT_TRUE(dialog->findChild<QMenu*>("sdfdsf"));
}

TEST_F(CheckoutDialogTest, PaidAmountGivesTheChange) {
    CheckoutDialog* dialog = openDialog(stay());
    typeAmount(dialog, "20");
    EXPECT_EQ(text(dialog, "A5"), "20,00");
    EXPECT_EQ(text(dialog, "TR"), "7,50");
    typeAmount(dialog, "10");
    EXPECT_EQ(text(dialog, "TR"), "-2,50");
    auto* a5 = control<QLineEdit>(dialog, "A5");
    focus(a5);
    EXPECT_EQ(a5->text(), "12,50");  // entering the box copies the price
    a5->clear();
    focus(control<QComboBox>(dialog, "Combo3"));
    EXPECT_EQ(a5->text(), "0,00");
    EXPECT_EQ(text(dialog, "TR"), "");  // nothing paid: no change
}

// What the operator types in VALOR PAGO stays when the focus only goes to the menu: opening and
// closing it changes nothing, "Imprimir em laser" prints that amount and its change, and "Colar"
// of the box's context menu replaces the selected amount. A paste the box refuses stays there,
// refused, and the receipt waits for it to be mended.
TEST_F(CheckoutDialogTest, TheMenuAndTheContextMenuKeepThePaidAmountTyped) {
    auto h = stay();
    h.print.channel = "USB";
    CheckoutDialog* dialog = openDialog(h);
    auto* paid = control<QLineEdit>(dialog, "A5");
    auto* options = dialog->findChild<QMenu*>("sdfdsf");
    auto* laser = dialog->findChild<QAction*>("sdfsdf");
    ASSERT_TRUE(options && laser);
    focus(paid);
    EXPECT_EQ(paid->text(), "12,50");  // entering the box copies the price
    paid->selectAll();
    typeInto(paid, "100");

    chooseFromMenu(options);
    EXPECT_TRUE(paid->hasFocus());
    EXPECT_EQ(paid->text(), "100");
    EXPECT_TRUE(printer.documents.isEmpty());

    chooseFromMenu(options, laser);
    ASSERT_EQ(printer.documents.size(), 1);
    EXPECT_TRUE(printer.lines().contains("      Valor pago: 100,00"));
    EXPECT_TRUE(printer.lines().contains("      Valor troco: 87,50"));
    EXPECT_EQ(text(dialog, "TR"), "87,50");

    paid->selectAll();
    QApplication::clipboard()->setText("R$ 1.250,00");
    chooseFromContextMenu(paid, QKeySequence::Paste);
    EXPECT_EQ(paid->text(), "1.250,00");

    paid->selectAll();
    QApplication::clipboard()->setText("-5");
    chooseFromContextMenu(paid, QKeySequence::Paste);
    EXPECT_EQ(paid->text(), "-5");
    dialogs.clear();
    chooseFromMenu(options, laser);
    EXPECT_EQ(dialogs.texts(), QStringList{kNotAnAmountMessage});
    EXPECT_EQ(paid->text(), "-5");
    EXPECT_EQ(printer.documents.size(), 1);
    // Left by Tab, the refusal gives the box back as the operator left it, not the price.
    press(paid, Qt::Key_Tab);
    EXPECT_TRUE(paid->hasFocus());
    EXPECT_EQ(paid->text(), "-5");
}

// A look at the menu (opened and closed with Esc) leaves the menu bar holding the window's focus
// for VALOR PAGO: a command given then ("Imprimir em laser", F1) takes the amount typed there with
// its change, as it does while the box has the focus, and the screen shows that change.
TEST_F(CheckoutDialogTest, ACommandWhileTheMenuBarHoldsTheFocusTakesThePaidAmountTyped) {
    struct Case {
        const char* command;
        std::function<void(CheckoutDialog*, QMenuBar*)> give;
    };
    const Case cases[] = {
        {"Imprimir em laser",
         [](CheckoutDialog* d, QMenuBar*) {
             chooseFromMenu(d->findChild<QMenu*>("sdfdsf"), d->findChild<QAction*>("sdfsdf"));
         }},
        {"F1",
         [this](CheckoutDialog*, QMenuBar* bar) {
             dialogs.answerYes();  // "Imprimir o controle de saída agora?"
             press(bar, Qt::Key_F1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        auto h = stay();
        h.print.channel = "USB";
        QPointer<CheckoutDialog> dialog = openDialog(h);
        printer.documents.clear();
        auto* paid = control<QLineEdit>(dialog, "A5");
        focus(paid);
        paid->selectAll();
        typeInto(paid, "100");
        QMenuBar* bar = holdMenuBar(dialog->findChild<QMenu*>("sdfdsf"));
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(paid->text(), "100");
        const QString changeShown = text(dialog, "TR");
        c.give(dialog, bar);
        ASSERT_EQ(printer.documents.size(), 1);
        EXPECT_TRUE(printer.lines().contains("      Valor pago: 100,00"));
        EXPECT_TRUE(printer.lines().contains("      Valor troco: 87,50"))
            << printer.lines().join('|').toStdString();
        if (dialog && dialog->isVisible()) {
            EXPECT_NE(changeShown, "87,50");
            EXPECT_EQ(text(dialog, "TR"), "87,50");
            dialog->close();
            settle();
        }
    }
    EXPECT_EQ(ticket("00007")->value("A4"), "10:30");  // F1 closed the stay
}

// A stay whose fee was taken at the entry leaves with that fee as its price, whatever the type:
// nothing more to pay, and no second fee row.
TEST_F(CheckoutDialogTest, StayPaidAtTheEntryCostsItsFeeAndNothingMore) {
    exec("CADA.mdb", "UPDATE PEDIDO SET A7 = '5,00' WHERE Codigo = '00007'");  // paid at the entry
    auto h = stay();
    h.price = "5,00";
    h.paid = "5,00";
    h.paidAtEntry = "5,00";
    CheckoutDialog* dialog = openDialog(h);
    EXPECT_EQ(text(dialog, "A7"), "5,00");
    EXPECT_EQ(text(dialog, "A5"), "5,00");  // what was paid at the entry
    EXPECT_EQ(text(dialog, "TP"), "0,00");  // nothing more to collect
    auto* type = control<QComboBox>(dialog, "Combo2");
    type->setEditText("PADARIA");
    focus(control<QLineEdit>(dialog, "A5"));
    EXPECT_EQ(text(dialog, "A7"), "5,00");
    EXPECT_EQ(text(dialog, "A5"), "0,00");
    focus(control<QComboBox>(dialog, "Combo3"));
    EXPECT_EQ(text(dialog, "TR"), "");
    dialogs.answerNo();  // no receipt
    dialog->confirm();
    EXPECT_EQ(ticket("00007")->value("A7"), "5,00");
    EXPECT_TRUE(cashRows().empty());
}

TEST_F(CheckoutDialogTest, AnnouncesTodaysOpenCarWashOrder) {
    addWashOrder("0001", "ABC1234", "14/03/2026", "ABERTA", "10,00");
    addWashOrder("0002", "ABC1234", "15/03/2026", "FECHADA", "11,00");
    addWashOrder("0003", "abc1234", "15/03/2026", "ABERTA", "30");
    addWashOrder("0004", "XYZ9876", "15/03/2026", "ABERTA", "12,00");
    CheckoutDialog* dialog = openDialog(stay());
    EXPECT_EQ(dialogs.texts(), QStringList{"Ordem de Serviço encontrada no valor de R$ 30,00"});
    EXPECT_EQ(dialog->carWashValue(), "30,00");
    EXPECT_EQ(text(dialog, "A7"), "12,50");  // not part of the price
}

TEST_F(CheckoutDialogTest, LeavingTheObservationConfirmsNothing) {
    CheckoutDialog* dialog = openDialog(stay());
    auto* ob = control<QLineEdit>(dialog, "OB");
    focus(ob);
    typeInto(ob, "RISCO NA PORTA");
    focus(control<QLineEdit>(dialog, "A5"), Qt::MouseFocusReason);
    focus(ob);
    press(ob, Qt::Key_Backtab, Qt::ShiftModifier);
    focus(ob);
    press(ob, Qt::Key_Tab);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(cashRows().empty());
    EXPECT_EQ(ticket("00007")->value("A4"), "");

    QPointer<CheckoutDialog> guard(dialog);
    press(control<QLineEdit>(dialog, "A5"), Qt::Key_Escape);  // Esc drops nothing
    ASSERT_TRUE(guard && guard->isVisible());
    press(control<QComboBox>(dialog, "Combo3"), Qt::Key_Escape);
    ASSERT_TRUE(guard && guard->isVisible());
    EXPECT_EQ(ob->text(), "RISCO NA PORTA");

    control<QPushButton>(dialog, "Command2")->click();  // "F5 - VOLTA"
    settle();
    EXPECT_TRUE(!guard || !guard->isVisible());
    EXPECT_EQ(guard ? guard->result() : QDialog::Rejected, QDialog::Rejected);
    EXPECT_TRUE(cashRows().empty());
    EXPECT_EQ(ticket("00007")->value("A11"), "0");
}

TEST_F(CheckoutDialogTest, ConfirmsByEnterInTheObservationF1OrTheButton) {
    struct Case {
        const char* what;
        std::function<void(CheckoutDialog*)> act;
    };
    const std::vector<Case> cases{
        {"Enter in the observation",
         [](CheckoutDialog* d) {
             auto* ob = control<QLineEdit>(d, "OB");
             focus(ob);
             press(ob, Qt::Key_Return);
         }},
        {"F1 in the type box",
         [](CheckoutDialog* d) { press(control<QComboBox>(d, "Combo2"), Qt::Key_F1); }},
        {"the confirm button",
         [](CheckoutDialog* d) { control<QPushButton>(d, "Command1")->click(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec("Caixa.Mdb", "DELETE FROM Cada");
        exec("CADA.mdb", "DELETE FROM PEDIDO");
        addTicket("00007", "ABC1234", "08:15", "15/03/2026");
        CheckoutDialog* dialog = openDialog(stay());
        QPointer<CheckoutDialog> guard(dialog);
        dialogs.answerNo();  // no receipt
        c.act(dialog);
        settle();
        EXPECT_TRUE(!guard || guard->result() == QDialog::Accepted);
        EXPECT_EQ(cashRows().size(), 1u);
        EXPECT_EQ(ticket("00007")->value("A1"), "ABC1234*");
        EXPECT_TRUE(dialogs.wasShown("Imprimir o controle de saída agora?"));
        EXPECT_TRUE(port.jobs.isEmpty());
        if (guard) guard->close();
        settle();
    }
}

TEST_F(CheckoutDialogTest, FailedConfirmationKeepsTheDialogOpen) {
    CheckoutDialog* dialog = openDialog(stay());
    auto* forms = control<QComboBox>(dialog, "Combo3");
    forms->setEditText("");
    press(control<QLineEdit>(dialog, "OB"), Qt::Key_F1);
    EXPECT_EQ(dialogs.lastText(), "Selecione a forma de pagamento.");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(cashRows().empty());

    exec("CADA.mdb", "UPDATE PEDIDO SET A4 = '10:00', A11 = 'N'");  // closed at another station
    forms->setEditText("DINHEIRO");
    press(control<QLineEdit>(dialog, "OB"), Qt::Key_F1);
    EXPECT_EQ(dialogs.lastText(),
              "O ticket 00007 não está mais em aberto: a saída já foi registrada ou o ticket foi "
              "excluído em outra estação.");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(cashRows().empty());
}

TEST_F(CheckoutDialogTest, SystemPrinterReceiptBeforeAndAfterTheConfirmation) {
    exec("CADA.mdb", "UPDATE PEDIDO SET D = '14/03/2026'");
    auto h = stay();
    h.entryDate = "14/03/2026";
    h.print.channel = "USB";
    CheckoutDialog* dialog = openDialog(h);
    QAction* laser = dialog->findChild<QAction*>("sdfsdf");
    ASSERT_NE(laser, nullptr);
    EXPECT_EQ(laser->text(), "Imprimir em laser");
    laser->trigger();
    ASSERT_EQ(printer.documents.size(), 1);
    EXPECT_TRUE(printer.lines().contains("      Placa: ABC1234"));
    EXPECT_TRUE(printer.lines().contains("      Data: 14/03/2026"));
    EXPECT_TRUE(dialog->isVisible());

    printer.result = PagePrinter::Result::NoPrinter;
    laser->trigger();
    EXPECT_EQ(dialogs.lastText(), kNoPrinterMessage);
    EXPECT_TRUE(dialog->isVisible());

    printer.result = PagePrinter::Result::Printed;
    printer.documents.clear();
    dialogs.answerYes();
    press(control<QComboBox>(dialog, "Combo2"), Qt::Key_F1);
    ASSERT_EQ(printer.documents.size(), 1);
    EXPECT_TRUE(printer.lines().contains("      Placa: ABC1234*"));
    EXPECT_TRUE(printer.lines().contains("      Data: 15/03/2026"));
    EXPECT_TRUE(printer.lines().contains("      Valor a pagar: 12,50"));
    EXPECT_TRUE(port.jobs.isEmpty());
}

TEST_F(CheckoutDialogTest, SystemPrinterReceiptTakesTheDesksFontSize) {
    auto* desk = qobject_cast<GateDesk*>(open(GateDesk::kName));
    ASSERT_NE(desk, nullptr);
    desk->setFieldText("X5", "");
    auto h = stay();
    h.print.channel = "USB";
    CheckoutDialog* dialog = openDialog(h);
    QAction* laser = dialog->findChild<QAction*>("sdfsdf");
    ASSERT_NE(laser, nullptr);
    laser->trigger();
    ASSERT_EQ(printer.documents.size(), 1);
    EXPECT_EQ(printer.documents[0].pages[0][0].points, 9);
    EXPECT_EQ(desk->fieldText("X5"), "9");  // the empty size is filled on the desk

    desk->setFieldText("X5", "12");
    dialogs.answerYes();  // the receipt after the confirmation
    press(control<QComboBox>(dialog, "Combo2"), Qt::Key_F1);
    ASSERT_EQ(printer.documents.size(), 2);
    EXPECT_EQ(printer.documents[1].pages[0][0].points, 12);
}

// The desk's load puts the company record's printer in the session; the receipt prints in the
// session's font size whether the desk is still open or not.
TEST_F(CheckoutDialogTest, SystemPrinterReceiptTakesTheSessionsFontSize) {
    {
        Database db = Database::open("c15.mdb");
        ASSERT_EQ(db.execute("UPDATE c15 SET X2 = 'USB', X5 = '11'"), 1);
    }
    auto* desk = qobject_cast<GateDesk*>(open(GateDesk::kName));
    ASSERT_NE(desk, nullptr);
    EXPECT_EQ(Session::current().fontSize(), "11");
    EXPECT_EQ(Session::current().printerChannel(), "USB");
    desk->unload();
    settle();
    ASSERT_FALSE(WindowRegistry::instance().isLoaded(GateDesk::kName));

    auto h = stay();
    h.print.channel = "USB";
    h.print.fontSize = "";
    CheckoutDialog* dialog = openDialog(h);
    dialog->findChild<QAction*>("sdfsdf")->trigger();
    ASSERT_EQ(printer.documents.size(), 1);
    EXPECT_EQ(printer.documents[0].pages[0][0].points, 11);
}

TEST_F(CheckoutDialogTest, ReceiptButtonAndF8OpenTheOneOffReceipt) {
    CheckoutDialog* dialog = openDialog(stay());
    WindowRegistry::instance().clearRequests();
    QStringList amounts;
    onModal([&](QDialog* receipt) { amounts << control<QLineEdit>(receipt, "X7")->text(); });
    control<QPushButton>(dialog, "Command3")->click();
    settle();
    press(control<QComboBox>(dialog, "Combo2"), Qt::Key_F8);
    EXPECT_EQ(WindowRegistry::instance().requests(), (QStringList{"RECICOM", "RECICOM"}));
    EXPECT_EQ(amounts, (QStringList{"12,50", "12,50"}));
    EXPECT_TRUE(dialog->isVisible());
}

}  // namespace
}  // namespace zelvora::test

namespace zelvora::test {
namespace {

class CheckoutDialogFaults : public CheckoutFixture {};

// F1 pressed while a newly typed type is still in the box records that type at its own price.
TEST_F(CheckoutDialogFaults, F1RightAfterTypingAnAgreementPricesIt) {
    CheckoutDialog* dialog = openDialog(stay());
    auto* type = control<QComboBox>(dialog, "Combo2");
    ASSERT_EQ(QApplication::focusWidget(), type);
    type->setEditText("PADARIA");
    dialogs.answerNo();  // no receipt
    press(type, Qt::Key_F1);
    const auto row = ticket("00007");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->value("x1"), "PADARIA");
    EXPECT_EQ(row->value("A11"), "C");
    EXPECT_EQ(row->value("A7"), "6,00");
    ASSERT_EQ(cashRows().size(), 1u);
    EXPECT_EQ(cashRows()[0].value("A5"), "6,00");
}

// Two open car-wash orders of the plate today: both announced, both posted and closed.
TEST_F(CheckoutDialogFaults, EveryOpenCarWashOrderIsPaid) {
    addWashOrder("0001", "ABC1234", "15/03/2026", "ABERTA", "30,00");
    addWashOrder("0002", "ABC1234", "15/03/2026", "ABERTA", "10,00");
    CheckoutDialog* dialog = openDialog(stay());
    EXPECT_EQ(dialogs.texts().size(), 2);
    EXPECT_EQ(dialog->carWashValue(), "40,00");
    dialogs.answerNo();
    dialog->confirm();
    EXPECT_EQ(cashRows().size(), 3u);
    EXPECT_EQ(scalar("servi.Mdb", "SELECT COUNT(*) FROM servi WHERE R10 = 'ABERTA'").toInt(), 0);
}

// A receipt that fails after the confirmation is reported; the stay is closed once.
TEST_F(CheckoutDialogFaults, PrinterFailureAfterConfirmingIsReported) {
    struct Case {
        const char* what;
        QString channel;
        bool portFails;
        PagePrinter::Result printer;
        QString message;
    };
    const std::vector<Case> cases{
        {"port", "LPT1", true, PagePrinter::Result::Printed,
         "Operação não realizada, verifique a impressora. "},
        {"system printer failed", "USB", false, PagePrinter::Result::Failed,
         "Operação não realizada, verifique a impressora. "},
        {"no system printer", "USB", false, PagePrinter::Result::NoPrinter,
         "Atenção em seu computador não tem impressora instalada, verifique."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec("Caixa.Mdb", "DELETE FROM Cada");
        exec("CADA.mdb", "DELETE FROM PEDIDO");
        addTicket("00007", "ABC1234", "08:15", "15/03/2026");
        dialogs.clear();
        port.fail = c.portFails;
        printer.result = c.printer;
        auto h = stay();
        h.print.channel = c.channel;
        CheckoutDialog* dialog = openDialog(h);
        dialogs.answerYes();  // print the receipt
        dialog->confirm();
        EXPECT_EQ(dialogs.lastText(), c.message);
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(ticket("00007")->value("A1"), "ABC1234*");
        EXPECT_EQ(cashRows().size(), 1u);
        port.fail = false;
        printer.result = PagePrinter::Result::Printed;
        delete dialog;
    }
}

}  // namespace
}  // namespace zelvora::test

namespace zelvora::test {
namespace {

// What the operator is shown at the exit is what the cash book receives: the amount due, the
// change and both receipts count every car-wash order charged with the stay.
class CheckoutAmountDue : public CheckoutFixture {
  protected:
    static QString shown(QWidget* dialog, const char* name) {
        auto* label = control<QLabel>(dialog, name);
        return label ? label->text() : QString();
    }
    static void pay(QWidget* dialog, const QString& paid) {
        auto* a5 = control<QLineEdit>(dialog, "A5");
        focus(a5);
        a5->selectAll();
        typeInto(a5, paid);
        focus(control<QComboBox>(dialog, "Combo3"));
    }
    Money booked() {
        Money sum;
        for (const Row& row : cashRows()) sum += Money::parseOrZero(row.value("A5"));
        return sum;
    }
    // The leaving plate's wash orders still open and unpaid.
    int openWashes() {
        return scalar("servi.Mdb",
                      "SELECT COUNT(*) FROM servi WHERE R5 = 'ABC1234' AND R10 = 'ABERTA' AND "
                      "COALESCE(CAIXA, '') = ''")
            .toInt();
    }
};

TEST_F(CheckoutAmountDue, ScreenChangeReceiptsAndCashBookCountTheWash) {
    for (const QString channel : {"LPT1", "USB"}) {
        SCOPED_TRACE(channel.toStdString());
        exec("Caixa.Mdb", "DELETE FROM Cada");
        exec("servi.Mdb", "DELETE FROM servi");
        exec("CADA.mdb", "DELETE FROM PEDIDO");
        addTicket("00007", "ABC1234", "08:15", "15/03/2026");
        addWashOrder("0005", "ABC1234", "15/03/2026", "ABERTA", "35,00");
        auto h = stay();
        h.print.channel = channel;
        CheckoutDialog* dialog = openDialog(h);
        EXPECT_EQ(shown(dialog, "A7"), "12,50");  // the stay's own price
        EXPECT_EQ(shown(dialog, "TP"), "47,50");  // what the operator collects
        auto* a5 = control<QLineEdit>(dialog, "A5");
        focus(a5);
        EXPECT_EQ(a5->text(), "47,50");  // entering the paid box proposes the amount due
        pay(dialog, "50");
        EXPECT_EQ(shown(dialog, "TR"), "2,50");

        printer.documents.clear();
        port.jobs.clear();
        dialogs.answerYes();  // the receipt
        dialog->confirm();
        EXPECT_EQ(booked(), Money::fromCents(4750));
        EXPECT_EQ(ticket("00007")->value("A7"), "12,50");
        if (channel == "LPT1") {
            ASSERT_EQ(port.jobs.size(), 1);
            EXPECT_TRUE(port.jobs[0].contains("    VALOR A PAGAR.....  47,50\r\n"));
        } else {
            EXPECT_TRUE(printer.lines().contains("      Valor a pagar: 47,50"));
            EXPECT_TRUE(printer.lines().contains("      Valor pago: 50,00"));
            EXPECT_TRUE(printer.lines().contains("      Valor troco: 2,50"));
        }
        delete dialog;
    }
}

// The change belongs to the paid amount the box shows, however the operator comes back to it,
// and the receipt prints that pair: an amount no longer paid leaves no change behind, and a
// text that is no amount is refused there, saying why, before anything is confirmed.
TEST_F(CheckoutAmountDue, TheChangeFollowsThePaidAmountShownAndTheReceiptPrintsThatPair) {
    struct Case {
        const char* name;
        const char* typed;  // typed over the 100 paid first
        bool leave;         // the box is left before F1 (else F1 is pressed in the box)
        const char* paid;   // the paid box afterwards
        const char* change;
        const char* printedPaid;  // the receipt's lines; empty: not confirmed
        const char* printedChange;
    };
    const Case cases[] = {
        {"emptied and left", "", true, "0,00", "", "      Valor pago: ,00", "      Valor troco: "},
        {"zero and left", "0", true, "0,00", "", "      Valor pago: ,00", "      Valor troco: "},
        {"another amount, F1 in the box", "20", false, "20,00", "7,50", "      Valor pago: 20,00",
         "      Valor troco: 7,50"},
        {"emptied, F1 in the box", "", false, "0,00", "", "      Valor pago: ,00",
         "      Valor troco: "},
        {"no amount, left", "1.250.", true, "1.250.", "87,50", "", ""},
        {"no amount, F1 in the box", "1.250.", false, "1.250.", "87,50", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("Caixa.Mdb", "DELETE FROM Cada");
        exec("CADA.mdb", "DELETE FROM PEDIDO");
        addTicket("00007", "ABC1234", "08:15", "15/03/2026");
        auto h = stay();
        h.print.channel = "USB";
        CheckoutDialog* dialog = openDialog(h);
        pay(dialog, "100");
        ASSERT_EQ(shown(dialog, "TR"), "87,50");

        // Back into the paid box, as Shift+Tab from the payment form brings the operator.
        auto* a5 = control<QLineEdit>(dialog, "A5");
        press(control<QComboBox>(dialog, "Combo3"), Qt::Key_Backtab, Qt::ShiftModifier);
        settle();
        ASSERT_TRUE(a5->hasFocus());
        a5->selectAll();
        press(a5, Qt::Key_Backspace);
        typeInto(a5, c.typed);
        dialogs.clear();
        printer.documents.clear();
        if (c.leave) {
            focus(control<QComboBox>(dialog, "Combo3"));
            EXPECT_EQ(a5->text(), c.paid);
            EXPECT_EQ(shown(dialog, "TR"), c.change);
        }
        if (*c.printedPaid) dialogs.answerYes();  // the receipt
        QPointer<CheckoutDialog> open(dialog);
        press(c.leave ? static_cast<QWidget*>(control<QComboBox>(dialog, "Combo3")) : a5,
              Qt::Key_F1);
        if (*c.printedPaid) {
            // The receipt prints the pair the screen showed when F1 was pressed.
            EXPECT_TRUE(printer.lines().contains(c.printedPaid))
                << printer.lines().join('|').toStdString();
            EXPECT_TRUE(printer.lines().contains(c.printedChange));
            EXPECT_EQ(cashRows().size(), 1u);
            EXPECT_TRUE(!open || !open->isVisible());
        } else {
            // Refused with the amount boxes' sentence; nothing booked, the box keeps the focus.
            settle();
            ASSERT_TRUE(open);
            EXPECT_EQ(a5->text(), c.paid);
            EXPECT_EQ(shown(dialog, "TR"), c.change);
            EXPECT_EQ(dialogs.texts().value(0), kNotAnAmountMessage);
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_TRUE(a5->hasFocus());
            EXPECT_TRUE(cashRows().empty());
            EXPECT_TRUE(printer.documents.isEmpty());
        }
        delete open.data();
    }
}

// A price typed with F12 after the change was worked out moves the amount due and the change.
TEST_F(CheckoutAmountDue, ManualPriceMovesTheAmountDueAndTheChange) {
    addWashOrder("0005", "ABC1234", "15/03/2026", "ABERTA", "35,00");
    CheckoutDialog* dialog = openDialog(stay());
    pay(dialog, "50");
    EXPECT_EQ(shown(dialog, "TR"), "2,50");
    dialogs.type("10");
    press(control<QComboBox>(dialog, "Combo3"), Qt::Key_F12);
    EXPECT_EQ(shown(dialog, "TP"), "45,00");
    EXPECT_EQ(shown(dialog, "TR"), "5,00");
    dialogs.answerNo();
    dialog->confirm();
    EXPECT_EQ(booked(), Money::fromReais(45));
}

// A stay paid at its entry: its price is the fee, which is not collected again; the wash is.
// F12 is refused, saying why, so no other price is ever shown, printed or half-booked.
TEST_F(CheckoutAmountDue, StayPaidAtTheEntryRefusesAManualPrice) {
    exec("CADA.mdb", "UPDATE PEDIDO SET A7 = '5,00' WHERE Codigo = '00007'");
    addWashOrder("0005", "ABC1234", "15/03/2026", "ABERTA", "20,00");
    auto h = stay();
    h.price = "5,00";
    h.paid = "5,00";
    h.paidAtEntry = "5,00";
    h.print.channel = "USB";
    CheckoutDialog* dialog = openDialog(h);
    EXPECT_EQ(shown(dialog, "A7"), "5,00");
    EXPECT_EQ(shown(dialog, "TP"), "20,00");

    dialogs.clear();
    dialogs.type("20");
    press(control<QComboBox>(dialog, "Combo3"), Qt::Key_F12);
    EXPECT_EQ(dialogs.texts(),
              QStringList{"Esta permanência foi paga na entrada: o valor não pode ser alterado."});
    EXPECT_FALSE(dialogs.shown().first().isInput);
    EXPECT_EQ(shown(dialog, "A7"), "5,00");
    dialog->findChild<QAction*>("sdfsdf")->trigger();
    EXPECT_TRUE(printer.lines().contains("      Valor a pagar: 20,00"));

    dialogs.answerNo();
    dialog->confirm();
    EXPECT_EQ(ticket("00007")->value("A7"), "5,00");
    ASSERT_EQ(cashRows().size(), 1u);
    EXPECT_EQ(cashRows()[0].value("PLANO"), "SERVIÇO");
    EXPECT_EQ(booked(), Money::fromReais(20));
}

// A stay paid at its entry that owes a car wash: the paid box proposes what is collected now,
// whether or not the operator goes through it, and the receipts say what was paid and the change.
// With nothing owed now the box keeps the fee paid at the entry, and the receipt says so.
TEST_F(CheckoutAmountDue, StayPaidAtTheEntryProposesWhatIsDueNow) {
    struct Case {
        const char* what;
        QString wash;  // today's open order of the plate, "" for none
        QString paid;  // "" F1 without entering the paid box, "enter" through it, else typed
        QString a5, tr, tp;
        QStringList receipt;  // the page receipt's amount lines
        QString rawDue;
        Money booked;
    };
    const std::vector<Case> cases{
        {"wash owed, F1 without entering the paid box",
         "35,00",
         "",
         "35,00",
         "0,00",
         "35,00",
         {"      Valor a pagar: 35,00", "      Valor pago: 35,00", "      Valor troco: 0,00"},
         "35,00",
         Money::fromReais(35)},
        {"wash owed, through the paid box",
         "35,00",
         "enter",
         "35,00",
         "0,00",
         "35,00",
         {"      Valor a pagar: 35,00", "      Valor pago: 35,00", "      Valor troco: 0,00"},
         "35,00",
         Money::fromReais(35)},
        {"wash owed, an amount typed",
         "35,00",
         "50",
         "50,00",
         "15,00",
         "35,00",
         {"      Valor a pagar: 35,00", "      Valor pago: 50,00", "      Valor troco: 15,00"},
         "35,00",
         Money::fromReais(35)},
        {"nothing owed now: the fee paid at the entry",
         "",
         "",
         "5,00",
         "",
         "0,00",
         {"      Valor a pagar: 0,00", "      Valor pago: 5,00", "      Valor troco: "},
         ",00",
         Money()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec("Caixa.Mdb", "DELETE FROM Cada");
        exec("servi.Mdb", "DELETE FROM servi");
        exec("CADA.mdb", "DELETE FROM PEDIDO");
        addTicket("00007", "ABC1234", "08:15", "15/03/2026");
        exec("CADA.mdb", "UPDATE PEDIDO SET A7 = '5,00' WHERE Codigo = '00007'");
        if (!c.wash.isEmpty()) addWashOrder("0005", "ABC1234", "15/03/2026", "ABERTA", c.wash);
        auto h = stay();
        h.price = "5,00";
        h.paid = "5,00";
        h.paidAtEntry = "5,00";
        h.print.channel = "USB";
        CheckoutDialog* dialog = openDialog(h);
        if (c.paid == "enter") {
            focus(control<QLineEdit>(dialog, "A5"));
            focus(control<QComboBox>(dialog, "Combo3"));
        } else if (!c.paid.isEmpty()) {
            pay(dialog, c.paid);
        }
        EXPECT_EQ(control<QLineEdit>(dialog, "A5")->text(), c.a5);
        EXPECT_EQ(shown(dialog, "TR"), c.tr);
        EXPECT_EQ(shown(dialog, "TP"), c.tp);
        EXPECT_TRUE(ExitReceipt::rawText(dialog->receiptData())
                        .contains(("    VALOR A PAGAR.....  " + c.rawDue + "\r\n").toLatin1()));

        printer.documents.clear();
        QPointer<CheckoutDialog> guard(dialog);
        dialogs.answerYes();  // the receipt
        press(control<QComboBox>(dialog, "Combo2"), Qt::Key_F1);
        EXPECT_EQ(booked(), c.booked);
        QStringList amounts;
        for (const QString& line : printer.lines())
            if (line.startsWith("      Valor ")) amounts << line;
        EXPECT_EQ(amounts, c.receipt);
        delete guard.data();
    }
}

// The paid box holds the dialog's proposal until the operator types an amount: the proposal
// follows the amount due when the wash orders are read again or the price moves, and the change
// follows with it; an amount typed stays, and only the change follows.
TEST_F(CheckoutAmountDue, ProposedPaidAmountFollowsTheAmountDue) {
    struct Case {
        const char* what;
        bool paidAtEntry;
        QString wash;  // today's open order of the plate before, "" for none
        QString paid;  // "" the paid box untouched, "enter" through it, else typed
        std::function<void(CheckoutDialog*)> move;
        QString a5, tr, tp;
    };
    const auto washChanged = [](const QString& sql) {
        return [sql](CheckoutDialog* dialog) {
            exec("servi.Mdb", sql);
            press(control<QComboBox>(dialog, "Combo3"), Qt::Key_F1);  // refused, orders read again
            ASSERT_TRUE(dialog->isVisible());
        };
    };
    const auto manualPrice = [this](const QString& typed) {
        return [this, typed](CheckoutDialog* dialog) {
            dialogs.type(typed);
            press(control<QComboBox>(dialog, "Combo3"), Qt::Key_F12);
        };
    };
    const QString raise = "UPDATE servi SET R11 = '50,00' WHERE CODIGO = '0005'";
    const QString remove = "DELETE FROM servi WHERE CODIGO = '0005'";
    const QString open =
        "INSERT INTO servi (CODIGO, R2, R3, R5, R10, R11) "
        "VALUES ('0006', '15/03/2026', 'JOSE', 'ABC1234', 'ABERTA', '15,00')";
    const std::vector<Case> cases{
        {"paid at the entry, wash raised", true, "35,00", "", washChanged(raise), "50,00", "0,00",
         "50,00"},
        {"paid at the entry, wash deleted: back to the fee", true, "35,00", "", washChanged(remove),
         "5,00", "", "0,00"},
        {"paid at the entry, wash opened meanwhile", true, "", "", washChanged(open), "15,00",
         "0,00", "15,00"},
        {"paid at the entry, an amount typed stays", true, "35,00", "60", washChanged(raise),
         "60,00", "10,00", "50,00"},
        {"proposal taken, wash raised", false, "35,00", "enter", washChanged(raise), "62,50",
         "0,00", "62,50"},
        {"proposal taken, price typed with F12", false, "", "enter", manualPrice("10"), "10,00",
         "0,00", "10,00"},
        {"an amount typed stays, price typed with F12", false, "", "20", manualPrice("10"), "20,00",
         "10,00", "10,00"},
        {"box never entered stays empty", false, "35,00", "", washChanged(raise), "", "", "62,50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec("servi.Mdb", "DELETE FROM servi");
        exec("CADA.mdb", "DELETE FROM PEDIDO");
        addTicket("00007", "ABC1234", "08:15", "15/03/2026");
        if (!c.wash.isEmpty()) addWashOrder("0005", "ABC1234", "15/03/2026", "ABERTA", c.wash);
        auto h = stay();
        if (c.paidAtEntry) {
            exec("CADA.mdb", "UPDATE PEDIDO SET A7 = '5,00' WHERE Codigo = '00007'");
            h.price = "5,00";
            h.paid = "5,00";
            h.paidAtEntry = "5,00";
        }
        CheckoutDialog* dialog = openDialog(h);
        if (c.paid == "enter") {
            focus(control<QLineEdit>(dialog, "A5"));
            focus(control<QComboBox>(dialog, "Combo3"));
        } else if (!c.paid.isEmpty()) {
            pay(dialog, c.paid);
        }
        c.move(dialog);
        EXPECT_EQ(control<QLineEdit>(dialog, "A5")->text(), c.a5);
        EXPECT_EQ(shown(dialog, "TR"), c.tr);
        EXPECT_EQ(shown(dialog, "TP"), c.tp);
        EXPECT_EQ(dialog->receiptData().paid, c.a5);
        EXPECT_EQ(dialog->receiptData().change, c.tr);
        delete dialog;
    }
}

// The car-wash desk changes an order while the dialog is open: F1 writes nothing, says what
// changed, shows the orders as they now stand, and the next F1 closes the stay with them.
TEST_F(CheckoutAmountDue, WashChangedElsewhereIsShownAgainBeforeAnythingIsBooked) {
    struct Case {
        const char* what;
        QString change;  // run on servi.Mdb (and the cash book) while the dialog is open
        QString message;
        QString dueAfter;
        Money bookedAfter;
    };
    const std::vector<Case> cases{
        {"value raised", "UPDATE servi SET R11 = '50,00' WHERE CODIGO = '0005'",
         "A Ordem de Serviço 0005 mudou de R$ 40,00 para R$ 50,00 no lava-car; confira o total "
         "a pagar.",
         "62,50", Money::fromCents(6250)},
        {"closed and posted at the desk",
         "UPDATE servi SET R10 = 'FECHADA', CAIXA = '0000001' WHERE CODIGO = '0005'",
         "A Ordem de Serviço 0005 já foi paga no lava-car e não será cobrada nesta saída.", "12,50",
         Money::fromCents(1250)},
        {"closed without posting", "UPDATE servi SET R10 = 'FECHADA' WHERE CODIGO = '0005'",
         "A Ordem de Serviço 0005 passou para FECHADA no lava-car e não será cobrada nesta saída.",
         "12,50", Money::fromCents(1250)},
        {"deleted", "DELETE FROM servi WHERE CODIGO = '0005'",
         "A Ordem de Serviço 0005 foi excluída no lava-car e não será cobrada nesta saída.",
         "12,50", Money::fromCents(1250)},
        {"moved to another plate", "UPDATE servi SET R5 = 'XYZ9876' WHERE CODIGO = '0005'",
         "A Ordem de Serviço 0005 não é mais desta placa ou deste dia e não será cobrada nesta "
         "saída.",
         "12,50", Money::fromCents(1250)},
        {"another order opened",
         "INSERT INTO servi (CODIGO, R2, R3, R5, R10, R11) "
         "VALUES ('0006', '15/03/2026', 'JOSE', 'ABC1234', 'ABERTA', '15,00')",
         "A Ordem de Serviço 0006 de R$ 15,00 foi aberta para esta placa e será cobrada nesta "
         "saída; confira o total a pagar.",
         "67,50", Money::fromCents(6750)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec("Caixa.Mdb", "DELETE FROM Cada");
        exec("servi.Mdb", "DELETE FROM servi");
        exec("CADA.mdb", "DELETE FROM PEDIDO");
        addTicket("00007", "ABC1234", "08:15", "15/03/2026");
        addWashOrder("0005", "ABC1234", "15/03/2026", "ABERTA", "40,00");
        CheckoutDialog* dialog = openDialog(stay());
        EXPECT_EQ(shown(dialog, "TP"), "52,50");
        exec("servi.Mdb", c.change);

        dialogs.clear();
        press(control<QComboBox>(dialog, "Combo3"), Qt::Key_F1);
        EXPECT_EQ(dialogs.texts(), QStringList{c.message});
        ASSERT_TRUE(dialog->isVisible());
        EXPECT_TRUE(cashRows().empty());
        EXPECT_EQ(ticket("00007")->value("A4"), "");
        EXPECT_EQ(shown(dialog, "TP"), c.dueAfter);

        QPointer<CheckoutDialog> guard(dialog);
        dialogs.answerNo();  // no receipt
        press(control<QComboBox>(dialog, "Combo3"), Qt::Key_F1);
        EXPECT_TRUE(!guard || guard->result() == QDialog::Accepted);
        EXPECT_EQ(ticket("00007")->value("A1"), "ABC1234*");
        EXPECT_EQ(booked(), c.bookedAfter);
        EXPECT_EQ(openWashes(), 0);
        delete guard.data();
    }
}

// The ticket is closed only while it is still the stay the dialog shows.
TEST_F(CheckoutAmountDue, TicketChangedElsewhereIsNotClosed) {
    struct Case {
        const char* what;
        QString change;
        QString message;
    };
    const std::vector<Case> cases{
        {"closed at another station", "UPDATE PEDIDO SET A4 = '10:00', A11 = 'N'",
         "O ticket 00007 não está mais em aberto: a saída já foi registrada ou o ticket foi "
         "excluído em outra estação."},
        {"deleted and its number taken by another car",
         "UPDATE PEDIDO SET A1 = 'XYZ9876', A2 = '10:20'",
         "O ticket 00007 foi alterado em outra estação; volte (F5) e consulte o ticket de novo."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec("CADA.mdb", "DELETE FROM PEDIDO");
        addTicket("00007", "ABC1234", "08:15", "15/03/2026");
        CheckoutDialog* dialog = openDialog(stay());
        exec("CADA.mdb", c.change);
        const auto before = ticket("00007");
        dialogs.clear();
        press(control<QComboBox>(dialog, "Combo3"), Qt::Key_F1);
        EXPECT_EQ(dialogs.texts(), QStringList{c.message});
        ASSERT_TRUE(dialog->isVisible());
        EXPECT_TRUE(cashRows().empty());
        const auto after = ticket("00007");
        for (const char* field : {"A1", "A2", "A4", "A7", "A11", "D", "ope"})
            EXPECT_EQ(after->value(field), before->value(field)) << field;
        delete dialog;
    }
}

}  // namespace
}  // namespace zelvora::test
