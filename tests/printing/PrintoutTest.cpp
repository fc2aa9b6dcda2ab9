#include <gtest/gtest.h>

#include <functional>

#include "printing/Printout.h"
#include "support/ZelvoraTest.h"

namespace zelvora::test {
namespace {

class PrintoutTest : public ZelvoraTest {};

TEST_F(PrintoutTest, EachChannelReportsItsFailureOnce) {
    struct Case {
        const char* name;
        std::function<void()> fail;
        std::function<bool()> send;
        QString message;
    };
    const QList<Case> cases = {
        {"port refused", [this] { port.fail = true; }, [] { return Printout::toPort("x"); },
         kPrintFailedMessage},
        {"default printer port refused", [this] { printerPort.fail = true; },
         [] { return Printout::toDefaultPrinterPort("x"); }, kPrintFailedMessage},
        {"no printer", [this] { printer.result = PagePrinter::Result::NoPrinter; },
         [] { return Printout::toPrinter(PageDocument{}); }, kNoPrinterMessage},
        {"printer failed", [this] { printer.result = PagePrinter::Result::Failed; },
         [] { return Printout::toPrinter(PageDocument{}); }, kPrintFailedMessage},
    };
    for (const Case& c : cases) {
        // The fixture is shared by the cases, so a failure set by the previous one is undone here;
        // otherwise the first send below would fail too.
        port.fail = printerPort.fail = false;
        printer.result = PagePrinter::Result::Printed;
        dialogs.clear();
        EXPECT_TRUE(c.send()) << c.name;
        EXPECT_TRUE(dialogs.texts().isEmpty()) << c.name;
        c.fail();
        EXPECT_FALSE(c.send()) << c.name;
        EXPECT_EQ(dialogs.texts(), QStringList{c.message}) << c.name;
    }
    // The port case sent "x" twice, once accepted and once refused; a single recorded job shows
    // that the refused one left nothing behind.
    EXPECT_EQ(port.jobs, QList<QByteArray>{"x"});
    EXPECT_EQ(printerPort.jobs, QList<QByteArray>{"x"});
}

}  // namespace
}  // namespace zelvora::test
