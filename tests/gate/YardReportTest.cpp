#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "data/Database.h"
#include "gate/EntryOnlyWindow.h"
#include "gate/GateDesk.h"
#include "gate/YardReport.h"
#include "printing/PageFlow.h"
#include "support/Golden.h"
#include "support/ZelvoraTest.h"

namespace zelvora::test {
namespace {

using Screen = YardReport::Screen;

// The golden bytes kept in golden/ beside this file.
QByteArray golden(const QString& name, const QByteArray& actual) {
    return zelvora::test::goldenBytes(__FILE__, name, actual);
}

// These two bytes open nearly every line on the port and take up columns 1 and 2 there. The page
// form has no such pair, so the same text ends two columns earlier on a page.
const QByteArray kSi("\x1b\x0f", 2);
const QString kDc2(QChar(0x12));

GatePrintContext context(const QString& channel = "LPT1") {
    GatePrintContext c;
    c.companyName = "ESTACIONAMENTO SÃO JOSÉ";
    c.channel = channel;
    c.fontSize = "12";  // the report keeps its own sizes
    c.operatorName = "ANA";
    return c;
}

// Printed at 15/03/2026 10:30:45.
QDateTime printedAt() {
    return QDateTime(QDate(2026, 3, 15), QTime(10, 30, 45));
}

// Builds a record in memory for the layout tests. The type is fixed at 0, the only one the report
// lists, though the layout functions receive rows already chosen.
TicketRecord vehicle(const QString& number, const QString& plate, const QString& model,
                     const QString& entry, const QString& op) {
    TicketRecord r;
    r.number = number;
    r.plate = plate;
    r.model = model;
    r.entryTime = entry;
    r.type = "0";
    r.date = "15/03/2026";
    r.operatorName = op;
    return r;
}

// A model of 14 characters ends at column 27 on the port; one of 15 passes column 28.
const QString kModel14 = "VOLKSWAGEN GOL";
// On the port two control bytes, two blanks, a plate of seven and two blanks fill columns 1 to 13.
// Fourteen more characters end at 27 and leave column 28 free for the time; fifteen end at 28 and
// force a new line. On a page the longer model ends at column 26 and still fits.
const QString kModel15 = "VOLKSWAGEN GOLF";

// The three rows cover a model that just fits the port line, one that is a character too long and
// a short one that needs filling. The operators are plain, accented and empty, and the numbers
// have a gap.
std::vector<TicketRecord> threeVehicles() {
    return {vehicle("00003", "ABC1D23", kModel14, "08:15", "ANA"),
            vehicle("00010", "XYZ9K87", kModel15, "09:05", "JOÃO"),
            vehicle("00011", "QWE4R56", "UNO", "07:40", "")};
}

QList<QByteArray> lines(const QByteArray& bytes) {
    // Only LF is split off, so each line keeps its CR and the expected lines must end with it. A
    // report that ends in CR LF gives one empty last piece, which is removed after the check.
    QList<QByteArray> list = bytes.split('\n');
    // This has to be EXPECT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(list.last().isEmpty()) << "the last line ends with CR LF";
    list.removeLast();
    return list;
}

// A stored ticket row; exitTime std::nullopt leaves A4 NULL (as a fee receipt has it).
struct Stored {
    const char* number;
    const char* plate;
    const char* type;
    std::optional<QString> exitTime;
    const char* entry;
    const char* date;
};

class YardReportTest : public ZelvoraTest {
  protected:
    // The model is the same for each row, so a test can find a printed vehicle by its plate
    // followed by GOL.
    static void store(const Stored& s) {
        Database::open("CADA.mdb")
            .execute(
                "INSERT INTO PEDIDO (Codigo, A1, A2, A4, A10, A11, D, ope) "
                "VALUES (?, ?, ?, ?, 'GOL', ?, ?, 'MARIA')",
                {s.number, s.plate, s.entry, s.exitTime ? QVariant(*s.exitTime) : QVariant(),
                 s.type, s.date});
    }
};

TEST_F(YardReportTest, PortFormMatchesGoldenBytes) {
    struct Case {
        const char* golden;
        std::vector<TicketRecord> rows;
    };
    for (const Case& c :
         {Case{"yard-port.bin", threeVehicles()}, Case{"yard-port-empty.bin", {}}}) {
        SCOPED_TRACE(c.golden);
        const QByteArray bytes = YardReport::portReport(context(), c.rows, printedAt());
        EXPECT_EQ(bytes, golden(c.golden, bytes));
    }
}

// The three vehicles take 2 + 3 + 2 = 7 lines, because the model of 15 characters pushes its time
// to a line of its own. With head, total and closing blank lines that makes 25; the size is
// asserted first because the checks below index into the list.
TEST_F(YardReportTest, PortFormLinesColumnsAndCodes) {
    const QList<QByteArray> l =
        lines(YardReport::portReport(context(), threeVehicles(), printedAt()));
    // Head of six lines, two lines per vehicle (one more for the 15-character model), the total
    // and eleven blank lines.
    ASSERT_EQ(l.size(), 6 + 7 + 1 + 11);
    EXPECT_EQ(l[0], kSi + " \r");
    EXPECT_EQ(l[1], kSi + " ESTACIONAMENTO S\xc3O JOS\xc9\r");  // the port's code page
    // Tab to column 55 counts the control pair: DC2 is the 55th byte of the line.
    EXPECT_EQ(l[2], kSi + "  RELATORIO DE MOVIMENTACAO DE VEICULOS NO PATIO    \x12\r");
    EXPECT_EQ(l[3].indexOf('\x12'), 54);
    // The control pair, two blanks and 24 characters of text make 28, so 26 blanks fill the line
    // up to column 54. The text of the time line is two characters shorter and needs 28 blanks.
    EXPECT_EQ(l[3], kSi + "  DATA EMISSAO  15/03/2026" + QByteArray(26, ' ') + "\x12\r");
    EXPECT_EQ(l[4], kSi + "  HORARIO.....  10:30:45" + QByteArray(28, ' ') + "\x12\r");
    EXPECT_EQ(l[5], kSi + "  PLACA    /  VEICULO      ENTRADA\r");
    EXPECT_EQ(l[6], kSi + "  ANA\r");
    // 14 characters end at column 27: the entry time follows directly.
    EXPECT_EQ(l[7], kSi + "  ABC1D23  VOLKSWAGEN GOL08:15\r");
    EXPECT_EQ(l[8], kSi + "  JO\xc3O\r");
    // 15 characters pass column 28: the time goes on at column 28 of the next line, in blanks.
    EXPECT_EQ(l[9], kSi + "  XYZ9K87  VOLKSWAGEN GOLF\r");
    // The carried-over line has no control pair in front, so its 27 bytes of filling are all
    // blanks.
    EXPECT_EQ(l[10], QByteArray(27, ' ') + "09:05\r");
    // An empty operator name still prints its line, which keeps two lines per vehicle.
    EXPECT_EQ(l[11], kSi + "  \r");
    // Control pair, blanks, plate and model end at column 16 here, so eleven blanks bring the time
    // to column 28.
    EXPECT_EQ(l[12], kSi + "  QWE4R56  UNO" + QByteArray(11, ' ') + "07:40\r");
    EXPECT_EQ(l[13], kSi + "  Total de veiculos 003\r");
    for (int i = 14; i < l.size(); ++i) EXPECT_EQ(l[i], kSi + " \r") << i;
    // The port form prints no ticket number and no paper cut.
    const QByteArray all = YardReport::portReport(context(), threeVehicles(), printedAt());
    // The numbers are in the records passed in, so their absence is a choice of the port form and
    // not a lack of data.
    EXPECT_FALSE(all.contains("00003"));
    EXPECT_FALSE(all.contains("\x1bi"));
}

TEST_F(YardReportTest, CountPrintsAtLeastThreeDigits) {
    for (const auto& [vehicles, shown] :
         std::vector<std::pair<int, QByteArray>>{{0, "000"}, {7, "007"}, {1234, "1234"}}) {
        SCOPED_TRACE(vehicles);
        // Repeats one record the given number of times; a count of zero gives an empty list, which
        // must still print its total. Three digits are a minimum width, so 1234 is not cut.
        const std::vector<TicketRecord> rows(vehicles, vehicle("00001", "ABC1D23", "UNO", "", ""));
        const QByteArray bytes = YardReport::portReport(context(), rows, printedAt());
        EXPECT_TRUE(bytes.contains(kSi + "  Total de veiculos " + shown + "\r\n"));
        const PageDocument page =
            YardReport::pageReport(context("USB"), rows, printedAt(), Screen::EntryOnly);
        // The total is the last text of the page form, whereas the port form goes on with blank
        // lines after it.
        EXPECT_EQ(page.pages.last().last().text, "  Total de veiculos " + shown);
    }
}

TEST_F(YardReportTest, PageFormLinesOnEachScreen) {
    // Each entry is one placed text, not one printed line. DC2 and the entry times are texts of
    // their own that share the line of the text before them, which the checks of x and y further
    // down confirm.
    const QStringList head{"  ",
                           " ",
                           " ESTACIONAMENTO SÃO JOSÉ",
                           "  RELATORIO DE MOVIMENTACAO DE VEICULOS NO PATIO",
                           kDc2,
                           "  DATA EMISSAO  15/03/2026",
                           kDc2,
                           "  HORARIO.....  10:30:45",
                           kDc2};
    struct Case {
        Screen screen;
        double points;
        QStringList lines;
    };
    // The screens differ in three ways: the desk form adds NR to the heading, prints the ticket
    // number after each time and uses 8 points instead of 10.
    const Case cases[] = {
        {Screen::GateDesk, 8,
         head + QStringList{"  PLACA    /  VEICULO      ENTRADA / NR", "  ANA",
                            "  ABC1D23  VOLKSWAGEN GOL", "08:15", "  00003", "  JOÃO",
                            "  XYZ9K87  VOLKSWAGEN GOLF", "09:05", "  00010", "  ",
                            "  QWE4R56  UNO", "07:40", "  00011", "  Total de veiculos 003"}},
        {Screen::EntryOnly, 10,
         head + QStringList{"  PLACA    /  VEICULO      ENTRADA", "  ANA",
                            "  ABC1D23  VOLKSWAGEN GOL", "08:15", "  JOÃO",
                            "  XYZ9K87  VOLKSWAGEN GOLF", "09:05", "  ", "  QWE4R56  UNO", "07:40",
                            "  Total de veiculos 003"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.screen));
        const PageDocument doc =
            YardReport::pageReport(context("USB"), threeVehicles(), printedAt(), c.screen);
        ASSERT_EQ(doc.pages.size(), 1);
        QStringList texts;
        for (const PageText& item : doc.pages[0]) {
            texts << item.text;
            EXPECT_EQ(item.family, "ARIAL");
            EXPECT_TRUE(item.bold);
            EXPECT_EQ(item.points, c.points);
        }
        EXPECT_EQ(texts, c.lines);

        // DC2 stays in the text at column 55 of its line, and the printer draws nothing of it.
        PageWriter measure;
        measure.setFont("ARIAL", c.points, true);
        // Positions are computed from the width the font has on the machine running the test,
        // since fixed numbers would hold for one set of fonts only. Column n starts at n - 1
        // widths, so column 55 is at 54 widths.
        const int column = measure.columnWidth();
        const PageText& dc2 = doc.pages[0][4];
        EXPECT_EQ(dc2.x, 54 * column);
        EXPECT_EQ(dc2.y, doc.pages[0][3].y);
        EXPECT_EQ(drawnText(dc2.text), "");
        // The entry time at column 28 of the vehicle's line: the page counts no control pair, so
        // the 15-character model keeps it on the line.
        for (int i : {1, 2}) {
            // The expected list and the page run in parallel, so the index of a time in one is its
            // index in the other, and the item before it is the vehicle's text.
            const int line = c.lines.indexOf(i == 1 ? "08:15" : "09:05");
            EXPECT_EQ(doc.pages[0][line].x, 27 * column);
            EXPECT_EQ(doc.pages[0][line].y, doc.pages[0][line - 1].y);
        }
    }
}

TEST_F(YardReportTest, PageFormModelPastColumn28GoesOnTheNextLine) {
    // Two blanks, the plate, two blanks and a model of 19 characters end at column 30. That is
    // past column 28 even without a control pair, so the time drops one line but keeps its column.
    const PageDocument doc = YardReport::pageReport(
        context("USB"), {vehicle("00001", "ABC1D23", "CHEVROLET ONIX PLUS", "08:15", "ANA")},
        printedAt(), Screen::EntryOnly);
    const QList<PageText>& items = doc.pages[0];
    // Turns the iterator into an index, so that the neighbours can be reached. If the time is not
    // found the index equals the size, which the assertion stops before it is used.
    const int time = int(std::find_if(items.begin(), items.end(),
                                      [](const PageText& t) { return t.text == "08:15"; }) -
                         items.begin());
    ASSERT_LT(time, items.size());
    PageWriter measure;
    measure.setFont("ARIAL", 10, true);
    EXPECT_EQ(items[time].x, 27 * measure.columnWidth());
    EXPECT_EQ(items[time].y, items[time - 1].y + measure.lineHeight());
    // The total follows on the line after the entry time.
    EXPECT_EQ(items[time + 1].y, items[time].y + measure.lineHeight());
}

TEST_F(YardReportTest, LongListGoesOnNewPagesWithEachVehicleLineWhole) {
    std::vector<TicketRecord> rows;
    for (int i = 1; i <= 100; ++i)
        rows.push_back(
            vehicle(QString::number(i).rightJustified(5, '0'), "ABC1D23", "UNO", "08:15", "ANA"));
    for (const Screen screen : {Screen::GateDesk, Screen::EntryOnly}) {
        SCOPED_TRACE(int(screen));
        const PageDocument doc = YardReport::pageReport(context("USB"), rows, printedAt(), screen);
        // pageReport only places the texts; PageFlow::printed divides them into sheets of the
        // printable height, and the checks run on those sheets.
        const auto pages = PageFlow::printed(doc, kPrintablePageHeight);
        EXPECT_GT(pages.size(), 1);
        for (const auto& page : pages) {
            for (int i = 0; i < page.size(); ++i) {
                PageWriter measure;
                measure.setFont("ARIAL", page[i].points, true);
                // The y of a text is its upper edge, so the line height is added to make sure that
                // the whole line fits on the sheet.
                EXPECT_LE(page[i].y + measure.lineHeight(), kPrintablePageHeight);
                // An entry time is drawn on its plate's line, never at the top of another page.
                if (page[i].text == "08:15") {
                    ASSERT_GT(i, 0);
                    EXPECT_EQ(page[i].y, page[i - 1].y);
                }
            }
        }
    }
}

// The report reads the stored tickets: only type "0" in ascending ticket number, on the channel
// of the context, in the form of the screen.
TEST_F(YardReportTest, EveryTypeCodeOnEachChannelAndScreen) {
    // Storage order, dates and entry times all disagree with the ticket numbers. WIDE000, for
    // instance, has the oldest date but the highest number and must come last, so sorting by
    // anything but the number fails.
    const Stored stored[] = {
        {"00012", "LATE000", "0", "", "06:00", "15/03/2026"},
        {"00002", "HOUR000", "0", "", "11:00", "14/03/2026"},
        {"00005", "LEFT000", "0", "10:00", "09:00", "15/03/2026"},  // exit time, still "0"
        {"00003", "MONTH00", "2", "", "08:00", "15/03/2026"},
        {"00004", "CHECK00", "1", "", "08:00", "15/03/2026"},
        {"00006", "NORM000*", "N", "10:00", "08:00", "15/03/2026"},
        {"00007", "AGRE000*", "C", "10:00", "08:00", "15/03/2026"},
        {"00008", "MENS000*", "M", "10:00", "08:00", "15/03/2026"},
        {"00009", "RECEIPT", "5", std::nullopt, "08:00", "15/03/2026"},
        {"100000", "WIDE000", "0", "", "07:00", "13/03/2026"},
    };
    for (const Stored& s : stored) store(s);
    const QStringList listed{"HOUR000", "LEFT000", "LATE000", "WIDE000"};
    // The plates are given without the closing mark, so a match is found whether or not the mark
    // would be printed.
    const QStringList unlisted{"MONTH00", "CHECK00", "NORM000", "AGRE000", "MENS000", "RECEIPT"};
    // run() takes no time argument, so the moment of printing is set through the fixture's clock.
    clock.set(printedAt());

    struct Case {
        const char* channel;
        Screen screen;
    };
    for (const Case c : {Case{"LPT1", Screen::GateDesk}, Case{"LPT1", Screen::EntryOnly},
                         Case{"USB", Screen::GateDesk}, Case{"USB", Screen::EntryOnly}}) {
        SCOPED_TRACE(std::string(c.channel) + (c.screen == Screen::GateDesk ? " desk" : " entra"));
        // The recorders keep their contents from one case to the next; without clearing, the
        // checks for exactly one job or document would count earlier cases.
        port.jobs.clear();
        printer.documents.clear();
        dialogs.clear();
        dialogs.answerYes();
        YardReport::run(context(c.channel), c.screen);

        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.shown()[0].text, YardReport::kQuestion);
        EXPECT_EQ(dialogs.shown()[0].buttons, Dialogs::Buttons::YesNo);
        EXPECT_EQ(dialogs.shown()[0].icon, Dialogs::Icon::Question);
        EXPECT_TRUE(printerPort.jobs.isEmpty());

        QString printed;
        if (QString(c.channel) == "LPT1") {
            EXPECT_TRUE(printer.documents.isEmpty());
            ASSERT_EQ(port.jobs.size(), 1);
            // Latin-1 turns each byte into one character, so the same searches work on port bytes
            // and on page text.
            printed = QString::fromLatin1(port.jobs[0]);
            EXPECT_TRUE(printed.contains("  Total de veiculos 004\r\n"));
            EXPECT_FALSE(printed.contains("00012"));
        } else {
            EXPECT_TRUE(port.jobs.isEmpty());
            ASSERT_EQ(printer.documents.size(), 1);
            printed = printer.lines().join('\n');
            EXPECT_TRUE(printer.lines().contains("  Total de veiculos 004"));
            // The blanks before and the line break after make this match a line holding the number
            // alone, which only the desk's page form has.
            EXPECT_EQ(printed.contains("  00012\n"), c.screen == Screen::GateDesk);
            EXPECT_EQ(printed.contains("  100000\n"), c.screen == Screen::GateDesk);
        }
        // Each plate must be found further on than the one before. A missing plate gives -1 and
        // fails the same comparison, and the report's head keeps the first plate from standing at
        // position 0.
        qsizetype at = 0;
        for (const QString& plate : listed) {
            const qsizetype found = printed.indexOf("  " + plate + "  GOL");
            EXPECT_GT(found, at) << plate.toStdString() << " missing or out of ticket order";
            at = found;
        }
        for (const QString& plate : unlisted)
            EXPECT_FALSE(printed.contains(plate)) << plate.toStdString();
    }
}

TEST_F(YardReportTest, NoAnswerOrAnotherChannelPrintsNothing) {
    store({"00001", "HOUR000", "0", "", "08:00", "15/03/2026"});
    struct Case {
        const char* channel;
        Dialogs::Answer answer;
    };
    // The channel is compared exactly, so lpt1 and usb in lower case count as unknown. The
    // question comes before the channel is looked at: with an unknown channel and a Yes the run
    // ends silently, without a job or an error message.
    for (const Case c : {Case{"LPT1", Dialogs::Answer::No}, Case{"USB", Dialogs::Answer::No},
                         Case{"lpt1", Dialogs::Answer::Yes}, Case{"usb", Dialogs::Answer::Yes},
                         Case{"", Dialogs::Answer::Yes}, Case{"LPT2", Dialogs::Answer::Yes}}) {
        for (const Screen screen : {Screen::GateDesk, Screen::EntryOnly}) {
            SCOPED_TRACE(std::string("'") + c.channel + "' " + std::to_string(int(screen)));
            dialogs.clear();
            dialogs.answer(c.answer);
            YardReport::run(context(c.channel), screen);
            // The question alone was shown.
            EXPECT_EQ(dialogs.texts(), QStringList{YardReport::kQuestion});
        }
    }
    // Nothing is cleared between the cases, so these checks cover all twelve runs at once.
    EXPECT_TRUE(port.jobs.isEmpty());
    EXPECT_TRUE(printerPort.jobs.isEmpty());
    EXPECT_TRUE(printer.documents.isEmpty());
}

TEST_F(YardReportTest, FailuresAreReportedAndNothingHalfSent) {
    store({"00001", "HOUR000", "0", "", "08:00", "15/03/2026"});
    enum class Fault { Port, NoPrinter, PrinterFailed, MissingTicketFile, BrokenTicketFile };
    struct Case {
        const char* channel;
        Fault fault;
        const char* message;
    };
    for (const Case c : {Case{"LPT1", Fault::Port, kPrintFailedMessage},
                         Case{"USB", Fault::NoPrinter, kNoPrinterMessage},
                         Case{"USB", Fault::PrinterFailed, kPrintFailedMessage},
                         Case{"LPT1", Fault::BrokenTicketFile, kPrintFailedMessage},
                         Case{"USB", Fault::BrokenTicketFile, kPrintFailedMessage},
                         Case{"LPT1", Fault::MissingTicketFile, kPrintFailedMessage},
                         Case{"USB", Fault::MissingTicketFile, kPrintFailedMessage}}) {
        SCOPED_TRACE(std::string(c.channel) + " " + std::to_string(int(c.fault)));
        // The port and printer settings are assigned anew in every case, so a fault does not carry
        // over into the next one.
        port.fail = c.fault == Fault::Port;
        printer.result = c.fault == Fault::NoPrinter       ? PagePrinter::Result::NoPrinter
                         : c.fault == Fault::PrinterFailed ? PagePrinter::Result::Failed
                                                           : PagePrinter::Result::Printed;
        // With the table renamed the file still opens but the query fails; the other fault takes
        // the whole file away. Both must be undone at the end of the case, because the cases after
        // it use the same file.
        if (c.fault == Fault::BrokenTicketFile)
            Database::open("CADA.mdb").execute("ALTER TABLE PEDIDO RENAME TO PEDIDO_OLD");
        if (c.fault == Fault::MissingTicketFile) {
            ASSERT_TRUE(QFile::rename(file("CADA.mdb"), file("CADA.away")));
        }

        dialogs.clear();
        // One answer for each of the two screens that run below.
        dialogs.answerYes(2);
        for (const Screen screen : {Screen::GateDesk, Screen::EntryOnly})
            YardReport::run(context(c.channel), screen);
        // The question comes first even when the ticket file is gone, and each run then shows
        // exactly one message. A failure to read the tickets gives the same text as a failed
        // print; only a missing printer has its own.
        EXPECT_EQ(dialogs.texts(), (QStringList{YardReport::kQuestion, c.message,
                                                YardReport::kQuestion, c.message}));
        EXPECT_TRUE(port.jobs.isEmpty());
        EXPECT_TRUE(printer.documents.isEmpty());

        if (c.fault == Fault::BrokenTicketFile)
            Database::open("CADA.mdb").execute("ALTER TABLE PEDIDO_OLD RENAME TO PEDIDO");
        if (c.fault == Fault::MissingTicketFile) {
            ASSERT_TRUE(QFile::rename(file("CADA.away"), file("CADA.mdb")));
        }
    }
    // Once the fault is gone, the report prints whole.
    port.fail = false;
    dialogs.answerYes();
    YardReport::run(context(), Screen::GateDesk);
    // The job also shows that the ticket file was put back in working order after the last case.
    ASSERT_EQ(port.jobs.size(), 1);
    EXPECT_TRUE(port.jobs[0].contains("  Total de veiculos 001\r\n"));
}

// The desk's menu item runs the report with the desk's company name and channel, in the desk's
// form.
TEST_F(YardReportTest, DeskMenuPrintsTheDeskForm) {
    store({"00001", "HOUR000", "0", "", "08:00", "15/03/2026"});
    auto* desk = qobject_cast<GateDesk*>(open(GateDesk::kName));
    ASSERT_NE(desk, nullptr);
    QAction* item = desk->findChild<QAction*>("sdsd");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "Relatório veículos no pátio");
    // The company name is changed after the desk has opened, so the report passes only if it takes
    // the name from the field when the menu item is triggered.
    desk->setFieldText("n1", "AUTO PARK");

    desk->setFieldText("Label2", "USB");
    dialogs.answerYes();
    item->trigger();
    ASSERT_EQ(printer.documents.size(), 1);
    const QStringList lines = printer.lines();
    EXPECT_EQ(lines[2], " AUTO PARK");
    EXPECT_TRUE(lines.contains("  PLACA    /  VEICULO      ENTRADA / NR"));
    EXPECT_TRUE(lines.contains("  00001"));
    EXPECT_EQ(printer.documents[0].pages[0][0].points, 8);

    // The same open desk now prints to the port, so the channel too is read from its field on each
    // run.
    desk->setFieldText("Label2", "LPT1");
    dialogs.answerYes();
    item->trigger();
    ASSERT_EQ(port.jobs.size(), 1);
    EXPECT_TRUE(port.jobs[0].startsWith(kSi + " \r\n" + kSi + " AUTO PARK\r\n"));
    EXPECT_TRUE(port.jobs[0].contains(kSi + "  HOUR000  GOL"));
    // The dialogs were not cleared between the two runs: one question each, and no error message.
    EXPECT_EQ(dialogs.texts(), (QStringList{YardReport::kQuestion, YardReport::kQuestion}));
}

// The entry-only screen's menu item prints the screen's form on the channel read at its opening.
TEST_F(YardReportTest, EntryOnlyMenuPrintsTheEntryOnlyForm) {
    store({"00001", "HOUR000", "0", "", "08:00", "15/03/2026"});
    for (const char* channel : {"USB", "LPT1"}) {
        SCOPED_TRACE(channel);
        // This screen reads its channel while opening, so the setting must be stored before
        // open(). Changing it afterwards would have no effect on the report.
        Database::open("c15.mdb").execute("UPDATE c15 SET X2 = ?", {QString(channel)});
        auto* screen = qobject_cast<EntryOnlyWindow*>(open(EntryOnlyWindow::kName));
        ASSERT_NE(screen, nullptr);
        // The name is taken from the screen's own print context, so the test does not depend on
        // which company the fixture's data holds.
        const QString company = screen->printContext().companyName;
        dialogs.clear();
        dialogs.answerYes();
        control<QAction>(screen, "sdsd")->trigger();
        EXPECT_EQ(dialogs.texts(), QStringList{YardReport::kQuestion});
        // The company name the screen read at its opening heads the report.
        if (QString(channel) == "USB") {
            // Nine texts of head, the column heading, operator, vehicle, time and total make 14; a
            // ticket number would make 15.
            ASSERT_EQ(printer.lines().size(), 14);
            EXPECT_EQ(printer.lines()[2], " " + company);
        } else {
            ASSERT_EQ(port.jobs.size(), 1);
            // The name may hold accented letters, so it is compared as the bytes RawPort::encode
            // makes of it. The split leaves the CR at the end of the line.
            EXPECT_EQ(port.jobs[0].split('\n')[1], kSi + RawPort::encode(" " + company) + "\r");
        }
        // The screen has to be gone before the next turn, so that open() makes a new one that
        // reads the other channel.
        screen->close();
        settle();
    }
    // Neither recorder was cleared in the loop, so one document and one job in total show that
    // each channel sent its report to its own output only.
    ASSERT_EQ(printer.documents.size(), 1);
    const QStringList lines = printer.lines();
    EXPECT_TRUE(lines.contains("  PLACA    /  VEICULO      ENTRADA"));
    EXPECT_FALSE(lines.contains("  00001"));
    EXPECT_EQ(printer.documents[0].pages[0][0].points, 10);
    ASSERT_EQ(port.jobs.size(), 1);
    EXPECT_TRUE(port.jobs[0].contains(kSi + "  HOUR000  GOL"));
    EXPECT_TRUE(port.jobs[0].contains(kSi + "  Total de veiculos 001\r\n"));
}

}  // namespace
}  // namespace zelvora::test
