/*
 * Checks the entry and exit slips of an order, both on the port and on the page printer. An order
 * is typed into the window, a slip is asked for by its button or through printSlip, and the
 * recorded port jobs and page documents are compared with golden data. Option2 sends the slip to
 * the port and Option1 to the page printer. The window asks before it prints, so the answer has to
 * be set before the slip is requested. An exit slip also posts to the cash book, even when
 * printing is declined.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>

#include "carwash/CarWashFixture.h"
#include "support/Golden.h"

namespace zelvora::test {
namespace {

// The golden bytes kept in golden/ beside this file.
QByteArray golden(const QString& name, const QByteArray& actual) {
    return zelvora::test::goldenBytes(__FILE__, name, actual);
}

// The drawn texts of a page document, one a line, with the position and font of each.
QByteArray drawn(const PageDocument& document) {
    QByteArray text;
    // Position, font and weight are written out with each text, so a slip whose words are right
    // but whose layout moved still differs from the golden file. The text is filled in last, so a
    // percent sign and digit inside it is not taken for a place marker.
    for (const auto& page : document.pages)
        for (const PageText& item : page)
            text += QString("%1,%2 %3 %4%5|%6\n")
                        .arg(item.x)
                        .arg(item.y)
                        .arg(item.family)
                        .arg(item.points)
                        .arg(item.bold ? " bold" : "")
                        .arg(item.text)
                        .toUtf8();
    return text;
}

class OrderSlipPrint : public CarWashFixture {
  protected:
    // An order on screen with every box filled but the hidden second service line, at 10:30:05.
    ServiceOrderWindow* orderOnScreen() {
        clock.set(QDateTime(QDate(2026, 3, 15), QTime(10, 30, 5)));
        // The order exists only in the boxes: nothing here saves it or loads 0042, so the slips
        // must print what is on screen.
        ServiceOrderWindow* w = openOrders();
        setText(w, "N1", "LAVA-RÁPIDO MODELO");
        setText(w, "N2", "Tel: (11) 3456-7890");
        setText(w, "N3", "12.345.678/0001-95");
        setText(w, "R1", "0042");
        setText(w, "R3", "Maria Souza");
        setText(w, "R4", "9999-0000");
        setText(w, "R5", "ABC1D23");
        setText(w, "R6", "ONIX");
        setText(w, "R7", "CARLOS");
        setText(w, "R8", "LAVAGEM COMPLETA");
        setText(w, "R11", "1250");
        return w;
    }
};

TEST_F(OrderSlipPrint, FourLayoutsLineForLine) {
    struct Case {
        const char* golden;
        const char* button;
        bool port;
        int lines;
    };
    // The same slip has a different number of lines on each device, so each layout has its own
    // count and golden file.
    const Case cases[] = {{"entry-port.bin", "Command4", true, 26},
                          {"exit-port.bin", "Command5", true, 27},
                          {"entry-page.txt", "Command4", false, 25},
                          {"exit-page.txt", "Command5", false, 28}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        // An exit slip adds a cash row for 0042, and two of the cases print one; each case starts
        // with an empty book.
        exec("Caixa.Mdb", "DELETE FROM Cada");
        ServiceOrderWindow* w = orderOnScreen();
        control<QRadioButton>(w, c.port ? "Option2" : "Option1")->click();
        port.jobs.clear();
        printer.documents.clear();
        dialogs.clear();
        dialogs.answerYes();
        control<QPushButton>(w, c.button)->click();
        settle();
        // The print question is the only dialog expected, so the posting made by an exit slip must
        // not ask anything.
        EXPECT_EQ(dialogs.texts(),
                  QStringList{QString(c.button) == "Command4"
                                  ? "Confirma impressão da entrada? Impressora ligada?"
                                  : "Confirma impressão da saída? Impressora ligada?"});
        if (c.port) {
            ASSERT_EQ(port.jobs.size(), 1);
            EXPECT_TRUE(printer.documents.isEmpty());
            EXPECT_EQ(port.jobs[0].count("\r\n"), c.lines);
            EXPECT_EQ(port.jobs[0], golden(c.golden, port.jobs[0]));
        } else {
            ASSERT_EQ(printer.documents.size(), 1);
            EXPECT_TRUE(port.jobs.isEmpty());
            // The lines are built again from the same boxes and the stopped clock, which lets the
            // count be checked on plain text, apart from the drawn positions.
            const QStringList lines = OrderSlips::pageLines(
                QString(c.button) == "Command4" ? OrderSlips::Kind::Entry : OrderSlips::Kind::Exit,
                {text(w, "N1"), text(w, "N2"), text(w, "N3"), text(w, "N4"), w->shownOrder()},
                clock.now());
            EXPECT_EQ(lines.size(), c.lines);
            // The hex escape ends before the i, which is not a hex digit, so this is two
            // characters: ESC and i. The line below checks that they also reach the printed page
            // as its last line.
            EXPECT_EQ(lines.last(), QString("\x1bi"));
            EXPECT_EQ(printer.lines().last(), QString("\x1bi"));
            const QByteArray text = drawn(printer.documents[0]);
            EXPECT_EQ(text, golden(c.golden, text));
        }
        WindowRegistry::instance().unloadAll();
        settle();
    }
}

TEST_F(OrderSlipPrint, AnswerNoPrintsNothingButTheExitSlipStillPosts) {
    ServiceOrderWindow* w = orderOnScreen();
    // Two answers are queued, one for each slip. The single cash row at the end comes from the
    // exit slip, which posts although its printing was declined.
    dialogs.answerNo(2);
    w->printSlip(OrderSlips::Kind::Entry);
    w->printSlip(OrderSlips::Kind::Exit);
    EXPECT_TRUE(port.jobs.isEmpty());
    EXPECT_TRUE(printer.documents.isEmpty());
    EXPECT_EQ(cashRows().size(), 1u);
}

TEST_F(OrderSlipPrint, PrinterFailuresAreReported) {
    struct Case {
        const char* name;
        bool port;
        PagePrinter::Result result;
        QString message;
    };
    // The port case leaves the page printer's result at Printed, so its message can come only from
    // the port. The blank that ends two of the messages is part of the compared text.
    const Case cases[] = {
        {"port refuses", true, PagePrinter::Result::Printed,
         "Operação não realizada, verifique a impressora. "},
        {"no printer", false, PagePrinter::Result::NoPrinter,
         "Atenção em seu computador não tem impressora instalada, verifique."},
        {"printer fails", false, PagePrinter::Result::Failed,
         "Operação não realizada, verifique a impressora. "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServiceOrderWindow* w = orderOnScreen();
        control<QRadioButton>(w, c.port ? "Option2" : "Option1")->click();
        port.fail = c.port;
        printer.result = c.result;
        dialogs.clear();
        dialogs.answerYes();
        w->printSlip(OrderSlips::Kind::Entry);
        // Only the last dialog is compared, because the print question comes before the failure
        // message.
        EXPECT_EQ(dialogs.lastText(), c.message);
        port.fail = false;
        printer.result = PagePrinter::Result::Printed;
        WindowRegistry::instance().unloadAll();
        settle();
    }
}

}  // namespace
}  // namespace zelvora::test
