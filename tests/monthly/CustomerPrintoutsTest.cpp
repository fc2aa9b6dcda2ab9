/*
 * Checks the monthly customer printouts, from the formatting functions up to the register window's
 * menu entries. The first tests compare page lines and raw printer bytes with literals or golden
 * files. The fixture tests store customers, queue a dialog answer, run a printout and read what
 * the printer, port and report doubles recorded. An answer has to be queued before the action that
 * asks for it, and recorded jobs pile up until a test clears them. The menu tests take the job
 * builders' output as their expected value, so the byte layouts are pinned by the earlier tests
 * alone.
 */
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

#include "monthly/CustomerPrintouts.h"
#include "monthly/DueDateFixture.h"
#include "monthly/MonthlyRegister.h"
#include "printing/PageFlow.h"
#include "printing/ReportLayout.h"
#include "support/Golden.h"

namespace zelvora {
namespace {

using namespace test;
using namespace CustomerPrintouts;

// The golden bytes kept in golden/ beside this file.
QByteArray golden(const QString& name, const QByteArray& actual) {
    // __FILE__ expands in this source, so the helper receives the path of this test and not that
    // of its own file.
    return zelvora::test::goldenBytes(__FILE__, name, actual);
}

// A company name of 76 characters: with " |" in front it reaches column 80 on its own.
const QString kLongCompany =
    "ESTACIONAMENTO E LAVA-RÁPIDO CENTRAL DE SÃO JOSÉ DOS CAMPOS LTDA - UNIDADE 2";

MonthlyCustomerRecord customer(const QString& name, const QString& dueDay, const QString& plate,
                               const QString& model, const QString& fee) {
    MonthlyCustomerRecord c;
    c.name = name;
    c.dueDay = dueDay;
    c.plate = plate;
    c.model = model;
    c.fee = fee;
    return c;
}

// Ana has all five fields and a fee of 0. Bruno has only a name and a fee, so one list covers both
// a full record and a blank due day, plate and model.
Customers twoCustomers() {
    return {customer("Ana Souza", "05", "ABC1234", "GOL", "0"),
            customer("Bruno Lima", "", "", "", "1500")};
}

// Dots are dropped, the part after the comma is filled to two digits and a whole part of zero
// vanishes: 1.234,5 becomes 1234,50 and 0,75 becomes ,75. Empty or non-numeric text comes back
// unchanged.
TEST(CustomerPrintoutsFormat, FeeIsPrintedWithoutThousandsAndWithoutALeadingZero) {
    struct Case {
        QString stored;
        QString printed;
    };
    const Case cases[] = {{"0", ",00"},        {"1500", "1500,00"}, {"1.234,5", "1234,50"},
                          {"150,5", "150,50"}, {"0,75", ",75"},     {"", ""},
                          {"abc", "abc"}};
    for (const Case& c : cases) EXPECT_EQ(plainFee(c.stored), c.printed) << c.stored.toStdString();
}

TEST(CustomerPrintoutsFormat, BarStandsAtColumnEightyCountingTheControlPair) {
    // Columns on paper start after ESC SI, so " |" and a name of n characters reach column n + 4.
    const QByteArray pair("\x1b\x0f");
    // These lengths leave room for the bar. With 75 characters the pair, the " |" and the name
    // take 2 + 2 + 75 = 79 bytes, no padding is added, and the bar is the 80th.
    for (int length : {0, 40, 75}) {
        const QByteArray job = portListJob({}, QString(length, 'x'));
        // Index 1 is the company line, as one header line comes before it. Splitting at LF leaves
        // the CR on the piece, hence the CR in the expected bytes.
        const QByteArray line = job.split('\n')[1];
        EXPECT_EQ(line,
                  pair + " |" + QByteArray(length, 'x') + QByteArray(75 - length, ' ') + "|\r")
            << length;
    }
    // From 76 characters on, the text already fills 2 + 2 + 76 = 80 columns, so the bar moves to a
    // line of its own. That line has no control pair, so 79 spaces bring the bar to column 80. The
    // name is not cut, even at 90.
    for (int length : {76, 77, 90}) {
        const QList<QByteArray> lines = portListJob({}, QString(length, 'x')).split('\n');
        EXPECT_EQ(lines[1], pair + " |" + QByteArray(length, 'x') + "\r") << length;
        EXPECT_EQ(lines[2], QByteArray(79, ' ') + "|\r") << length;
    }
}

// GoogleTest does not let TEST and TEST_F share a suite name, so the tests that need no fixture
// use names of their own.
class CustomerPrintoutsTest : public DueDateFixture {};

TEST_F(CustomerPrintoutsTest, PageListPrintsEveryCustomerActiveOrNotAfterTheQuestion) {
    addCustomer("bruno", "05", "ABC1234", "150", "GOL", "INATIVO");
    addCustomer("Ana", "", "", "", "", "ATIVO");

    dialogs.answerNo();
    listOnPagePrinter(nullptr, "ZELVORA");
    EXPECT_EQ(dialogs.lastText(), "Confirma impressão?");
    EXPECT_TRUE(printer.documents.isEmpty());

    dialogs.answerYes();
    listOnPagePrinter(nullptr, "ZELVORA");
    ASSERT_EQ(printer.documents.size(), 1);
    const QStringList lines = printer.lines();
    // Skips the five header lines and takes two customers of four lines each. They were stored as
    // bruno, then Ana, so the list is ordered by name and not by insertion.
    EXPECT_EQ(lines.mid(5, 8), (QStringList{"  Nome:     Ana", "  Veiculo:   - Placa: ",
                                            "  Dia venc.:", " " + QString(41, '-'),
                                            "  Nome:     bruno", "  Veiculo:  GOL - Placa: ABC1234",
                                            "  Dia venc.:05", " " + QString(41, '-')}));
    const PageText& first = printer.documents[0].pages[0][0];
    EXPECT_EQ(first.family, "ARIAL");
    EXPECT_EQ(first.points, 10);
    EXPECT_TRUE(first.bold);
}

// The list has 5 header lines, 4 for each of 100 customers and 8 closing lines, 413 in all. Joined
// back together, the pages must give exactly that list, which would expose a line lost, repeated
// or moved at a page break.
TEST(CustomerPrintoutsPages, ALongListGoesOnOnNewPagesWithEveryLineInOrder) {
    Customers many;
    for (int i = 0; i < 100; ++i)
        many << customer(QString("Cliente %1").arg(i, 3, 10, QChar('0')), "05", "ABC1234", "GOL",
                         "150");
    const QStringList lines = pageListLines(many, "ZELVORA");
    const auto pages = PageFlow::printed(pageListDocument(lines), kPrintablePageHeight);
    ASSERT_GT(pages.size(), 1);
    QStringList drawn;
    for (const auto& page : pages) {
        ASSERT_FALSE(page.isEmpty());
        // Heights start again at 0 on each page, and an item must leave at least 240 units between
        // its y and the end of the printable height.
        EXPECT_EQ(page.first().y, 0);
        for (const PageText& item : page) {
            EXPECT_LE(item.y + 240, kPrintablePageHeight);
            drawn << item.text;
        }
    }
    EXPECT_EQ(drawn, lines);
}

TEST_F(CustomerPrintoutsTest, PageListFailuresAreReportedAndAnUnreadableTablePrintsNothing) {
    struct Case {
        PagePrinter::Result result;
        QString message;
    };
    const Case cases[] = {{PagePrinter::Result::NoPrinter, kNoPrinterMessage},
                          {PagePrinter::Result::Failed, kPrintFailedMessage}};
    for (const Case& c : cases) {
        printer.result = c.result;
        dialogs.answerYes();
        listOnPagePrinter(nullptr, "ZELVORA");
        EXPECT_EQ(dialogs.lastText(), c.message);
    }

    // The printer works again from here, so the missing printout can come only from the unreadable
    // table. Nothing clears the documents in this test, so the empty list at the end also covers
    // the two failed runs.
    printer.result = PagePrinter::Result::Printed;
    {
        // The inner block destroys this Database before the list is printed. Renaming the table
        // leaves the file in place but makes a query on CADA fail.
        Database db = Database::open("CADA.mdb");
        db.execute("ALTER TABLE CADA RENAME TO CADA_OLD");
    }
    dialogs.answerYes();
    listOnPagePrinter(nullptr, "ZELVORA");
    EXPECT_EQ(dialogs.lastText(), "Operação não realizada.");
    EXPECT_TRUE(printer.documents.isEmpty());
}

TEST_F(CustomerPrintoutsTest, PortLayoutsByteForByte) {
    // linesPerCustomer and headerLines count lines that start with ESC SI; a bar pushed to its own
    // line is not among them. headerLines is also the whole length of a job without customers.
    struct Case {
        const char* golden;
        QByteArray (*job)(const Customers&, const QString&);
        int linesPerCustomer;
        int headerLines;
    };
    const Case cases[] = {{"reminders.bin", remindersJob, 11, 0},
                          {"port-list.bin", portListJob, 4, 5},
                          {"framed-receipts.bin", framedReceiptsJob, 24, 0},
                          {"roll-receipts.bin", rollReceiptsJob, 26, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        // The 76-character name is just long enough to push the bar over, so the port list's
        // golden bytes hold that case too.
        const QByteArray job = c.job(twoCustomers(), kLongCompany);
        EXPECT_EQ(job, golden(c.golden, job));
        // Every line starts with ESC SI (or is the bar alone, pushed to the next line) and ends
        // with CR LF; nothing else is sent.
        ASSERT_TRUE(job.endsWith("\r\n"));
        int condensedLines = 0;
        // The last LF is cut off first. Otherwise the split would give an empty last piece, which
        // has neither ESC SI nor CR and would fail the checks.
        for (const QByteArray& line : job.chopped(1).split('\n')) {
            if (line.startsWith("\x1b\x0f"))
                ++condensedLines;
            else
                EXPECT_EQ(line, QByteArray(79, ' ') + "|\r");
            EXPECT_TRUE(line.endsWith('\r'));
        }
        // One figure is doubled for both customers, so Bruno's blank fields must not drop a line.
        // The port list gives 5 + 2 * 4 = 13.
        EXPECT_EQ(condensedLines, c.headerLines + 2 * c.linesPerCustomer);
        // With no customer only the list's header is left.
        EXPECT_EQ(c.job({}, "ZELVORA").count("\r\n"), c.headerLines);
    }
    const QByteArray empty = portListJob({}, "ZELVORA");
    EXPECT_EQ(empty, golden("port-list-empty.bin", empty));
}

TEST_F(CustomerPrintoutsTest, FramedLinesCarryTheBarAtColumnEighty) {
    const QByteArray job = framedReceiptsJob(twoCustomers(), "ZELVORA");
    int bars = 0;
    for (const QByteArray& line : job.split('\n')) {
        // The piece after the last LF is empty and has no CR; chopped(1) on it would be out of
        // range, so the length to cut is chosen per line.
        const QByteArray text = line.chopped(line.endsWith('\r') ? 1 : 0);
        if (text.endsWith('|')) {
            ++bars;
            // The fixed lines are 79 characters after ESC SI; the tabbed ones reach column 80.
            EXPECT_TRUE(text.size() == 80 || text.size() == 81) << text.toStdString();
        }
    }
    // Twelve of each customer's 24 lines end with the bar.
    EXPECT_EQ(bars, 2 * 12);
}

TEST_F(CustomerPrintoutsTest, PageListLines) {
    const QStringList lines = pageListLines(twoCustomers(), "ZELVORA");
    // Two customers give 5 header lines, 2 * 4 customer lines, 7 blank lines and a last line of
    // ESC and i, 21 in all. In that literal the hex escape stops at 1b because i is not a hex
    // digit.
    const QStringList expected{"  ",
                               " ",
                               " ZELVORA",
                               " " + QString(40, '-'),
                               "  RELATORIO DE MENSALISTAS",
                               "  Nome:     Ana Souza",
                               "  Veiculo:  GOL - Placa: ABC1234",
                               "  Dia venc.:05",
                               " " + QString(41, '-'),
                               "  Nome:     Bruno Lima",
                               "  Veiculo:   - Placa: ",
                               "  Dia venc.:",
                               " " + QString(41, '-'),
                               " ",
                               " ",
                               " ",
                               " ",
                               " ",
                               " ",
                               " ",
                               "\x1bi"};
    EXPECT_EQ(lines, expected);
    // Without customers the header and the closing lines remain, so the result is not an empty
    // list.
    EXPECT_EQ(pageListLines({}, "ZELVORA").size(), 5 + 7 + 1);
}

}  // namespace
}  // namespace zelvora

namespace zelvora {
namespace {

using namespace test;

// Runs the printouts through the window's actions, which trigger() finds by object name. A fatal
// assertion in a helper leaves only the helper, so after a missing action the calling test carries
// on with its next line.
class RegisterReportsMenuTest : public DueDateFixture {
  protected:
    void trigger(QWidget* window, const char* entry) {
        auto* action = window->findChild<QAction*>(entry);
        ASSERT_NE(action, nullptr) << entry;
        action->trigger();
        settle();
    }
};

TEST_F(RegisterReportsMenuTest, ThePageListPrintsTheCompanyNameTheRegisterHolds) {
    addCustomer("Ana", "05", "ABC1234");
    QWidget* window = open("CADASTRO");
    ASSERT_NE(window, nullptr);
    control<QLineEdit>(window, "N1")->setText("LAVA CAR ZELVORA");
    dialogs.answerYes();
    trigger(window, "FDRRR");
    ASSERT_EQ(printer.documents.size(), 1);
    EXPECT_EQ(printer.lines().mid(0, 6),
              (QStringList{"  ", " ", " LAVA CAR ZELVORA", " " + QString(40, '-'),
                           "  RELATORIO DE MENSALISTAS", "  Nome:     Ana"}));
}

TEST_F(RegisterReportsMenuTest, RawPrintoutsAskThenSendOneJobToTheDefaultPrintersPort) {
    // sendsWithoutCustomers is true only for the port list, whose job keeps its five header lines
    // when there are no customers. The other builders return no lines then, and such an empty job
    // is not sent.
    struct Case {
        const char* entry;
        QByteArray (*job)(const Customers&, const QString&);
        bool sendsWithoutCustomers;
    };
    const Case cases[] = {{"bbb", remindersJob, false},
                          {"ggg", portListJob, true},
                          {"ff", framedReceiptsJob, false},
                          {"edrt", rollReceiptsJob, false}};
    QWidget* window = open("CADASTRO");
    ASSERT_NE(window, nullptr);
    control<QLineEdit>(window, "N1")->setText("ZELVORA");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        printerPort.jobs.clear();
        dialogs.clear();

        dialogs.answerNo();
        trigger(window, c.entry);
        EXPECT_EQ(dialogs.texts(), QStringList{"Confirma impressão - somente matricial?"});
        EXPECT_TRUE(printerPort.jobs.isEmpty());

        // No customer yet.
        dialogs.answerYes();
        trigger(window, c.entry);
        EXPECT_EQ(printerPort.jobs.size(), c.sendsWithoutCustomers ? 1 : 0);
        printerPort.jobs.clear();
    }

    addCustomer("bruno", "05", "ABC1234", "150", "GOL", "INATIVO");
    addCustomer("Ana", "10", "DEF5678", "99,5");
    // Read after both inserts, so the expected jobs hold the customers the window will find. The
    // builders are shared with the window's side, so this compares data and routing, not the
    // layout.
    const Customers stored = MonthlyRegister::all();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        printerPort.jobs.clear();
        dialogs.clear();
        dialogs.answerYes();
        trigger(window, c.entry);
        ASSERT_EQ(printerPort.jobs.size(), 1);
        EXPECT_EQ(printerPort.jobs[0], c.job(stored, "ZELVORA"));
        EXPECT_TRUE(printerPort.jobs[0].contains("bruno"));  // inactive customers print too
        // A job that goes through is silent: the question is the one dialog shown.
        EXPECT_EQ(dialogs.shown().size(), 1);

        // A port that refuses the job says so.
        printerPort.fail = true;
        dialogs.answerYes();
        trigger(window, c.entry);
        EXPECT_EQ(dialogs.lastText(), kPrintFailedMessage);
        // Left set, the flag would make the next entry's first job fail as well.
        printerPort.fail = false;
    }
    EXPECT_TRUE(port.jobs.isEmpty());  // nothing goes to the company's printer channel
}

TEST_F(RegisterReportsMenuTest, AnUnreadableCustomerTableSendsNothing) {
    // The window is opened while the table still exists, so the rename below affects the printouts
    // and not the opening.
    QWidget* window = open("CADASTRO");
    ASSERT_NE(window, nullptr);
    {
        Database db = Database::open("CADA.mdb");
        db.execute("ALTER TABLE CADA RENAME TO CADA_OLD");
    }
    for (const char* entry : {"bbb", "ggg", "ff", "edrt"}) {
        dialogs.answerYes();
        trigger(window, entry);
        EXPECT_EQ(dialogs.lastText(), "Operação não realizada.") << entry;
    }
    // This entry asks nothing, so no answer is queued for it.
    trigger(window, "fvg");
    EXPECT_EQ(dialogs.lastText(), "Operação não realizada.");
    EXPECT_TRUE(printerPort.jobs.isEmpty());
    EXPECT_TRUE(reports.reports.isEmpty());
}

TEST_F(RegisterReportsMenuTest, TheA4ListGoesToTheReportsWithoutAQuestion) {
    addCustomer("bruno", "05", "ABC1234", "1500", "GOL", "INATIVO");
    addCustomer("Ana", "", "", "99,5", "UNO");
    addCustomer("Carla", "20", "XYZ9876", "", "");
    QWidget* window = open("CADASTRO");
    ASSERT_NE(window, nullptr);
    control<QLineEdit>(window, "N1")->setText("ZELVORA");
    dialogs.clear();
    trigger(window, "fvg");
    EXPECT_TRUE(dialogs.shown().isEmpty());
    ASSERT_EQ(reports.reports.size(), 1);
    const Report& report = reports.reports[0];
    EXPECT_EQ(report.header, (QStringList{"ZELVORA", "Data: 15/03/2026"}));
    // Rows hold the fee as stored and the plate already dashed, with - for an empty one. The order
    // ignores case: bruno comes between Ana and Carla, where a plain byte comparison would put it
    // last.
    EXPECT_EQ(report.rows, (QList<QStringList>{{"Ana", "UNO", "-", "", "99,5"},
                                               {"bruno", "GOL", "ABC-1234", "05", "1500"},
                                               {"Carla", "", "XYZ-9876", "20", ""}}));

    // The rendered pages: headings, the rows in pt-BR amounts, the total and the count.
    QStringList drawn;
    // Amounts get two decimals and thousands dots only in the layout. The total is 1500 + 99,5 =
    // 1.599,50: Carla's blank fee adds nothing, though she counts among the 3 customers.
    for (const auto& page : ReportLayout::layout(report, clock.now()).pages)
        for (const PageText& item : page)
            if (!item.ruled) drawn << item.text;
    for (const char* text : {"Relatório de Mensalistas", "ZELVORA", "Data: 15/03/2026", "Nome",
                             "Veículo", "Placa", "Dia venc.", "Mensalidade", "99,50", "1.500,00",
                             "ABC-1234", "1.599,50", "Quantidade de mensalistas: 3"})
        EXPECT_TRUE(drawn.contains(text)) << text;

    // A report that cannot be shown leaves the program running; the channel told the operator.
    reports.shown = false;
    trigger(window, "fvg");
    // The double records a report even when it answers that it was not shown, so the second entry
    // proves that the action still handed its report over.
    EXPECT_EQ(reports.reports.size(), 2);
}

}  // namespace
}  // namespace zelvora
