/*
 * Tests the text of the parking tickets and where they are sent. EntryTicket builds a ticket from
 * a print context and a ticket row, either as raw bytes for the printer port or as a page document
 * for the Windows printer. EntryTicketPrint loads the stored row by its number, picks the output
 * from the context's channel and reports failures through the dialogs. The fixture's port and
 * printer record what reaches them, so the tests compare jobs and documents without any device.
 * The desk tests at the end run the same printouts from the menu and buttons.
 */
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include "data/Database.h"
#include "gate/EntryTicket.h"
#include "gate/EntryTicketPrint.h"
#include "gate/GateDesk.h"
#include "core/Plate.h"
#include "gate/TicketStore.h"
#include "support/Golden.h"
#include "support/ZelvoraTest.h"

namespace zelvora::test {
namespace {

// The golden bytes kept in golden/ beside this file.
QByteArray golden(const QString& name, const QByteArray& actual) {
    // __FILE__ has to be expanded in this source file, since it tells the helper which test's
    // golden folder to use.
    return zelvora::test::goldenBytes(__FILE__, name, actual);
}

// Printed lines as a golden text file holds them: each line ending in a newline.
QByteArray linesText(const QStringList& lines) {
    // The golden page texts are in UTF-8, unlike the port bytes. The newline after every line
    // keeps a blank last line visible: "a" and "" give two newlines, not one.
    QByteArray text;
    for (const QString& line : lines) text += line.toUtf8() + '\n';
    return text;
}

// The accents in the company name and address bring the character set of the port text into the
// comparison. Font size and fee are empty, so a test that needs them sets its own.
GatePrintContext context() {
    GatePrintContext c;
    c.companyName = "ESTACIONAMENTO SÃO JOSÉ";
    c.address = "Rua das Acácias, 100";
    c.phoneLine = "Tel: (11) 3456-7890";
    c.cnpj = "12.345.678/0001-95";
    c.openingHours = "Seg a Sáb das 07:00 às 22:00";
    c.note1 = "NOTA 1";
    c.note2 = "NOTA 2";
    c.note3 = "NOTA 3";
    c.note4 = "NOTA 4";
    c.channel = "LPT1";
    c.fontSize = "";
    c.entryFee = "";
    c.operatorName = "ANA";
    return c;
}

// Exit time, amount and type are left at their defaults, which makes this the row of a vehicle
// still parked.
TicketRecord row(const QString& plate = "ABC1D23") {
    TicketRecord r;
    r.number = "00042";
    r.plate = plate;
    r.entryTime = "08:15";
    r.model = "GOL";
    r.date = "05/12/2026";
    r.colour = "Preto";
    return r;
}

class EntryTicketTest : public ZelvoraTest {
  protected:
    // The type is fixed at '0' in the statement, so a type set on the record is not stored. The
    // eight bound values must stay in the order of the other columns.
    void store(const TicketRecord& r) {
        Database::open("CADA.mdb")
            .execute(
                "INSERT INTO PEDIDO (Codigo, A1, A2, A4, A7, A10, A11, D, x2) "
                "VALUES (?, ?, ?, ?, ?, ?, '0', ?, ?)",
                {r.number, r.plate, r.entryTime, r.exitTime, r.amount, r.model, r.date, r.colour});
    }
};

TEST_F(EntryTicketTest, PortEntryTicketMatchesGoldenBytes) {
    struct Case {
        const char* golden;
        const char* plate;
        const char* colour;
    };
    // The third plate is longer than the usual seven characters and ends in an asterisk, which
    // pins down how such a plate is printed.
    for (const Case c :
         {Case{"entry-colour.bin", "ABC1D23", "Preto"}, Case{"entry-no-colour.bin", "ABC1D23", ""},
          Case{"entry-long-plate.bin", "ABC1D23XY*", "Azul"}}) {
        SCOPED_TRACE(c.golden);
        // The colour is passed apart from the row. The row says "Preto" in all three cases, yet
        // the ticket must follow the argument.
        const QByteArray bytes = EntryTicket::portEntry(context(), row(c.plate), "00042", c.colour);
        EXPECT_EQ(bytes, golden(c.golden, bytes));
    }
}

TEST_F(EntryTicketTest, PortEntryTicketLinesAndCodes) {
    const QByteArray bytes = EntryTicket::portEntry(context(), row(), "00042", "Preto");
    const QList<QByteArray> lines = bytes.split('\n');
    // 24 lines, each ending with CR LF (the split leaves an empty tail).
    ASSERT_EQ(lines.size(), 25);
    EXPECT_TRUE(lines.last().isEmpty());
    for (int i = 0; i < 24; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_TRUE(lines[i].endsWith('\r'));
        // Counted from zero, 6 and 7 are the seventh and eighth lines, the ticket number and the
        // plate. They have a prefix of their own; the others share the second one.
        const bool large = i == 6 || i == 7;
        EXPECT_TRUE(lines[i].startsWith(large ? QByteArray("\x1b\x12") : QByteArray("\x1b\x0f")));
    }
    // In a C++ literal a hex escape swallows every hex digit after it. The blank after \x12 ends
    // it here; a letter from A to F in that place would change the byte.
    EXPECT_EQ(lines[7], QByteArray("\x1b\x12    PLACA: ABC-1D23\r"));
    // The port text is Windows-1252 and no paper cut is sent.
    EXPECT_TRUE(bytes.contains("ESTACIONAMENTO S\xc3O JOS\xc9"));
    EXPECT_FALSE(bytes.contains("\x1bi"));
    // Without a colour the line is left out, not printed blank.
    EXPECT_EQ(EntryTicket::portEntry(context(), row(), "00042", "").count("\r\n"), 23);
    // A short plate prints what exists.
    EXPECT_EQ(Plate::dashed("ABC"), "ABC-");
}

// The asterisk at the end of the stored plate is left off the port's exit ticket, which prints
// ABC-1D23.
TEST_F(EntryTicketTest, PortExitTicketShowsStoredExitAndAmount) {
    TicketRecord r = row("ABC1D23*");
    r.exitTime = "10:40";
    // The amount gets a thousands point and two decimals, so "1234,5" becomes "1.234,50". Zero
    // prints as ",00" with no digit before the comma, empty stays empty, and text that is no
    // number is printed as it stands.
    for (const auto& [amount, shown] : std::vector<std::pair<QString, QByteArray>>{
             {"1234,5", "1.234,50"}, {"0", ",00"}, {"", ""}, {"abc", "abc"}}) {
        r.amount = amount;
        const QList<QByteArray> lines = EntryTicket::portExit(context(), r).split('\n');
        // This is 23 printed lines and the empty tail left by the split.
        ASSERT_EQ(lines.size(), 24);
        EXPECT_EQ(lines[9], QByteArray("\x1b\x0f   PLACA DO VEICULO..  ABC-1D23\r"));
        EXPECT_EQ(lines[11], QByteArray("\x1b\x0f   HORARIO DE SAIDA..  10:40\r"));
        EXPECT_EQ(lines[12], "\x1b\x0f   VALOR A PAGAR.....  " + shown + "\r");
    }
}

TEST_F(EntryTicketTest, WindowsPrinterEntryTicketLines) {
    GatePrintContext c = context();
    c.channel = "USB";
    c.operatorName = "";
    TicketRecord r = row();
    r.colour = "";
    // The first three fees share one golden file, so zero in either form must give the same page
    // as no fee. "5" alone adds the fee block.
    for (const auto& [fee, withBlock] : std::vector<std::pair<QString, bool>>{
             {"", false}, {"0", false}, {"0,00", false}, {"5", true}}) {
        SCOPED_TRACE(fee.toStdString());
        c.entryFee = fee;
        const PageDocument doc = EntryTicket::pageEntry(c, r, "00042");
        QStringList lines;
        // value(0) gives an empty page when the document has none. The loop then does nothing and
        // the golden comparison fails, where an index would crash.
        for (const PageText& t : doc.pages.value(0)) {
            lines << t.text;
            EXPECT_EQ(t.family, "ARIAL");
            EXPECT_TRUE(t.bold);
            EXPECT_EQ(t.points, 9);
        }
        const QByteArray text = linesText(lines);
        EXPECT_EQ(text, golden(withBlock ? "entry-page-fee.txt" : "entry-page.txt", text));
    }
    // With an empty font size the page falls back to 9 points, as checked above; a number in the
    // context replaces it.
    c.fontSize = "12";
    EXPECT_EQ(EntryTicket::pageEntry(c, r, "00042").pages[0][0].points, 12);
}

TEST_F(EntryTicketTest, EntryTicketGoesToTheDesksChannel) {
    store(row());
    using Desk = EntryTicketPrint::DeskState;
    // The fields are filled by position: ticket number, plate box, exit time and colour. Plate and
    // exit time together decide which tickets are printed.
    const Desk entry{"00042", "", "", "Preto"};
    GatePrintContext c = context();

    EXPECT_EQ(EntryTicketPrint::printEntry(c, entry), EntryTicketPrint::Outcome::Printed);
    ASSERT_EQ(port.jobs.size(), 1);
    // The expected job is built from row() in memory, so equality shows that the stored row was
    // loaded back complete.
    EXPECT_EQ(port.jobs[0], EntryTicket::portEntry(c, row(), "00042", "Preto"));

    // A ticket looked up for exit: the exit ticket alone; with the plate box empty, both jobs.
    port.jobs.clear();
    EntryTicketPrint::printEntry(c, Desk{"00042", "ABC1D23", "10:40", ""});
    ASSERT_EQ(port.jobs.size(), 1);
    EXPECT_TRUE(port.jobs[0].contains("SAIDA DE VEICULO"));
    port.jobs.clear();
    EntryTicketPrint::printEntry(c, Desk{"00042", "", "10:40", ""});
    ASSERT_EQ(port.jobs.size(), 2);
    EXPECT_TRUE(port.jobs[0].contains("ENTRADA DE VEICULO"));
    EXPECT_TRUE(port.jobs[1].contains("SAIDA DE VEICULO"));

    port.jobs.clear();
    c.channel = "USB";
    EXPECT_EQ(EntryTicketPrint::printEntry(c, entry), EntryTicketPrint::Outcome::Printed);
    EXPECT_TRUE(port.jobs.isEmpty());
    ASSERT_EQ(printer.documents.size(), 1);

    // The channel names are matched with their exact case. An unknown or empty channel prints
    // nothing and is not treated as a failure.
    for (const char* other : {"lpt1", "usb", ""}) {
        c.channel = other;
        EXPECT_EQ(EntryTicketPrint::printEntry(c, entry), EntryTicketPrint::Outcome::Nothing);
    }
    c.channel = "LPT1";
    EXPECT_EQ(EntryTicketPrint::printEntry(c, Desk{"", "", "", ""}),
              EntryTicketPrint::Outcome::Nothing);
    // A number with no stored row ends like an empty number: nothing is printed and no box is
    // shown.
    EXPECT_EQ(EntryTicketPrint::printEntry(c, Desk{"00099", "", "", ""}),
              EntryTicketPrint::Outcome::Nothing);
    // The one document is still that of the USB print above, so none of the calls since then added
    // another.
    EXPECT_EQ(printer.documents.size(), 1);
    EXPECT_TRUE(port.jobs.isEmpty());
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(EntryTicketTest, PrinterFailureIsReportedAndNothingHalfSent) {
    store(row());
    GatePrintContext c = context();
    port.fail = true;
    // An empty plate box with an exit time asks for two jobs, as in the test before this one,
    // which makes the skipped second job visible.
    EXPECT_EQ(EntryTicketPrint::printEntry(c, {"00042", "", "10:40", ""}),
              EntryTicketPrint::Outcome::Failed);
    // The entry job failed: the exit job is not sent after it.
    EXPECT_TRUE(port.jobs.isEmpty());
    // One message, although two jobs were due.
    EXPECT_EQ(dialogs.texts(), QStringList{kPrintFailedMessage});

    dialogs.clear();
    c.channel = "USB";
    printer.result = PagePrinter::Result::Failed;
    EXPECT_EQ(EntryTicketPrint::printEntry(c, {"00042", "", "", ""}),
              EntryTicketPrint::Outcome::Failed);
    // A missing printer has its own message, so the operator can tell it from a print that failed.
    printer.result = PagePrinter::Result::NoPrinter;
    EntryTicketPrint::printWaiting(c, "00042");
    EXPECT_EQ(dialogs.texts(), (QStringList{kPrintFailedMessage, kNoPrinterMessage}));
    EXPECT_TRUE(printer.documents.isEmpty());
}

TEST_F(EntryTicketTest, WaitingTicketAndExitReprintLines) {
    TicketRecord r = row("AAA-0000");
    r.model = "SENHA";
    store(r);
    GatePrintContext c = context();
    // The context's channel is LPT1, yet the waiting ticket comes out on the Windows printer: it
    // does not look at the channel.
    EXPECT_EQ(EntryTicketPrint::printWaiting(c, "00042"), EntryTicketPrint::Outcome::Printed);
    const QByteArray waiting = linesText(printer.lines());
    EXPECT_EQ(waiting, golden("waiting-page.txt", waiting));

    // The waiting ticket has to be cleared away, or its lines would be counted with those of the
    // reprint.
    printer.documents.clear();
    // Exit time and total are passed in, since the stored row has neither. The reprint shows what
    // the caller gives it.
    EXPECT_EQ(EntryTicketPrint::printExitReprint(c, "00042", "10:40", "12,00"),
              EntryTicketPrint::Outcome::Printed);
    const QStringList lines = printer.lines();
    ASSERT_EQ(lines.size(), 29);
    EXPECT_EQ(lines[0], "  ");
    EXPECT_EQ(lines[2], "    ESTACIONAMENTO SÃO JOSÉ");
    EXPECT_EQ(lines[8], "       SAIDA DE VEICULO - REIMPRESSAO");
    // The page prints the plate as stored, with the one dash it already has.
    EXPECT_EQ(lines[12], "       PLACA DO VEICULO..  AAA-0000");
    EXPECT_EQ(lines[15], "       HORARIO DE SAIDA  10:40");
    EXPECT_EQ(lines[16], "       TOTAL  12,00");
    EXPECT_EQ(lines[24], " NOTA 4");
    EXPECT_EQ(printer.documents[0].pages[0][0].points, 9);
}

TEST_F(EntryTicketTest, EntryOnlyPortTicketMatchesGoldenBytes) {
    struct Case {
        const char* golden;
        const char* plate;
        const char* colour;
    };
    // A plate stored with its own dash (older rows) prints with one dash and all its characters.
    for (const Case c : {Case{"entry-only-colour.bin", "ABC1D23", "Preto"},
                         Case{"entry-only-no-colour.bin", "ABC1D23", ""},
                         Case{"entry-only-stored-dash.bin", "ABC-1234", "Azul"}}) {
        SCOPED_TRACE(c.golden);
        const QByteArray bytes =
            EntryTicket::portEntryOnly(context(), row(c.plate), "00042", c.colour);
        EXPECT_EQ(bytes, golden(c.golden, bytes));
    }
}

TEST_F(EntryTicketTest, EntryOnlyPortTicketLinesAndCodes) {
    GatePrintContext c = context();
    // The operator's line must stay in place as a blank one, whereas a missing colour takes its
    // line away.
    c.operatorName = "";  // nobody logged in
    for (const auto& [colour, count] :
         std::vector<std::pair<QString, int>>{{"Preto", 32}, {"", 31}}) {
        SCOPED_TRACE(count);
        const QByteArray bytes = EntryTicket::portEntryOnly(c, row(), "00042", colour);
        const QList<QByteArray> lines = bytes.split('\n');
        // One more than the printed lines, for the empty piece after the last line end.
        ASSERT_EQ(lines.size(), count + 1);
        EXPECT_TRUE(lines.last().isEmpty());
        for (int i = 0; i < count; ++i) {
            SCOPED_TRACE(i + 1);
            EXPECT_TRUE(lines[i].endsWith('\r'));
            const bool large = i == 6 || i == 7;
            EXPECT_TRUE(
                lines[i].startsWith(large ? QByteArray("\x1b\x12") : QByteArray("\x1b\x0f")));
        }
        EXPECT_EQ(lines[6], QByteArray("\x1b\x12    NR: 00042\r"));
        EXPECT_EQ(lines[7], QByteArray("\x1b\x12    PLACA: ABC-1D23\r"));
        // The colour line stands before the operator's, so leaving it out moves the operator from
        // index 14 to 13. Everything after it moves too, which is why the last note is found by
        // its distance of eight.
        const int operatorLine = colour.isEmpty() ? 13 : 14;
        EXPECT_EQ(lines[operatorLine], QByteArray("\x1b\x0f \r"));
        EXPECT_EQ(lines[operatorLine + 8], QByteArray("\x1b\x0f NOTA 4\r"));
        EXPECT_FALSE(bytes.contains("\x1bi"));
    }
}

TEST_F(EntryTicketTest, EntryOnlyPageTicketLines) {
    GatePrintContext c = context();
    c.operatorName = "ANA";
    for (const auto& [fee, withBlock] :
         std::vector<std::pair<QString, bool>>{{"", false}, {"0,00", false}, {"5", true}}) {
        SCOPED_TRACE(fee.toStdString());
        c.entryFee = fee;
        QStringList lines;
        // The temporary document may go at once: value(0) returns a copy of the page, and the
        // range-for keeps that copy alive for the whole loop.
        for (const PageText& t : EntryTicket::pageEntryOnly(c, row(), "00042").pages.value(0)) {
            lines << t.text;
            EXPECT_EQ(t.family, "ARIAL");
            EXPECT_TRUE(t.bold);
            EXPECT_EQ(t.points, 9);
        }
        const QByteArray text = linesText(lines);
        EXPECT_EQ(text,
                  golden(withBlock ? "entry-only-page-fee.txt" : "entry-only-page.txt", text));
    }
    // The size applies here as on the desk's page ticket: 9 by default, 11 when the context says
    // so.
    c.fontSize = "11";
    EXPECT_EQ(EntryTicket::pageEntryOnly(c, row(), "00042").pages[0][0].points, 11);
}

TEST_F(EntryTicketTest, EntryOnlyTicketGoesToTheScreensChannel) {
    store(row());
    GatePrintContext c = context();
    using Outcome = EntryTicketPrint::Outcome;
    EXPECT_EQ(EntryTicketPrint::printEntryOnly(c, "00042", "Azul"), Outcome::Printed);
    ASSERT_EQ(port.jobs.size(), 1);
    // The stored colour is "Preto" and the screen's is "Azul". The job must match the screen's.
    EXPECT_EQ(port.jobs[0], EntryTicket::portEntryOnly(c, row(), "00042", "Azul"));
    EXPECT_TRUE(printer.documents.isEmpty());

    port.jobs.clear();
    c.channel = "USB";
    EXPECT_EQ(EntryTicketPrint::printEntryOnly(c, "00042", "Azul"), Outcome::Printed);
    EXPECT_TRUE(port.jobs.isEmpty());
    ASSERT_EQ(printer.documents.size(), 1);

    // The desk's rule for channel names holds here too, with upper case required.
    for (const char* other : {"lpt1", "usb", ""}) {
        c.channel = other;
        EXPECT_EQ(EntryTicketPrint::printEntryOnly(c, "00042", "Azul"), Outcome::Nothing);
    }
    // The page ticket prints whatever the channel; no row prints nothing, silently.
    c.channel = "LPT1";
    EXPECT_EQ(EntryTicketPrint::printEntryOnlyPage(c, "00042"), Outcome::Printed);
    for (const char* missing : {"", "00099"}) {
        EXPECT_EQ(EntryTicketPrint::printEntryOnly(c, missing, ""), Outcome::Nothing);
        EXPECT_EQ(EntryTicketPrint::printEntryOnlyPage(c, missing), Outcome::Nothing);
    }
    // One document came from the USB channel and one from the page ticket printed under LPT1. The
    // missing tickets added none.
    EXPECT_EQ(printer.documents.size(), 2);
    EXPECT_TRUE(port.jobs.isEmpty());
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

// The calls fail in four different ways, and the list at the end expects their messages in the
// same order.
TEST_F(EntryTicketTest, EntryOnlyTicketFailuresAreReported) {
    store(row());
    GatePrintContext c = context();
    using Outcome = EntryTicketPrint::Outcome;
    port.fail = true;
    EXPECT_EQ(EntryTicketPrint::printEntryOnly(c, "00042", ""), Outcome::Failed);
    printer.result = PagePrinter::Result::NoPrinter;
    // The channel is still LPT1, where the port is failing, but this ticket goes to the page
    // printer and so reports the missing printer instead.
    EXPECT_EQ(EntryTicketPrint::printEntryOnlyPage(c, "00042"), Outcome::Failed);
    printer.result = PagePrinter::Result::Failed;
    c.channel = "USB";
    EXPECT_EQ(EntryTicketPrint::printEntryOnly(c, "00042", ""), Outcome::Failed);
    // Without its database the ticket cannot be looked up at all. That is reported as a failure,
    // unlike a number that merely has no row.
    ASSERT_TRUE(QFile::remove(file("CADA.mdb")));
    EXPECT_EQ(EntryTicketPrint::printEntryOnly(c, "00042", ""), Outcome::Failed);
    EXPECT_EQ(dialogs.texts(), (QStringList{kPrintFailedMessage, kNoPrinterMessage,
                                            kPrintFailedMessage, "Operação não realizada."}));
    EXPECT_TRUE(port.jobs.isEmpty());
    EXPECT_TRUE(printer.documents.isEmpty());
}

// The desk's printouts: menu reprints and the waiting ticket.
class EntryTicketOnDeskTest : public EntryTicketTest {
  protected:
    GateDesk* openDesk() {
        auto* desk = qobject_cast<GateDesk*>(open(GateDesk::kName));
        EXPECT_NE(desk, nullptr);
        return desk;
    }
    // Menu items are found by their object names, so renaming an action breaks these tests. A
    // failed ASSERT leaves this helper but not the calling test, which then carries on.
    static void menu(GateDesk* desk, const char* item) {
        QAction* action = desk->findChild<QAction*>(item);
        ASSERT_NE(action, nullptr) << item;
        action->trigger();
    }
};

TEST_F(EntryTicketOnDeskTest, WaitingTicketsAreNumberedAndPrintedOnTheWindowsPrinter) {
    GateDesk* desk = openDesk();
    // The desk is set to the port, so an empty list of port jobs below proves that waiting tickets
    // ignore this setting.
    desk->setFieldText("Label2", "LPT1");
    auto* button = control<QPushButton>(desk, "Command9");
    button->click();
    // Moving the clock between the clicks gives the second ticket 10:31, which tells it from the
    // first by more than its number.
    clock.advanceMinutes(1);
    button->click();
    EXPECT_TRUE(port.jobs.isEmpty());
    ASSERT_EQ(printer.documents.size(), 2);
    // lines() covers both documents, which is why the two numbers are looked for in one list.
    EXPECT_TRUE(printer.lines().contains("    SENHA: 00001"));
    EXPECT_TRUE(printer.lines().contains("    SENHA: 00002"));
    EXPECT_TRUE(printer.lines().contains("    HORARIO DE ENTRADA. 10:31"));
    // The desk keeps the waiting ticket's boxes and number; the row is in the car park.
    EXPECT_EQ(desk->fieldText("A1"), "AAA-0000");
    EXPECT_EQ(desk->fieldText("A10"), "SENHA");
    EXPECT_EQ(desk->ticketNumber(), "00002");
    const auto row = TicketStore::load("00002");
    ASSERT_TRUE(row);
    // A waiting ticket counts as a parked vehicle, and its type is the hourly "0".
    EXPECT_TRUE(row->inCarPark());
    EXPECT_EQ(row->type, "0");
}

TEST_F(EntryTicketOnDeskTest, EntryReprintOnTheWindowsPrinterSetsSizeNineAndResets) {
    // The empty X5 is the case in question: the desk has no font size of its own, and the reprint
    // must fill in 9, both on the page and in the box.
    Database::open("c15.mdb").execute("UPDATE c15 SET X5 = NULL, X2 = 'USB'");
    store(row());
    GateDesk* desk = openDesk();
    // The number alone is set, with no plate or exit time on the desk, so the entry ticket is
    // chosen.
    desk->setTicketNumber("00042");
    menu(desk, "dfdfd");
    ASSERT_EQ(printer.documents.size(), 1);
    EXPECT_EQ(printer.documents[0].pages[0][0].points, 9);
    EXPECT_EQ(desk->fieldText("X5"), "9");
    EXPECT_EQ(desk->ticketNumber(), "");
    // A second reprint finds no ticket in N and prints nothing.
    menu(desk, "dfdfd");
    EXPECT_EQ(printer.documents.size(), 1);
}

TEST_F(EntryTicketOnDeskTest, EntryReprintOfALookedUpTicketPrintsTheExitTicketOnThePort) {
    store(row());
    GateDesk* desk = openDesk();
    desk->setFieldText("Label2", "LPT1");
    auto* nr = desk->findChild<QLineEdit*>("nr");
    focus(nr);
    // The lookup by number puts the plate and the exit time on the desk. With both present the
    // same menu item prints the exit ticket instead of the entry one.
    typeInto(nr, "42");
    press(nr, Qt::Key_Return);
    menu(desk, "dfdfd");
    ASSERT_EQ(port.jobs.size(), 1);
    EXPECT_TRUE(port.jobs[0].contains("SAIDA DE VEICULO"));
    EXPECT_FALSE(port.jobs[0].contains("ENTRADA DE VEICULO"));
}

TEST_F(EntryTicketOnDeskTest, PortFailureKeepsTheDeskForAnotherTry) {
    store(row());
    GateDesk* desk = openDesk();
    desk->setFieldText("Label2", "LPT1");
    desk->setTicketNumber("00042");
    port.fail = true;
    menu(desk, "dfdfd");
    EXPECT_EQ(dialogs.texts(), QStringList{kPrintFailedMessage});
    // The number is what a second try needs, so the desk must not be reset until a print has
    // succeeded.
    EXPECT_EQ(desk->ticketNumber(), "00042");
    port.fail = false;
    menu(desk, "dfdfd");
    EXPECT_EQ(port.jobs.size(), 1);
    // The successful second try resets the desk, as a first successful one would.
    EXPECT_EQ(desk->ticketNumber(), "");
}

TEST_F(EntryTicketOnDeskTest, ExitReprintUsesTheDesksExitTimeAndTotal) {
    TicketRecord r = row("ABC1D23*");
    // The stored 09:00 differs from the 10:40 set on the desk below, so the printed time shows
    // which of them was used.
    r.exitTime = "09:00";
    r.amount = "12";
    store(r);
    GateDesk* desk = openDesk();
    desk->listAll();
    // The list must be filled first, for row 0 to exist. The stored "12" comes back from it as
    // "12,00".
    desk->onGridDoubleClick(0);  // the row's "Total" is the reprint's amount
    EXPECT_EQ(desk->listedTotal(), "12,00");
    desk->setTicketNumber("00042");
    desk->setFieldText("A4", "10:40");
    menu(desk, "dfgdfgdf");
    const QStringList lines = printer.lines();
    // The reprint keeps the asterisk and adds no dash, while the port's exit ticket would print
    // ABC-1D23 for the same row.
    EXPECT_TRUE(lines.contains("       PLACA DO VEICULO..  ABC1D23*"));
    EXPECT_TRUE(lines.contains("       HORARIO DE SAIDA  10:40"));
    EXPECT_TRUE(lines.contains("       TOTAL  12,00"));
    EXPECT_EQ(desk->ticketNumber(), "00042");  // the exit reprint does not reset the desk
}

}  // namespace
}  // namespace zelvora::test
