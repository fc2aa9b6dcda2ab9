#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "checkout/CheckoutDialog.h"
#include "checkout/CheckoutFixture.h"
#include "checkout/OneOffReceipt.h"
#include "gate/GateDesk.h"
#include "shell/company/CompanyRecord.h"
#include "shell/MainWindow.h"

namespace zelvora::test {
namespace {

const QString kRule = " --------------------------------------------  ";

// The lines of a printed page top to bottom, an empty line where nothing was drawn.
QStringList pageLines(const PageDocument& document) {
    if (document.pages.size() != 1 || document.pages[0].size() < 2) return {};
    const QList<PageText>& items = document.pages[0];
    const int step = items[1].y - items[0].y;
    if (step <= 0) return {};
    QStringList lines(items.last().y / step + 1);
    for (const PageText& item : items) lines[item.y / step] = item.text;
    return lines;
}

OneOffReceiptFields someFields() {
    return {"JOSE DA SILVA", "123.456.789-09", "Rua B, 2", "GOL", "ABC-1234", "02:15", "12,50"};
}

GatePrintContext someContext() {
    GatePrintContext c;
    c.companyName = "ESTACIONAMENTO MODELO";
    c.address = "Rua das Acácias, 100";
    c.phoneLine = "Tel: (11) 3456-7890";
    c.cnpj = "12.345.678/0001-95";
    c.ticketNumber = "00007";
    c.fontSize = "10";
    c.channel = "LPT1";
    return c;
}

TEST(OneOffReceiptLayout, TwentyFourLines) {
    EXPECT_EQ(OneOffReceipt::lines(someFields(), someContext(), QDate(2026, 3, 15)),
              (QStringList{"  ",
                           " ",
                           " ESTACIONAMENTO MODELO",
                           " Rua das Acácias, 100",
                           " Tel: (11) 3456-7890",
                           " 12.345.678/0001-95",
                           kRule,
                           "  NR: 00007 - 15/03/2026",
                           "            RECIBO DE PAGAMENTO",
                           "  Recebemos de:",
                           "JOSE DA SILVA",
                           "  Documento:",
                           "123.456.789-09",
                           "  Endereco:",
                           "Rua B, 2",
                           kRule,
                           "  VEICULO: GOL",
                           "  PLACA: ABC-1234",
                           "  PERMANENCIA: 02:15",
                           "  VALOR RECEBIDO: 12,50",
                           kRule,
                           "        AGRADECEMOS A PREFERENCIA ",
                           " ",
                           " "}));
}

// Bold Arial in the desk's size; a size that cannot be used prints in 9 points, as the desk's
// own tickets do with it.
TEST(OneOffReceiptLayout, PageInTheDesksFontSize) {
    struct Case {
        QString fontSize;
        double points;
    };
    for (const Case& c : std::vector<Case>{{"10", 10}, {"9", 9}, {"", 9}, {"abc", 9}, {"0", 9}}) {
        GatePrintContext context = someContext();
        context.fontSize = c.fontSize;
        const PageDocument page = OneOffReceipt::page(someFields(), context, QDate(2026, 3, 15));
        ASSERT_EQ(page.pages.size(), 1);
        for (const PageText& item : page.pages[0]) {
            EXPECT_EQ(item.family, "ARIAL");
            EXPECT_TRUE(item.bold);
            EXPECT_EQ(item.points, c.points) << c.fontSize.toStdString();
        }
        EXPECT_EQ(pageLines(page), OneOffReceipt::lines(someFields(), context, QDate(2026, 3, 15)));
    }
}

// The checkout dialog over the gate desk, as at an exit: the desk holds the company fields and
// the stay's number.
class OneOffReceiptTest : public CheckoutFixture {
  protected:
    void SetUp() override {
        CheckoutFixture::SetUp();
        setCompany("LPT1", "");
        desk = qobject_cast<GateDesk*>(open("ACESSO"));
        ASSERT_NE(desk, nullptr);
        desk->setTicketNumber("00007");
        dialog = openDialog(stay());
        ASSERT_NE(dialog, nullptr);
    }
    static void setCompany(const QString& channel, const QString& fontSize) {
        CompanyRecord company = CompanyRecord::read();
        company.name = "ESTACIONAMENTO MODELO";
        company.phone = "(11) 3456-7890";
        company.cnpj = "12.345.678/0001-95";
        company.address = "Rua das Acácias, 100";
        company.printerChannel = channel;
        company.fontSize = fontSize;
        company.write();
    }
    // Opens the receipt with F8 in the checkout dialog; drive runs while it is shown.
    void openReceipt(std::function<void(QDialog*)> drive) {
        onModal([drive](QDialog* window) {
            if (window->objectName() == "RECICOM") drive(window);
        });
        press(control<QComboBox>(dialog, "Combo2"), Qt::Key_F8);
    }
    static QLineEdit* box(QDialog* receipt, const char* name) {
        return control<QLineEdit>(receipt, name);
    }
    // Types into a box as the operator does: entered, whole text replaced.
    static void retype(QLineEdit* box, const QString& text) {
        focus(box);
        box->selectAll();
        press(box, Qt::Key_Backspace);
        if (!text.isEmpty()) typeInto(box, text);
    }
    // "IMPRIMIR" by the keyboard: Enter in the amount goes on to the button, Enter prints.
    static void printByKeys(QDialog* receipt) {
        QLineEdit* amount = box(receipt, "X7");
        if (QApplication::focusWidget() != amount) focus(amount);
        press(amount, Qt::Key_Return);
        QWidget* button = control<QPushButton>(receipt, "Command1");
        EXPECT_EQ(QApplication::focusWidget(), button);
        press(button, Qt::Key_Return);
    }
    QStringList printedLines(int document) const {
        if (document >= printer.documents.size()) return {};
        return pageLines(printer.documents[document]);
    }

    GateDesk* desk = nullptr;
    CheckoutDialog* dialog = nullptr;
};

// Opened from the checkout: the stay's vehicle, plate, length and amount, the rest empty, the
// focus in the first box; printed on the system printer although the channel is the port.
TEST_F(OneOffReceiptTest, OpensFilledFromTheCheckoutAndPrintsOnTheSystemPrinter) {
    QStringList shown;
    QString focused;
    openReceipt([&](QDialog* receipt) {
        EXPECT_EQ(receipt->windowTitle(), "Recibo Avulso");
        EXPECT_TRUE(receipt->isModal());
        focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "";
        for (const char* name : {"X1", "X2", "X3", "X4", "X5", "X6", "X7"})
            shown << box(receipt, name)->text();
        control<QPushButton>(receipt, "Command1")->click();
        settle();
    });
    EXPECT_EQ(focused, "X1");
    EXPECT_EQ(shown, (QStringList{"", "", "", "GOL", "ABC-1234", "02:15", "12,50"}));
    EXPECT_TRUE(port.jobs.isEmpty());
    ASSERT_EQ(printer.documents.size(), 1);
    EXPECT_EQ(printedLines(0), (QStringList{"  ",
                                            " ",
                                            " ESTACIONAMENTO MODELO",
                                            " Rua das Acácias, 100",
                                            " Tel: (11) 3456-7890",
                                            " 12.345.678/0001-95",
                                            kRule,
                                            "  NR: 00007 - 15/03/2026",
                                            "            RECIBO DE PAGAMENTO",
                                            "  Recebemos de:",
                                            "",
                                            "  Documento:",
                                            "",
                                            "  Endereco:",
                                            "",
                                            kRule,
                                            "  VEICULO: GOL",
                                            "  PLACA: ABC-1234",
                                            "  PERMANENCIA: 02:15",
                                            "  VALOR RECEBIDO: 12,50",
                                            kRule,
                                            "        AGRADECEMOS A PREFERENCIA ",
                                            " ",
                                            " "}));
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" | ").toStdString();
}

// The receipt is made out for what the customer pays for this exit: the stay and the car wash
// charged with it, the fee a stay paid at its entry included.
TEST_F(OneOffReceiptTest, AmountIsTheTotalCollectedAtTheExit) {
    struct Case {
        const char* what;
        const char* paidAtEntry;  // what the ticket paid at its entry ("" when nothing)
        const char* amount;       // X7 when the receipt opens
    };
    const Case cases[] = {
        {"stay and car wash", "", "47,50"},
        {"stay paid at the entry and car wash", "5,00", "40,00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec("servi.Mdb", "DELETE FROM servi");
        addWashOrder("0005", "ABC1234", "15/03/2026", "ABERTA", "35,00");
        CheckoutHandover h = stay();
        h.paidAtEntry = c.paidAtEntry;
        dialog->hide();  // shown again below: it prices the stay it is given
        dialog = openDialog(h);
        ASSERT_NE(dialog, nullptr);
        QString amount;
        openReceipt([&](QDialog* receipt) {
            amount = box(receipt, "X7")->text();
            control<QPushButton>(receipt, "Command2")->click();
            settle();
        });
        EXPECT_EQ(amount, c.amount);
    }
}

// The amount prints as the box holds it, not in its display pattern.
TEST_F(OneOffReceiptTest, AmountPrintsAsTyped) {
    struct Case {
        const char* what;
        QString typed;  // null: the amount is left as pre-filled
        QString shown, printed;
    };
    const std::vector<Case> cases{
        {"pre-filled", QString(), "12,50", "12,50"},
        {"typed without decimals", "50", "50,00", "50"},
        {"emptied", "", "0,00", "0,00"},
        {"a dot typed", "7.5", "7,50", "7,5"},
        {"letters are not typed", "a3b", "3,00", "3"},
    };
    for (const Case& c : cases) {
        printer.documents.clear();
        QString shown;
        openReceipt([&](QDialog* receipt) {
            if (!c.typed.isNull()) retype(box(receipt, "X7"), c.typed);
            printByKeys(receipt);
            shown = box(receipt, "X7")->text();
        });
        EXPECT_EQ(shown, c.shown) << c.what;
        ASSERT_EQ(printer.documents.size(), 1) << c.what;
        EXPECT_EQ(printedLines(0).value(19), "  VALOR RECEBIDO: " + c.printed) << c.what;
    }
}

// The size and the number are the desk's at the moment of printing; an empty size becomes "9" on
// the desk and stays.
TEST_F(OneOffReceiptTest, ReadsTheDeskWhenPrinting) {
    ASSERT_EQ(desk->fieldText("X5"), "");
    openReceipt([&](QDialog* receipt) {
        printByKeys(receipt);
        desk->setFieldText("X5", "12");
        desk->setTicketNumber("00008");
        press(control<QPushButton>(receipt, "Command1"), Qt::Key_Return);
    });
    ASSERT_EQ(printer.documents.size(), 2);
    EXPECT_EQ(printer.documents[0].pages[0][0].points, 9);
    EXPECT_EQ(printedLines(0).value(7), "  NR: 00007 - 15/03/2026");
    EXPECT_EQ(printer.documents[1].pages[0][0].points, 12);
    EXPECT_EQ(printedLines(1).value(7), "  NR: 00008 - 15/03/2026");
    desk->setFieldText("X5", "");
    openReceipt([&](QDialog* receipt) { printByKeys(receipt); });
    EXPECT_EQ(desk->fieldText("X5"), "9");
}

// What is changed in the receipt stays there: the checkout dialog keeps its stay, and the next
// receipt starts afresh from it.
TEST_F(OneOffReceiptTest, ChangesStayInTheReceipt) {
    openReceipt([&](QDialog* receipt) {
        for (const char* name : {"X1", "X2", "X3", "X4", "X5", "X6"})
            retype(box(receipt, name), "MUDADO");
        retype(box(receipt, "X7"), "99");
        printByKeys(receipt);
    });
    ASSERT_EQ(printer.documents.size(), 1);
    EXPECT_EQ(printedLines(0).mid(16, 4),
              (QStringList{"  VEICULO: MUDADO", "  PLACA: MUDADO", "  PERMANENCIA: MUDADO",
                           "  VALOR RECEBIDO: 99"}));
    for (const auto& [name, text] : std::vector<std::pair<const char*, QString>>{
             {"A1", "ABC-1234"}, {"A10", "GOL"}, {"Text2", "02:15"}, {"A7", "12,50"}})
        EXPECT_EQ(control<QLabel>(dialog, name)->text(), text) << name;
    EXPECT_EQ(dialog->price(), Money::parseOrZero("12,50"));
    EXPECT_TRUE(dialog->isVisible());

    QStringList again;
    openReceipt([&](QDialog* receipt) {
        for (const char* name : {"X1", "X2", "X3", "X4", "X5", "X6", "X7"})
            again << box(receipt, name)->text();
    });
    EXPECT_EQ(again, (QStringList{"", "", "", "GOL", "ABC-1234", "02:15", "12,50"}));
}

TEST_F(OneOffReceiptTest, VoltaAndTheCloseBoxCloseIt) {
    for (const bool byButton : {true, false}) {
        QPointer<QDialog> shownReceipt;
        bool closed = false;
        openReceipt([&](QDialog* receipt) {
            shownReceipt = receipt;
            if (byButton)
                control<QPushButton>(receipt, "Command2")->click();
            else
                receipt->close();
            settle();
            closed = !receipt->isVisible();
        });
        EXPECT_TRUE(closed) << byButton;
        settle();
        EXPECT_TRUE(shownReceipt.isNull()) << "a closed receipt is unloaded";
        EXPECT_FALSE(WindowRegistry::instance().isLoaded("RECICOM"));
        EXPECT_TRUE(dialog->isVisible());
    }
    EXPECT_TRUE(printer.documents.isEmpty());
}

// A printer that is missing or refuses the job is reported with the printing layer's message;
// the receipt stays open to be printed again and the checkout goes on.
TEST_F(OneOffReceiptTest, PrinterFailuresAreReported) {
    struct Case {
        PagePrinter::Result result;
        QString message;
    };
    for (const Case& c : std::vector<Case>{{PagePrinter::Result::NoPrinter, kNoPrinterMessage},
                                           {PagePrinter::Result::Failed, kPrintFailedMessage}}) {
        dialogs.clear();
        printer.documents.clear();
        bool openAfterFailure = false;
        openReceipt([&](QDialog* receipt) {
            printer.result = c.result;
            printByKeys(receipt);
            openAfterFailure = receipt->isVisible();
            printer.result = PagePrinter::Result::Printed;
            press(control<QPushButton>(receipt, "Command1"), Qt::Key_Return);
        });
        EXPECT_EQ(dialogs.texts(), QStringList{c.message});
        EXPECT_TRUE(openAfterFailure);
        EXPECT_EQ(printer.documents.size(), 1);
    }
    // The stay is still closed as usual.
    dialogs.answerNo();  // no exit receipt
    press(control<QComboBox>(dialog, "Combo2"), Qt::Key_F1);
    ASSERT_TRUE(ticket("00007"));
    EXPECT_EQ(ticket("00007")->value("A1"), "ABC1234*");
}

// From the desk's exit to two copies of the receipt, on the real windows and by keys.
TEST_F(OneOffReceiptTest, FromTheDeskThroughTheCheckoutToTwoReceipts) {
    dialog->reject();
    settle();
    exec("CADA.mdb", "DELETE FROM PEDIDO");
    auto* plate = control<QLineEdit>(desk, "A1");
    focus(plate);
    typeInto(plate, "ABC1234");
    focus(control<QComboBox>(desk, "A10"));
    desk->setFieldText("A10", "GOL");
    dialogs.answerYes();  // register the entry
    dialogs.answerNo();   // no entry ticket
    press(desk, Qt::Key_F6);
    ASSERT_TRUE(ticket("00001")) << dialogs.texts().join(" | ").toStdString();

    clock.advanceMinutes(135);
    desk->tick();
    auto* nr = control<QLineEdit>(desk, "nr");
    focus(nr);
    typeInto(nr, "1");
    press(nr, Qt::Key_Return);

    dialogs.clear();
    dialogs.answerYes();  // register the exit
    bool receiptShown = false;
    QStringList checkoutAfter;
    onModal([&](QDialog* window) {
        if (window->objectName() == "FEFE") {
            press(control<QComboBox>(window, "Combo2"), Qt::Key_F8);
            for (const char* name : {"A1", "A10", "Text2", "A7"})
                checkoutAfter << control<QLabel>(window, name)->text();
            press(window, Qt::Key_F5);
        } else if (window->objectName() == "RECICOM") {
            receiptShown = true;
            typeInto(box(window, "X1"), "MARIA");
            press(box(window, "X1"), Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), box(window, "X2"));
            EXPECT_EQ(box(window, "X1")->text(), "MARIA");
            retype(box(window, "X7"), "");
            printByKeys(window);
            press(control<QPushButton>(window, "Command1"), Qt::Key_Return);
            press(control<QPushButton>(window, "Command2"), Qt::Key_Return);
        }
    });
    press(desk, Qt::Key_F2);
    EXPECT_TRUE(receiptShown);
    EXPECT_EQ(checkoutAfter, (QStringList{"ABC-1234", "GOL", "02:15", "12,50"}));
    ASSERT_EQ(printer.documents.size(), 2);
    const QStringList first = printedLines(0);
    EXPECT_EQ(printedLines(1), first);
    EXPECT_EQ(first.value(7), "  NR: 00001 - 15/03/2026");
    EXPECT_EQ(first.value(10), "MARIA");
    EXPECT_EQ(first.value(17), "  PLACA: ABC-1234");
    EXPECT_EQ(first.value(19), "  VALOR RECEBIDO: 0,00");
    EXPECT_EQ(printer.documents[0].pages[0][0].points, 9);
    EXPECT_EQ(desk->fieldText("X5"), "9");
    EXPECT_TRUE(port.jobs.isEmpty());
    // Nothing is recorded by the receipt, and the stay was left open.
    EXPECT_EQ(ticket("00001")->value("A4"), "");
    EXPECT_TRUE(cashRows().empty());
}

}  // namespace
}  // namespace zelvora::test
