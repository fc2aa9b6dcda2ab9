#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "printing/PagePainter.h"
#include "printing/PagePrinter.h"
#include "printing/PrintHandover.h"
#include "support/PdfText.h"

namespace zelvora::test {
namespace {

// Records what reaches the print system: the pages of each file handed over, read while the
// file is still there, and answers as a queue that takes or refuses jobs.
class RecordingHandover : public PrintHandover {
  public:
    bool submit(const PrintJob& job, const std::function<void()>&) override {
        jobs.append(job);
        pages.append(pdfPageTexts(job.file));
        return accepts;
    }
    bool accepts = true;
    QList<PrintJob> jobs;
    QList<QStringList> pages;
};

// A report of `count` A4 pages, "PAGINA n" on each.
PageDocument report(int count) {
    PageDocument doc;
    doc.a4 = true;
    doc.title = "Relatório";
    doc.pages.clear();
    for (int n = 1; n <= count; ++n)
        doc.pages.append({PageText{720, 720, QString("PAGINA %1").arg(n), "Arial", 10, false}});
    return doc;
}

const QPageLayout kA4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());

// The operator stops after `stopAt` pages are drawn (never when negative).
std::function<bool(int)> stopAfter(int stopAt) {
    return [stopAt](int page) { return stopAt < 0 || page < stopAt; };
}

// The printer receives a print only whole, once drawn to the end: a print stopped while its pages
// are drawn sends nothing, and a queue that refuses the job makes it a failure the operator is
// told of. Nothing of the drawing stays behind in the temporary folder.
TEST(PrintHandoverTest, APrinterGetsTheWholePrintOrNothingAndARefusalIsAFailure) {
    QTemporaryDir temp;
    const QByteArray oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    struct Case {
        const char* what;
        int stopAt;
        bool accepts;
        PagePrinter::Result result;
        int handedOver;
    };
    const Case cases[] = {
        {"printed to the end", -1, true, PagePrinter::Result::Printed, 1},
        {"stopped at the third page", 2, true, PagePrinter::Result::Failed, 0},
        {"stopped before the first", 0, true, PagePrinter::Result::Failed, 0},
        {"refused by the queue", -1, false, PagePrinter::Result::Failed, 1},
    };
    const PageDocument doc = report(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingHandover queue;
        queue.accepts = c.accepts;
        PrintHandover::install(&queue);
        const PagePrinter::Result result =
            PagePrinter::handOver(doc, PagePainter::DocumentPages(doc),
                                  {"rolo", {}, doc.title, kA4}, 300, stopAfter(c.stopAt));
        PrintHandover::install(nullptr);
        EXPECT_EQ(result, c.result);
        ASSERT_EQ(queue.jobs.size(), c.handedOver);
        if (c.handedOver) {
            EXPECT_EQ(queue.jobs[0].printer, "rolo");
            EXPECT_EQ(queue.jobs[0].title, "Relatório");
            ASSERT_EQ(queue.pages[0].size(), 5);
            for (int n = 0; n < 5; ++n)
                EXPECT_TRUE(queue.pages[0][n].contains(QString("PAGINA %1").arg(n + 1)));
        }
        EXPECT_TRUE(QDir(temp.path()).isEmpty(QDir::Files | QDir::Hidden));
    }
    qputenv("TMPDIR", oldTemp);
}

// The PDF file a printout goes to takes its place only whole: a print stopped midway leaves no
// file where there was none, and the earlier print where there was one; nothing else is left in
// its folder.
TEST(PrintHandoverTest, APrintToAFileIsWrittenWholeOrNotAtAll) {
    const PageDocument doc = report(4);
    for (const bool earlier : {false, true}) {
        SCOPED_TRACE(earlier ? "over an earlier print" : "a new file");
        QTemporaryDir dir;
        const QString target = dir.filePath("relatorio.pdf");
        if (earlier) {
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("anterior");
        }
        EXPECT_EQ(PagePrinter::printToFile(doc, PagePainter::DocumentPages(doc), kA4, 300, target,
                                           stopAfter(2)),
                  PagePrinter::Result::Failed);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  earlier ? QStringList{"relatorio.pdf"} : QStringList{});
        if (earlier) {
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), "anterior");
        }
        EXPECT_EQ(PagePrinter::printToFile(doc, PagePainter::DocumentPages(doc), kA4, 300, target,
                                           stopAfter(-1)),
                  PagePrinter::Result::Printed);
        EXPECT_EQ(pdfPageTexts(target).size(), 4);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{"relatorio.pdf"});
    }
}

}  // namespace
}  // namespace zelvora::test
