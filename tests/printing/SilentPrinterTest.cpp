#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <functional>
#include <thread>

#include "core/Settings.h"
#include "printing/DefaultPrinterPort.h"
#include "printing/PagePainter.h"
#include "printing/PagePrinter.h"
#include "printing/PrintDeadlines.h"
#include "printing/PrintHandover.h"
#include "printing/Printout.h"
#include "printing/RawPort.h"
#include "support/ZelvoraTest.h"

#ifdef ZELVORA_HAVE_CUPS
#include <cups/cups.h>

#include "printing/FakePrintServer.h"
#endif

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zelvora::test {
namespace {

using namespace std::chrono_literals;

// The waits on a printer shortened for the tests: each test waits only as long as these.
constexpr PrintDeadlines kShort{200ms, 600ms, 300ms};
// What a test allows past a deadline for a loaded machine before it calls the wait unbounded.
constexpr qint64 kSlackMs = 3000;

class SilentPrinterTest : public ZelvoraTest {
  protected:
    void SetUp() override {
        ZelvoraTest::SetUp();
        before_ = PrintDeadlines::current();
        PrintDeadlines::set(kShort);
    }
    void TearDown() override {
        PrintDeadlines::set(before_);
#ifdef ZELVORA_HAVE_CUPS
        cupsSetServer(nullptr);
#endif
        ZelvoraTest::TearDown();
    }

    // The screen's thread being called back while a wait runs beside it.
    std::function<void()> counting() {
        return [this] { ++working; };
    }

    // A finished print as it is handed over: a PDF file of the test's own.
    QString finishedPrint() {
        QFile pdf(dir_.filePath("cupom.pdf"));
        EXPECT_TRUE(pdf.open(QIODevice::WriteOnly));
        pdf.write("%PDF-1.4 cupom");
        return pdf.fileName();
    }

    int working = 0;

  private:
    PrintDeadlines before_;
    QTemporaryDir dir_;
};

[[maybe_unused]] PageDocument coupon() {
    PageWriter writer;
    writer.printLine("CUPOM DE CAIXA");
    writer.printLine("SALDO 220,50");
    return writer.document("Cupom");
}

#ifdef ZELVORA_HAVE_CUPS

// "lp:FILA" and "lp:" (the default queue) reach the print server as one raw job: the bytes as
// they are, printed without a filter, on the queue named or the server's default one.
TEST_F(SilentPrinterTest, ARawQueueGetsItsJobThroughThePrintServer) {
    const QByteArray ticket("\x1b\x0fTICKET 00042\r\n\x1bi", 18);
    for (const char* target : {"lp:rolo", "lp:"}) {
        SCOPED_TRACE(target);
        FakePrintServer server;
        cupsSetServer(server.address().constData());
        EXPECT_TRUE(RawPort::sendTo(target, ticket, counting()));
        const QList<FakePrintServer::Request> requests = server.requests();
        QList<int> expected{FakePrintServer::kCreateJob, FakePrintServer::kSendDocument};
        if (QString(target) == "lp:") expected.prepend(FakePrintServer::kGetDefault);
        EXPECT_EQ(server.operations(), expected);
        ASSERT_EQ(requests.size(), expected.size());
        EXPECT_TRUE(requests.last().printerUri.endsWith("/printers/rolo"));
        EXPECT_EQ(requests.last().format, "application/vnd.cups-raw");
        EXPECT_EQ(requests.last().jobId, 41);
        EXPECT_EQ(requests.last().document, ticket);
    }
}

// A finished page print goes to its queue as a PDF with the page it was laid out on and the
// options Qt's own print engine gives a landscape page.
TEST_F(SilentPrinterTest, APagePrintGoesWithItsPageAndOrientation) {
    const QString pdf = finishedPrint();
    FakePrintServer server;
    cupsSetServer(server.address().constData());
    const PrintJob job{"rolo", pdf, "Cupom",
                       QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF())};
    EXPECT_TRUE(PrintHandover::current().submit(job, counting()));
    const QList<FakePrintServer::Request> requests = server.requests();
    ASSERT_EQ(server.operations(),
              (QList<int>{FakePrintServer::kCreateJob, FakePrintServer::kSendDocument}));
    EXPECT_TRUE(requests[0].printerUri.endsWith("/printers/rolo"));
    EXPECT_EQ(requests[0].jobName, "Cupom");
    EXPECT_EQ(requests[0].media, "A5");
    EXPECT_TRUE(requests[0].attributes.contains("landscape"));
    EXPECT_EQ(requests[1].format, "application/pdf");
    EXPECT_EQ(requests[1].document, "%PDF-1.4 cupom");
}

// A print server that is alive but answers nothing (a hung print service, a remote server behind
// a dead link) fails the print within the deadline, while the screen's thread is called back all
// along; a job the server numbered but whose document it never confirmed is cancelled, so nothing
// half-sent stays in its queue.
TEST_F(SilentPrinterTest, ASilentPrintServerFailsThePrintWithinTheDeadline) {
    const QString pdf = finishedPrint();
    const PageDocument doc = coupon();
    const PagePainter::DocumentPages pages(doc);
    struct Case {
        const char* what;
        int silentFrom;
        std::function<bool(const std::function<void()>&)> print;
        bool cancelled;
    };
    const std::function<bool(const std::function<void()>&)> raw = [](const auto& working) {
        return RawPort::sendTo("lp:rolo", "TICKET", working);
    };
    const std::function<bool(const std::function<void()>&)> page = [&](const auto& working) {
        return PagePrinter::printOnSystem(doc, pages, {}, working) == PagePrinter::Result::Printed;
    };
    const std::function<bool(const std::function<void()>&)> handover = [&](const auto& working) {
        return PrintHandover::current().submit({"rolo", pdf, "Cupom", QPageLayout()}, working);
    };
    const Case cases[] = {
        {"raw job, nothing answered", FakePrintServer::kEveryOperation, raw, false},
        {"raw job, its document not answered", FakePrintServer::kSendDocument, raw, true},
        {"page print, nothing answered", FakePrintServer::kEveryOperation, page, false},
        {"hand-over, nothing answered", FakePrintServer::kEveryOperation, handover, false},
        {"hand-over, its document not answered", FakePrintServer::kSendDocument, handover, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakePrintServer server(c.silentFrom);
        cupsSetServer(server.address().constData());
        working = 0;
        QElapsedTimer waited;
        waited.start();
        EXPECT_FALSE(c.print(counting()));
        EXPECT_LT(waited.elapsed(), kShort.connect.count() + kShort.whole.count() + kSlackMs);
        EXPECT_GT(working, 0);
        EXPECT_EQ(server.operations().contains(FakePrintServer::kCancelJob), c.cancelled);
        if (c.cancelled) {
            EXPECT_EQ(server.requests().last().jobId, 41);
        }
    }
}

// Where no print service listens at all, a page print finds no printer and a raw queue fails, at
// once.
TEST_F(SilentPrinterTest, NoPrintServerIsNoPrinter) {
    QByteArray address;
    {
        FakePrintServer gone;
        address = gone.address();
    }
    cupsSetServer(address.constData());
    const PageDocument doc = coupon();
    QElapsedTimer waited;
    waited.start();
    EXPECT_EQ(PagePrinter::printOnSystem(doc, PagePainter::DocumentPages(doc), {}, counting()),
              PagePrinter::Result::NoPrinter);
    EXPECT_FALSE(RawPort::sendTo("lp:", "TICKET", counting()));
    EXPECT_LT(waited.elapsed(), kSlackMs);
}

#endif  // ZELVORA_HAVE_CUPS

#ifdef Q_OS_UNIX

// A named pipe standing for a receipt printer's device.
class Fifo {
  public:
    Fifo() : path_(dir_.filePath("lp0")) { ::mkfifo(QFile::encodeName(path_).constData(), 0600); }
    QString path() const { return path_; }
    // A reader that takes nothing: the pipe fills up and then takes no more, as a printer out of
    // paper does.
    void openIdleReader() {
        idle_ = ::open(QFile::encodeName(path_).constData(), O_RDONLY | O_NONBLOCK);
    }
    ~Fifo() {
        if (idle_ >= 0) ::close(idle_);
    }

  private:
    QTemporaryDir dir_;
    QString path_;
    int idle_ = -1;
};

// More than a pipe holds.
const QByteArray kLongJob(256 * 1024, 'x');

// A port that takes nothing fails within its deadline instead of holding the desk: a named pipe
// that no one reads fails at once, one whose reader stopped once the pipe is full; the screen's
// thread is called back while it waits.
TEST_F(SilentPrinterTest, APortThatTakesNothingFailsWithinItsDeadline) {
    for (const bool reader : {false, true}) {
        SCOPED_TRACE(reader ? "a reader that reads nothing" : "no reader");
        Fifo fifo;
        if (reader) fifo.openIdleReader();
        working = 0;
        QElapsedTimer waited;
        waited.start();
        EXPECT_FALSE(RawPort::sendTo(fifo.path(), kLongJob, counting()));
        EXPECT_LT(waited.elapsed(), kShort.port.count() + kSlackMs);
        if (reader) {
            EXPECT_GT(working, 0);
        }
    }
}

// A port that takes the bytes gets all of them: a plain file is appended to, and a pipe read as it
// goes gets a job longer than it holds.
TEST_F(SilentPrinterTest, APortThatTakesTheBytesGetsThemAll) {
    QTemporaryDir dir;
    const QString file = dir.filePath("porta.prn");
    {
        QFile earlier(file);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("ANTES\n");
    }
    EXPECT_TRUE(RawPort::sendTo(file, "TICKET\n", counting()));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), "ANTES\nTICKET\n");

    // The reader is there before the port is opened (a pipe without one fails at once) and reads
    // until the port closes it.
    Fifo fifo;
    const int fd = ::open(QFile::encodeName(fifo.path()).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    QByteArray read;
    std::thread reader([&] {
        pollfd readable{fd, POLLIN, 0};
        char chunk[4096];
        while (::poll(&readable, 1, 10000) > 0) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n > 0) read.append(chunk, n);
            if (n == 0) break;
        }
    });
    EXPECT_TRUE(RawPort::sendTo(fifo.path(), kLongJob, counting()));
    reader.join();
    ::close(fd);
    EXPECT_EQ(read, kLongJob);
}

#endif  // Q_OS_UNIX

// Through the channels the screens use: the operator is told as for any failed print, and the
// screen's thread went on handling its events while the port or the print server kept it waiting.
TEST_F(SilentPrinterTest, TheOperatorIsToldAndTheScreenStaysAlive) {
    struct Case {
        const char* what;
        std::function<bool()> print;
    };
#ifdef Q_OS_UNIX
    Fifo fifo;
    fifo.openIdleReader();
#endif
#ifdef ZELVORA_HAVE_CUPS
    FakePrintServer server(FakePrintServer::kEveryOperation);
    cupsSetServer(server.address().constData());
#endif
    const QList<Case> cases = {
#ifdef Q_OS_UNIX
        {"receipt port stuck",
         [&] {
             Settings::setValue(Settings::kLpt1Target, fifo.path());
             RawPort::install(nullptr);
             return Printout::toPort(kLongJob);
         }},
#endif
#ifdef ZELVORA_HAVE_CUPS
        {"default printer's port on a silent server",
         [] {
             Settings::setValue(Settings::kPrinterPortTarget, "");
             DefaultPrinterPort::install(nullptr);
             return Printout::toDefaultPrinterPort("LISTA");
         }},
        {"system printer on a silent server",
         [] {
             PagePrinter::install(nullptr);
             return Printout::toPrinter(coupon());
         }},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.clear();
        int ticks = 0;
        QTimer timer;
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start();
        QElapsedTimer waited;
        waited.start();
        EXPECT_FALSE(c.print());
        EXPECT_LT(waited.elapsed(), kShort.connect.count() + kShort.whole.count() + kSlackMs);
        EXPECT_EQ(dialogs.texts(), QStringList{kPrintFailedMessage});
        EXPECT_GT(ticks, 0);
    }
}

}  // namespace
}  // namespace zelvora::test
