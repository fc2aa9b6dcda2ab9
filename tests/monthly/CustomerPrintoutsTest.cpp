#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "monthly/CustomerPrintouts.h"
#include "monthly/DueDateFixture.h"

namespace zelvora {
namespace {

using namespace test;
using namespace CustomerPrintouts;

QString goldenPath(const QString& name) {
    return QFileInfo(QString(__FILE__)).absoluteDir().filePath("golden/" + name);
}

// The golden bytes; ZELVORA_WRITE_GOLDEN=1 writes them afresh (to be reviewed by hand).
QByteArray golden(const QString& name, const QByteArray& actual) {
    QFile file(goldenPath(name));
    if (qEnvironmentVariableIsSet("ZELVORA_WRITE_GOLDEN")) {
        if (file.open(QIODevice::WriteOnly)) file.write(actual);
        return actual;
    }
    if (!file.open(QIODevice::ReadOnly)) return "missing golden file " + name.toUtf8();
    return file.readAll();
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

CustomerPrintouts::Customers twoCustomers() {
    return {customer("Ana Souza", "05", "ABC1234", "GOL", "0"),
            customer("Bruno Lima", "", "", "", "1500")};
}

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
    // Columns on paper start after ESC SI, so a line of n characters stands at column n + 2.
    for (int length : {0, 2, 40, 77}) {
        const QString line = barAt80(QString(length, 'x'));
        EXPECT_EQ(line.size(), 78) << length;
        EXPECT_TRUE(line.endsWith("|"));
    }
    for (int length : {78, 79, 90}) {
        const QString line = barAt80(QString(length, 'x'));
        EXPECT_EQ(line, QString(length, 'x') + "\r\n" + QString(79, ' ') + "|") << length;
    }
}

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
    EXPECT_EQ(lines.mid(5, 8), (QStringList{"  Nome:     Ana", "  Veiculo:   - Placa: ",
                                            "  Dia venc.:", " " + QString(41, '-'),
                                            "  Nome:     bruno", "  Veiculo:  GOL - Placa: ABC1234",
                                            "  Dia venc.:05", " " + QString(41, '-')}));
    const PageText& first = printer.documents[0].pages[0][0];
    EXPECT_EQ(first.family, "ARIAL");
    EXPECT_EQ(first.points, 10);
    EXPECT_TRUE(first.bold);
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

    printer.result = PagePrinter::Result::Printed;
    {
        Database db = Database::open("CADA.mdb");
        db.execute("ALTER TABLE CADA RENAME TO CADA_OLD");
    }
    dialogs.answerYes();
    listOnPagePrinter(nullptr, "ZELVORA");
    EXPECT_EQ(dialogs.lastText(), "Operação não realizada.");
    EXPECT_TRUE(printer.documents.isEmpty());
}

TEST_F(CustomerPrintoutsTest, PortLayoutsByteForByte) {
    struct Case {
        const char* golden;
        QStringList (*layout)(const CustomerPrintouts::Customers&, const QString&);
        int linesPerCustomer;
        int headerLines;
    };
    const Case cases[] = {{"reminders.bin", reminderLines, 11, 0},
                          {"port-list.bin", portListLines, 4, 5},
                          {"framed-receipts.bin", framedReceiptLines, 24, 0},
                          {"roll-receipts.bin", rollReceiptLines, 26, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        const QStringList lines = c.layout(twoCustomers(), kLongCompany);
        EXPECT_EQ(lines.size(), c.headerLines + 2 * c.linesPerCustomer);
        const QByteArray job = portJob(lines);
        EXPECT_EQ(job, golden(c.golden, job));
        // Every line starts with ESC SI and ends with CR LF; nothing else is sent.
        for (const QByteArray& line : job.split('\n')) {
            if (line.isEmpty()) continue;
            EXPECT_TRUE(line.startsWith("\x1b\x0f") || line.startsWith(QByteArray(79, ' ')));
            EXPECT_TRUE(line.endsWith('\r'));
        }
        // With no customer only the list's header is left.
        EXPECT_EQ(c.layout({}, kLongCompany).size(), c.headerLines);
    }
    EXPECT_EQ(portJob(portListLines({}, "ZELVORA")),
              golden("port-list-empty.bin", portJob(portListLines({}, "ZELVORA"))));
}

TEST_F(CustomerPrintoutsTest, FramedLinesCarryTheBarAtColumnEighty) {
    const QByteArray job = portJob(framedReceiptLines(twoCustomers(), "ZELVORA"));
    int bars = 0;
    for (const QByteArray& line : job.split('\n')) {
        const QByteArray text = line.chopped(line.endsWith('\r') ? 1 : 0);
        if (text.endsWith('|')) {
            ++bars;
            // The fixed lines are 79 characters after ESC SI; the tabbed ones reach column 80.
            EXPECT_TRUE(text.size() == 80 || text.size() == 81) << text.toStdString();
        }
    }
    EXPECT_EQ(bars, 2 * 12);
}

TEST_F(CustomerPrintoutsTest, PageListLines) {
    const QStringList lines = pageListLines(twoCustomers(), "ZELVORA");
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
    EXPECT_EQ(pageListLines({}, "ZELVORA").size(), 5 + 7 + 1);
}

}  // namespace
}  // namespace zelvora
