/*
 * Prints the day's movement through a recording printer and compares the recorded lines, positions
 * and fonts with the expected slip. The channel chooses the small or large layout and the operator
 * box chooses the day or operator variant, which gives four forms. print() sets both, queues the
 * answer to the confirmation and returns the lines of that one run; item() then looks up a single
 * piece of text for its position and font. Rows are added before the window opens, and printing
 * reads the date box again.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include "checkout/DayMovementWindow.h"
#include "checkout/MovementFixture.h"
#include "shell/company/CompanyRecord.h"

namespace zelvora::test {
namespace {

class DayMovementPrintTest : public MovementFixture {
  protected:
    void SetUp() override {
        MovementFixture::SetUp();
        const QString today = "15/03/2026";
        // The values are number, plate, code, date, entry time, exit time, price, customer type
        // and operator. 00014 has no operator, so it appears in the day variants but not in ANA's.
        addTicket({"00003", "AAA1111", "0", today, "08:00", "", QVariant(), "", "ANA"});
        addTicket({"00010", "CCC3333*", "N", today, "07:00", "09:15", "1234,5", "NORMAL", "ANA"});
        addTicket({"00011", "DDD4444*", "C", today, "07:30", "10:00", "8", "PADARIA", "BIA"});
        addTicket({"00012", "EEE5555*", "M", today, "06:00", "10:10", "0", "MENSALISTA", "ANA"});
        addTicket({"00014", "FFF6666", "5", today, "10:00", QVariant(), "90,00", "", QVariant()});
        // Dated the day before, so it stays out of today's slips and serves the test that changes
        // the date box.
        addTicket({"00015", "GGG7777*", "N", "14/03/2026", "07:00", "09:15", "40,00", "", "ANA"});
        window = qobject_cast<DayMovementWindow*>(open("FECHAMENTO"));
        ASSERT_NE(window, nullptr);
        company = CompanyRecord::read().name;
    }

    // Prints with this channel and operator box, answering Yes; gives the recorded lines.
    QStringList print(const QString& channel, const QString& operatorName) {
        setChannel(channel);
        control<QComboBox>(window, "A1")->setEditText(operatorName);
        // Dropping earlier documents and dialogs keeps a previous run out of lines(), texts() and
        // lastText().
        printer.documents.clear();
        dialogs.clear();
        dialogs.answerYes();
        window->printDay();
        return printer.lines();
    }

    // Gives the first piece whose whole text matches, searching the pages of the last document.
    // The pointer refers into printer.documents, so it must not be used after another print(),
    // which clears that list. At least one document must have been recorded.
    const PageText* item(const QString& text) const {
        for (const auto& page : printer.documents.last().pages)
            for (const PageText& i : page)
                if (i.text == text) return &i;
        return nullptr;
    }

    DayMovementWindow* window = nullptr;
    QString company;
};

// One blank and 44 dashes. The layouts end this line with one or two further blanks, which the
// tests add themselves.
const QString kRule = " " + QString(44, '-');
const QString kCut = QString(QChar(0x1B)) + "i";

TEST_F(DayMovementPrintTest, SmallLayoutDayVariant) {
    const QStringList lines = print("LPT1", "");
    EXPECT_EQ(dialogs.texts(),
              QStringList{QString::fromUtf8("Confirma impressão da movimentação do dia?")});
    // A row gives its heading, plate and entry time, plus the exit time if it has one, so 00003
    // takes three lines and 00010 four. A null price leaves nothing after the colon, and a price
    // of 0 prints as ,00. Row amounts have no thousands dot but the total does: 1234,50 + 8,00 + 0
    // + 90,00 = 1.332,50.
    const QStringList expected = {" ",
                                  company,
                                  "  FECHAMENTO DE CAIXA-ENTRADA E SAIDA",
                                  "  DATA EMISSAO  15/03/2026",
                                  "  HORARIO.....  10:30:00",
                                  "  PLACA      ENTRADA / SAIDA       VALOR ",
                                  kRule + "  ",
                                  "00003 Tp: 0 R$: ",
                                  "AAA1111",
                                  "08:00",
                                  "00010 Tp: N R$: 1234,50",
                                  "CCC3333*",
                                  "07:00",
                                  "09:15",
                                  "00011 Tp: C R$: 8,00",
                                  "DDD4444*",
                                  "07:30",
                                  "10:00",
                                  "00012 Tp: M R$: ,00",
                                  "EEE5555*",
                                  "06:00",
                                  "10:10",
                                  "00014 Tp: 5 R$: 90,00",
                                  "FFF6666",
                                  "10:00",
                                  kRule + "  ",
                                  "Quant. de convenio..... 001",
                                  "Quant. de horista ..... 001",
                                  "Quant. de mensalistas.. 001",
                                  "Total.................. 1.332,50",
                                  " ",
                                  " ",
                                  kCut};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(printer.documents.last().pages.size(), 1);
    const PageText* entry = item("07:00");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->points, 9);
    EXPECT_TRUE(entry->bold);
    EXPECT_EQ(entry->family, "ARIAL");
    // Positions are a column times a unit: the small layout uses 90 per column, so column 14 is at
    // 1260 and column 21 at 1890. The large layout uses 100.
    EXPECT_EQ(entry->x, 14 * 90);
    EXPECT_EQ(item("09:15")->x, 21 * 90);
}

TEST_F(DayMovementPrintTest, CountsAndTotalsOfEveryVariant) {
    struct Case {
        const char* name;
        QString channel;
        QString operatorName;
        QString agreement, hourly, monthly, total;
    };
    // The small day variant counts the fee receipts ("5") as monthly, the others the closed
    // monthly stays ("M"); the total is the sum of the rows printed.
    const QList<Case> cases = {
        {"small, day", "", "", "001", "001", "001", "1.332,50"},
        {"small, operator", "LPT1", "ANA", "000", "001", "001", "1.234,50"},
        {"large, day", "USB", "", "001", "001", "001", "1.332,50"},
        {"large, operator", "USB", "ANA", "000", "001", "001", "1.234,50"},
        {"large, unknown operator", "USB", "ana", "000", "000", "000", ",00"},
    };
    // ANA's total is 1234,50 from 00010 plus 0 from 00012; 00011 belongs to BIA, hence no
    // agreements. The name must match exactly, so ana finds no row and prints ,00.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList lines = print(c.channel, c.operatorName);
        // The large layouts start these lines with two blanks; contains() compares whole lines, so
        // the indent has to be exact.
        const QString indent = c.channel == "USB" ? "  " : "";
        EXPECT_TRUE(lines.contains(indent + "Quant. de convenio..... " + c.agreement));
        EXPECT_TRUE(lines.contains(indent + "Quant. de horista ..... " + c.hourly));
        EXPECT_TRUE(lines.contains(indent + "Quant. de mensalistas.. " + c.monthly));
        EXPECT_TRUE(lines.contains(indent + "Total.................. " + c.total));
        EXPECT_EQ(lines.count(kCut), 1);
        // The day variants ask a different question, without a name.
        if (!c.operatorName.isEmpty())
            EXPECT_EQ(dialogs.lastText(),
                      QString::fromUtf8("Confirma impressão da movimentação do funcionário: ") +
                          c.operatorName);
    }
}

TEST_F(DayMovementPrintTest, LargeLayoutsIndentAndMarkTheirStampLines) {
    QStringList lines = print("USB", "");
    EXPECT_EQ(lines.mid(0, 4), (QStringList{"  ", " ", " ", " " + company}));
    EXPECT_TRUE(lines.contains(kRule + " "));
    EXPECT_TRUE(lines.contains("  00010 Tp: N R$: 1234,50"));
    EXPECT_TRUE(lines.contains("  CCC3333*"));
    // Takes the eleven lines just before the cut and compares them with eleven single blanks. The
    // operator variant below feeds four instead.
    EXPECT_EQ(lines.mid(lines.indexOf(kCut) - 11, 11), QStringList(11, " "));
    EXPECT_EQ(lines.last(), " ");
    EXPECT_EQ(item("07:00")->x, 14 * 100);
    EXPECT_EQ(item("07:00")->points, 10);
    // The day variant has no such mark, while the operator variant prints it twice, at column 54.
    EXPECT_EQ(lines.count(QString(QChar(0x12))), 0);

    lines = print("USB", "ANA");
    EXPECT_EQ(lines.mid(0, 3), (QStringList{"  ", " ", " " + company}));
    EXPECT_TRUE(lines.contains(kRule + "  "));
    EXPECT_EQ(lines.count(QString(QChar(0x12))), 2);
    const PageText* dc2 = item(QString(QChar(0x12)));
    ASSERT_NE(dc2, nullptr);
    EXPECT_EQ(dc2->x, 54 * 100);
    EXPECT_EQ(lines.mid(lines.indexOf(kCut) - 4, 4), QStringList(4, " "));
    EXPECT_TRUE(lines.contains("  00003 Tp: 0 R$: "));
    EXPECT_FALSE(lines.contains("  00011 Tp: C R$: 8,00"));  // another operator's row
}

TEST_F(DayMovementPrintTest, TotalFollowsTheRowsPrintedNotTheLastList) {
    // Only the box is changed and the view button is not pressed, so the list on screen still
    // shows today. The slip must nevertheless hold 00015 alone, with its 40,00.
    control<QLineEdit>(window, "A4")->setText("14/03/2026");  // not listed again
    const QStringList lines = print("LPT1", "");
    EXPECT_TRUE(lines.contains("Total.................. 40,00"));
    EXPECT_TRUE(lines.contains("00015 Tp: N R$: 40,00"));
}

TEST_F(DayMovementPrintTest, NoPrintsNothingAndFailuresAreReported) {
    setChannel("LPT1");
    dialogs.answerNo();
    window->printDay();
    // Answering No must stop before a document reaches the printer.
    EXPECT_TRUE(printer.documents.isEmpty());
    for (const auto& [result, message] :
         {std::pair{PagePrinter::Result::NoPrinter, QString(kNoPrinterMessage)},
          std::pair{PagePrinter::Result::Failed, QString(kPrintFailedMessage)}}) {
        // Forces the outcome that the printer reports. The question is still answered Yes, so the
        // last dialog shown is the message for that outcome.
        printer.result = result;
        dialogs.clear();
        dialogs.answerYes();
        window->printDay();
        EXPECT_EQ(dialogs.lastText(), message);
    }
}

}  // namespace
}  // namespace zelvora::test
