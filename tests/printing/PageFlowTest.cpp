#include <gtest/gtest.h>

#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>
#include <functional>

#include "Coupon.h"
#include "core/Settings.h"
#include "printing/PageFlow.h"
#include "printing/PagePainter.h"
#include "printing/PrinterPaper.h"
#include "printing/RawPort.h"
#include "support/PdfText.h"
#include "support/ZelvoraTest.h"

namespace zelvora::test {
namespace {

QStringList textsOf(const QList<PageText>& page) {
    QStringList texts;
    for (const PageText& item : page) texts << item.text;
    return texts;
}

bool drawsText(const PageText& item) {
    return !drawnText(item.text).trimmed().isEmpty();
}

// A page of two lines: whatever starts the third line (a whole line, a piece printed on it, or a
// tab that passes to it), the line goes whole to the top of a new page.
TEST(PageFlowTest, ALineBelowThePageHeightStartsANewPage) {
    struct Case {
        const char* name;
        std::function<void(PageWriter&)> afterFirstLine;
        QStringList secondPage;
        int lastColumn;
    };
    const Case cases[] = {
        {"whole line",
         [](PageWriter& w) {
             w.printLine("B");
             w.printLine("C");
         },
         {"C"},
         1},
        {"piece of a line",
         [](PageWriter& w) {
             w.printLine("B");
             w.print("C");
             w.tab(5);
             w.printLine("D");
         },
         {"C", "D"},
         5},
        {"tab past its column",
         [](PageWriter& w) {
             w.print("B123456789");
             w.tab(5);
             w.printLine("D");
         },
         {"D"},
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageWriter w;
        w.setFont("Arial", 10);
        w.printLine("A");
        c.afterFirstLine(w);
        const auto pages = PageFlow::printed(w.document(), 2 * w.lineHeight() + w.lineHeight() / 2);
        ASSERT_EQ(pages.size(), 2);
        for (const PageText& item : pages[1]) EXPECT_EQ(item.y, 0);
        EXPECT_EQ(textsOf(pages[1]), c.secondPage);
        EXPECT_EQ(pages[1].last().x, (c.lastColumn - 1) * w.columnWidth());
    }
}

// However long the document, every line is printed once, in its order, within a page; the
// total, the signature and the paper cut come last, and no page is left blank by the lines that
// draw nothing.
// A free text wider than the printable width goes on onto the lines below whole, broken between
// words (a word longer than a line where the line ends), each next line from where its text
// starts after its blanks; what lies below moves down by those lines. A fixed text, or a free
// one that fits, stays as written.
TEST(PageFlowTest, AFreeTextPastThePrintableWidthGoesOnBelow) {
    // Every character 100 twips wide; the printable width holds 10.
    const PageFlow::Measure width = [](const PageText&, const QString& text) {
        return 100.0 * text.size();
    };
    const int line = lineHeightOf(10);
    const auto item = [&](int row, const QString& text, bool free, int x = 0) {
        PageText t{x, row * line, text, "ARIAL", 10, true};
        t.free = free;
        return t;
    };
    struct Case {
        const char* what;
        PageText written;
        QStringList lines;  // the lines it takes, the first at its x, the next at `indent`
        int indent;
    };
    const Case cases[] = {
        {"a free text that fits", item(0, "  AB CD", true), {"  AB CD"}, 0},
        {"a fixed text", item(0, "ABCDEFGH IJKLMNOP", false), {"ABCDEFGH IJKLMNOP"}, 0},
        {"words", item(0, "  ABC DEF GHI JK", true), {"  ABC DEF ", "GHI JK"}, 200},
        {"a word longer than a line",
         item(0, "ABCDEFGHIJKLMN O", true),
         {"ABCDEFGHIJ", "KLMN O"},
         0},
        {"an amount at its end",
         item(0, "VENDA DIVERSA  x  12,50", true),
         {"VENDA ", "DIVERSA  x  ", "12,50"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QList<PageText> out = PageFlow::wrapped(
            {c.written, item(1, "NEXT", false), item(1, "COL", false, 600)}, 1000, width);
        ASSERT_EQ(out.size(), c.lines.size() + 2);
        for (qsizetype k = 0; k < c.lines.size(); ++k) {
            EXPECT_EQ(out[k].text, c.lines[k]);
            EXPECT_EQ(out[k].y, int(k) * line);
            EXPECT_EQ(out[k].x, k == 0 ? 0 : c.indent);
            EXPECT_EQ(out[k].points, 10);
        }
        const int moved = int(c.lines.size() - 1) * line;
        EXPECT_EQ(out[c.lines.size()].text, "NEXT");
        EXPECT_EQ(out[c.lines.size()].y, line + moved);
        EXPECT_EQ(out[c.lines.size() + 1].y, line + moved);
    }
}

TEST(PageFlowTest, ALongDocumentReachesThePagesWholeWithItsEndLast) {
    for (const int entries : {5, 59, 300, 1703}) {
        for (const int height : {kPrintablePageHeight, 4000}) {
            SCOPED_TRACE(QString("%1 entries, page %2").arg(entries).arg(height).toStdString());
            const PageDocument doc = coupon(entries);
            const auto pages = PageFlow::printed(doc, height);
            QStringList printed;
            for (const auto& page : pages) {
                printed += textsOf(page);
                ASSERT_TRUE(std::any_of(page.begin(), page.end(), drawsText));
                for (const PageText& item : page) {
                    if (drawsText(item)) {
                        EXPECT_LE(item.y + lineHeightOf(item.points), height);
                    }
                }
            }
            EXPECT_EQ(printed, textsOf(doc.pages[0]));
            const int perPage = height / lineHeightOf(10);
            EXPECT_GE(pages.size(), (entries + 5) / perPage);
            // In the order written (checked above), so the total follows every entry; the last
            // page ends with the signature and the cut.
            const QList<PageText>& last = pages.last();
            const auto drawn = std::find_if(last.rbegin(), last.rend(), drawsText);
            ASSERT_NE(drawn, last.rend());
            EXPECT_EQ(drawn->text, "          Ass. funcionario ");
            EXPECT_EQ(last.last().text, QString::fromLatin1(escp::kPaperCut));
        }
    }
}

TEST(PageFlowTest, PagesTheDocumentStartedAndReportsStayAsWritten) {
    PageWriter w;
    w.setFont("Arial", 10);
    w.printLine("A");
    w.newPage();
    w.printLine("B");
    const auto pages = PageFlow::printed(w.document(), kPrintablePageHeight);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(textsOf(pages[0]), QStringList{"A"});
    EXPECT_EQ(textsOf(pages[1]), QStringList{"B"});

    // An A4 report is laid out for its page: it is not moved, whatever the height.
    PageDocument report;
    report.a4 = true;
    report.pages = {{PageText{0, 0, "Título"}, PageText{0, 16000, "Página 1 de 1"}}};
    const auto reportPages = PageFlow::printed(report, 4000);
    ASSERT_EQ(reportPages.size(), 1);
    EXPECT_EQ(reportPages[0][1].y, 16000);
}

// On a device, a page of the printer that is full goes on on the next one: a receipt printer's
// short page as well as A4.
TEST(PageFlowTest, ThePrinterStartsANewPageWhenItsPageIsFull) {
    QTemporaryDir dir;
    const PageDocument doc = coupon(300);
    for (const QPageSize& size :
         {QPageSize(QPageSize::A4), QPageSize(QSizeF(80, 150), QPageSize::Millimeter)}) {
        SCOPED_TRACE(size.name().toStdString());
        const QString file = dir.filePath(size.key() + ".pdf");
        int expected = 0;
        {
            QPdfWriter pdf(file);
            pdf.setPageSize(size);
            expected = int(PageFlow::printed(doc, PagePainter::pageHeightOf(pdf)).size());
            ASSERT_TRUE(PagePainter::paint(doc, pdf));
        }
        const QStringList pages = pdfPageTexts(file);
        ASSERT_GT(expected, 1);
        ASSERT_EQ(pages.size(), expected);
        expectWholeCoupon(pages, "ENTRADA", 300, "3.000,00");
    }
}

// Every document but an A4 report is laid on the page the printer it goes to uses: a receipt
// printer's roll, the paper picked for the printer in the print dialog, or the printer's own
// default page; A4 when the printer reports none.
TEST(PrinterPaperTest, ADocumentIsLaidOnThePageThePrinterUses) {
    const QPageSize a4(QPageSize::A4);
    const QPageSize letter(QPageSize::Letter);
    const QPageSize roll(QSizeF(80, 150), QPageSize::Millimeter);
    const QPageSize longRoll(QSizeF(80, 297), QPageSize::Millimeter);
    struct Case {
        const char* what;
        bool report;
        QPageSize picked;
        PrinterPaper printer;
        QPageSize page;
    };
    const Case cases[] = {
        {"a coupon on a receipt printer: its roll", false, {}, {roll, {roll}}, roll},
        {"an A4 report on a receipt printer: A4", true, longRoll, {roll, {roll}}, a4},
        {"an office printer: its own default page", false, {}, {letter, {a4, letter}}, letter},
        {"the paper picked in the dialog", false, longRoll, {roll, {roll, longRoll}}, longRoll},
        {"a paper the printer does not offer: its own page", false, letter, {roll, {roll}}, roll},
        {"a printer with no list of pages: the paper picked", false, letter, {a4, {}}, letter},
        {"a printer that takes any size: the paper picked",
         false,
         longRoll,
         {roll, {roll}, true},
         longRoll},
        {"a printer that reports no page: A4", false, {}, {}, a4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PageDocument document;
        document.a4 = c.report;
        document.paper = c.picked;
        const QPageSize page = c.printer.pageFor(document);
        EXPECT_TRUE(page.isEquivalentTo(c.page)) << page.name().toStdString();
    }
}

class PageOfThePrinterTest : public ZelvoraTest {};

// A long coupon sent to a receipt printer reaches it on the printer's own roll, page after page of
// it, every line once and the total last; the PDF target of zelvora.ini writes A4.
TEST_F(PageOfThePrinterTest, AReceiptPrinterGetsItsRollAndThePdfTargetA4) {
    QTemporaryDir dir;
    const PageDocument doc = coupon(300);
    const QPageSize roll(QSizeF(227, 425), QPageSize::Point);
    const QString rollFile = dir.filePath("rolo.pdf");
    int expected = 0;
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(rollFile);
        PagePainter::preparePage(doc, printer, PrinterPaper{roll, {roll}}.pageFor(doc));
        expected = int(PageFlow::printed(doc, PagePainter::pageHeightOf(printer)).size());
        ASSERT_TRUE(PagePainter::paint(doc, printer));
    }
    const QList<QSizeF> sizes = pdfPageSizes(rollFile);
    ASSERT_GT(expected, 5);
    ASSERT_EQ(sizes.size(), expected);
    for (const QSizeF& size : sizes) {
        EXPECT_NEAR(size.width(), 227, 1);
        EXPECT_NEAR(size.height(), 425, 1);
    }
    expectWholeCoupon(pdfPageTexts(rollFile), "ENTRADA", 300, "3.000,00");

    const QString a4File = dir.filePath("a4.pdf");
    Settings::setValue(Settings::kPageTarget, "pdf:" + a4File);
    PageDocument picked = doc;
    picked.paper = roll;
    ASSERT_EQ(PagePrinter::printOnSystem(picked), PagePrinter::Result::Printed);
    const QList<QSizeF> a4Sizes = pdfPageSizes(a4File);
    ASSERT_GT(a4Sizes.size(), 1);
    for (const QSizeF& size : a4Sizes) {
        EXPECT_NEAR(size.width(), 595, 1);
        EXPECT_NEAR(size.height(), 842, 1);
    }
}

}  // namespace
}  // namespace zelvora::test
