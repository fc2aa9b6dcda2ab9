/*
 * Prints one exit receipt through the raw port channel and through the system printer, and
 * compares what each of them received. The fixture's port, printer and dialogs record their input,
 * so a test can also check that the channel not chosen stayed silent. Each test starts from the
 * same receipt data and changes just the fields it is about. The last test covers the two other
 * outcomes: nothing printed, which shows no message, and a refused job, which shows exactly one.
 */
#include "checkout/CheckoutFixture.h"
#include "checkout/ExitReceipt.h"
#include "support/Golden.h"

namespace zelvora::test {
namespace {

class ExitReceiptTest : public CheckoutFixture {
  protected:
    // Plate and paid amount go in as "ABC-1234" and "50"; the page test below expects them printed
    // as "ABC1234" and "50,00", so the receipt code does that formatting. The print settings,
    // ticket number included, come from the fixture's stay, with just the channel replaced.
    static ExitReceiptData data(const QString& channel) {
        ExitReceiptData d;
        d.plate = "ABC-1234";
        d.model = "GOL";
        d.colour = "Prata";
        d.entryTime = "08:15";
        d.exitTime = "10:30";
        d.stay = "02:15";
        d.entryDate = "15/03/2026";
        d.exitDate = "15/03/2026";
        d.days = "0";
        d.due = Money::fromReais(37);  // a stay of 12,00 and a car wash of 25,00
        d.paid = "50";
        d.change = "13,00";
        d.observation = "RISCO";
        d.customerType = "NORMAL";
        d.operatorName = "BETO";
        d.today = "15/03/2026";
        d.print = stay().print;
        d.print.channel = channel;
        return d;
    }
};

TEST_F(ExitReceiptTest, RawLayoutOnThePort) {
    ASSERT_EQ(ExitReceipt::print(data("LPT1")), ExitReceipt::Result::Printed);
    ASSERT_EQ(port.jobs.size(), 1);
    const QList<QByteArray> lines = port.jobs[0].split('\n');
    ASSERT_EQ(lines.size(), 31);  // 30 lines, each ending in CR LF
    const QList<QByteArray> expected =
        goldenBytes(__FILE__, "exit-port.bin", port.jobs[0]).split('\n');
    // Both sizes are pinned to 31 before the loop, which indexes the two lists with one counter.
    ASSERT_EQ(expected.size(), 31);
    // Splitting at LF leaves the CR on each piece, so a wrong line ending shows up as a difference
    // in that line.
    for (int i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
    EXPECT_TRUE(printer.documents.isEmpty());
}

TEST_F(ExitReceiptTest, RawLayoutEdges) {
    auto d = data("LPT1");
    d.customerType = "";
    d.due = Money();
    d.observation = "";
    const QByteArray raw = ExitReceipt::rawText(d);
    EXPECT_FALSE(raw.contains("TIPO:"));
    // A zero amount prints without a digit before the comma: ",00", not "0,00".
    EXPECT_TRUE(raw.contains("    VALOR A PAGAR.....  ,00\r\n"));
    // An empty observation keeps its line: the two control bytes and the four-blank indent are
    // still sent.
    EXPECT_TRUE(raw.contains("\x1b\x0f    \r\n"));
    // Of the 30 lines, the empty customer type drops the TIPO line and the empty observation drops
    // none, which leaves 29.
    EXPECT_EQ(raw.count("\r\n"), 29);
}

TEST_F(ExitReceiptTest, PageLayoutOnTheSystemPrinter) {
    ASSERT_EQ(ExitReceipt::print(data("USB")), ExitReceipt::Result::Printed);
    EXPECT_TRUE(port.jobs.isEmpty());
    ASSERT_EQ(printer.documents.size(), 1);
    // The font is checked on the first text item alone; the text of the whole page is compared
    // below.
    const PageText first = printer.documents[0].pages[0][0];
    EXPECT_EQ(first.family, "ARIAL");
    EXPECT_TRUE(first.bold);
    EXPECT_EQ(first.points, 9);
    EXPECT_EQ(printer.lines(), (QStringList{"    ESTACIONAMENTO MODELO",
                                            "    Rua das Acácias, 100",
                                            "    Tel: (11) 3456-7890",
                                            "    12.345.678/0001-95",
                                            " --------------------------------------------  ",
                                            "      NR: 00007",
                                            "      Saida de Veiculo",
                                            "      Data: 15/03/2026",
                                            "      TIPO: NORMAL",
                                            "      Veiculo:  GOL",
                                            "      Placa: ABC1234",
                                            "      Entrada: 08:15",
                                            "      Saida: 10:30",
                                            "      Valor a pagar: 37,00",
                                            "      Valor pago: 50,00",
                                            "      Valor troco: 13,00",
                                            "    RISCO",
                                            " -----------------------------------------  ",
                                            "       BETO",
                                            " "}));
}

TEST_F(ExitReceiptTest, ChannelChoiceMissingTicketAndRefusals) {
    // Channel names are matched with their case: "lpt1" and "usb" select nothing, just like a null
    // channel.
    for (const QString& channel : {QString("lpt1"), QString("usb"), QString()}) {
        EXPECT_EQ(ExitReceipt::print(data(channel)), ExitReceipt::Result::NothingPrinted);
    }
    auto d = data("USB");
    // The number alone decides here: the loop below keeps the font size of 12, puts "00007" back,
    // and the receipt then gets as far as the printer.
    d.print.ticketNumber = "00099";
    d.print.fontSize = "12";
    EXPECT_EQ(ExitReceipt::print(d), ExitReceipt::Result::NothingPrinted);
    EXPECT_TRUE(port.jobs.isEmpty());
    EXPECT_TRUE(printer.documents.isEmpty());
    EXPECT_TRUE(dialogs.shown().isEmpty());  // nothing to print is not a failure

    // A channel that refuses the receipt is reported with the reason.
    struct Refusal {
        const char* channel;
        bool portFails;
        PagePrinter::Result printerResult;
        const char* message;
    };
    // In the first row the printer would accept the job, so the expected failure shows that a
    // refused port job does not pass as printed.
    for (const Refusal& r :
         {Refusal{"LPT1", true, PagePrinter::Result::Printed, kPrintFailedMessage},
          Refusal{"USB", false, PagePrinter::Result::NoPrinter, kNoPrinterMessage},
          Refusal{"USB", false, PagePrinter::Result::Failed, kPrintFailedMessage}}) {
        SCOPED_TRACE(std::string(r.channel) + ": " + r.message);
        d.print.channel = r.channel;
        d.print.ticketNumber = "00007";
        port.fail = r.portFails;
        printer.result = r.printerResult;
        // The list is emptied for each row, so the comparison below proves one message per refusal
        // and not a leftover from the row before.
        dialogs.clear();
        EXPECT_EQ(ExitReceipt::print(d), ExitReceipt::Result::Failed);
        EXPECT_EQ(dialogs.texts(), QStringList{r.message});
    }
}

}  // namespace
}  // namespace zelvora::test
