#include <gtest/gtest.h>

#include <QDateTime>
#include <QPageLayout>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <vector>

#include "Coupon.h"
#include "cashbook/CashReport.h"
#include "checkout/DayMovementPrint.h"
#include "checkout/ExitReceipt.h"
#include "gate/EntryTicket.h"
#include "printing/PageFlow.h"
#include "printing/PagePainter.h"
#include "support/PdfText.h"

namespace zelvora::test {
namespace {

// A receipt printer's roll as its driver reports it: the page, in points, and the blank strip it
// cannot print on each side (no margin at the top and bottom: the roll runs on).
struct Roll {
    const char* name;
    QSizeF page;
    double margin;

    double left() const { return margin; }
    double right() const { return page.width() - margin; }
};

const Roll kRoll80{"80 mm roll", {227, 425}, 11.5};
const Roll kRoll58{"58 mm roll", {164, 425}, 13};

QPageLayout layoutOf(const Roll& roll) {
    return QPageLayout(QPageSize(roll.page, QPageSize::Point, {}, QPageSize::ExactMatch),
                       QPageLayout::Portrait, QMarginsF(roll.margin, 0, roll.margin, 0));
}

// Draws the document on the roll's printable area into `file`, as the printer driver gets it;
// gives the factor the document was drawn at.
double printOnRoll(const PageDocument& document, const Roll& roll, const QString& file) {
    QPdfWriter pdf(file);
    pdf.setPageLayout(layoutOf(roll));
    const double factor =
        PagePainter::fitFactor(document, PagePainter::DocumentPages(document), pdf);
    EXPECT_TRUE(PagePainter::paint(document, pdf));
    return factor;
}

// The words the document draws, in the order it draws them, one blank between them.
std::string drawnWords(const PageDocument& document) {
    static const QRegularExpression blanks("\\s+");
    QStringList words;
    for (const QList<PageText>& page : document.pages)
        for (const PageText& item : page)
            words += drawnText(item.text).split(blanks, Qt::SkipEmptyParts);
    return words.join(' ').toStdString();
}

// The words read back, one blank between them.
std::string textsOf(const QList<QList<PdfWord>>& pages) {
    QStringList words;
    for (const QList<PdfWord>& page : pages)
        for (const PdfWord& word : page) words << word.text;
    return words.join(' ').toStdString();
}

// Every word read back lies inside the roll's printable width; gives the right edge the widest
// one reaches.
double expectInsideTheRoll(const QList<QList<PdfWord>>& pages, const Roll& roll) {
    double widest = 0;
    for (const QList<PdfWord>& page : pages) {
        for (const PdfWord& word : page) {
            EXPECT_GE(word.xMin, roll.left() - 0.5) << word.text.toStdString();
            EXPECT_LE(word.xMax, roll.right()) << word.text.toStdString();
            widest = std::max(widest, word.xMax);
        }
    }
    return widest;
}

GatePrintContext company() {
    GatePrintContext c;
    c.companyName = "ESTACIONAMENTO E LAVA-RÁPIDO MODELO LTDA";
    c.address = "AV. DAS NAÇÕES UNIDAS, 12.345 - BROOKLIN";
    c.phoneLine = "Tel: (11) 3456-7890";
    c.cnpj = "12.345.678/0001-95";
    c.ticketNumber = "00042";
    c.fontSize = "9";
    c.channel = EntryTicket::kChannelSystemPrinter;
    c.openingHours = "Seg a Sáb das 07:00 às 22:00";
    c.note1 = "NAO NOS RESPONSABILIZAMOS POR OBJETOS";
    c.note2 = "DEIXADOS NO INTERIOR DO VEICULO";
    c.operatorName = "ANA";
    return c;
}

TicketRecord ticket(const QString& number, const QString& plate, const QString& type) {
    TicketRecord row;
    row.number = number;
    row.plate = plate;
    row.entryTime = "08:15";
    row.exitTime = "10:40";
    row.amount = "12,50";
    row.model = "GOL";
    row.type = type;
    row.date = "15/03/2026";
    row.colour = "Preto";
    return row;
}

PageDocument entryTicket() {
    return EntryTicket::pageEntry(company(), ticket("00042", "ABC1D23", "0"), "00042");
}

PageDocument exitReceipt() {
    ExitReceiptData data;
    data.exitTime = "10:40";
    data.due = Money::parseOrZero("12,50");
    data.paid = "20,00";
    data.change = "7,50";
    data.observation = "VOLTE SEMPRE";
    data.operatorName = "ANA";
    data.print = company();
    return ExitReceipt::page(data, {"15/03/2026", "GOL", "ABC1D23", "08:15"}, 9);
}

PageDocument dayMovement(bool byOperator) {
    const std::vector<TicketRecord> rows{ticket("00041", "ABC1D23", "N"),
                                         ticket("00042", "XYZ9K87", "C"),
                                         ticket("00043", "MNO1P23", "M")};
    return DayMovementPrint::document(
        {"ESTACIONAMENTO E LAVA-RÁPIDO MODELO LTDA", EntryTicket::kChannelSystemPrinter, byOperator,
         QDateTime(QDate(2026, 3, 15), QTime(18, 5))},
        rows);
}

// The program's own tickets, receipts and closes reach the roll whole: every word inside the
// printable width, in its order. One laid out wider than the roll (the close's column heads) is
// narrowed just enough for its widest fixed line to reach the printable edge; one whose only wide
// lines are free texts (the company's name) keeps its size.
TEST(PageFitTest, ARealPrintoutWiderThanTheRollIsNarrowedToItsPrintableWidth) {
    struct Case {
        const char* what;
        std::function<PageDocument()> document;
    };
    const Case documents[] = {
        {"entry ticket", entryTicket},
        {"exit receipt", exitReceipt},
        {"day-movement close", [] { return dayMovement(false); }},
        {"operator's day-movement close", [] { return dayMovement(true); }},
    };
    QTemporaryDir dir;
    for (const Roll& roll : {kRoll80, kRoll58}) {
        for (const Case& c : documents) {
            SCOPED_TRACE(QString("%1 on a %2").arg(c.what, roll.name).toStdString());
            const PageDocument document = c.document();
            const QString file = dir.filePath("printout.pdf");
            const double factor = printOnRoll(document, roll, file);
            EXPECT_LE(factor, 1);
            const QList<QList<PdfWord>> pages = pdfWordBoxes(file);
            ASSERT_FALSE(pages.isEmpty());
            EXPECT_EQ(textsOf(pages), drawnWords(document));
            const double widest = expectInsideTheRoll(pages, roll);
            if (factor < 1) EXPECT_GT(widest, roll.right() - 2);
        }
    }
}

// A document that fits the roll is drawn as it always was: the same place and size on the roll
// as on a page wide enough for anything.
TEST(PageFitTest, ADocumentThatFitsIsDrawnAsItIs) {
    PageWriter w;
    w.setFont("ARIAL", 9, true);
    w.printLine(" ");
    w.printLine("    NR: 00042");
    w.printLine("    PLACA: ABC1D23");
    w.printLine("    ENTRADA  08:15  ");
    // On the 58 mm roll the hyphens end inside the printable width, the blanks after them do not.
    w.printLine(EntryTicket::rule());
    const PageDocument document = w.document("Ticket");

    QTemporaryDir dir;
    for (const Roll& roll : {kRoll80, kRoll58}) {
        SCOPED_TRACE(roll.name);
        const Roll wide{"wide page", {595, 842}, roll.margin};
        const QString widePage = dir.filePath("wide.pdf");
        ASSERT_EQ(printOnRoll(document, wide, widePage), 1);
        const QList<QList<PdfWord>> expected = pdfWordBoxes(widePage);
        ASSERT_EQ(expected.size(), 1);
        const QString file = dir.filePath("roll.pdf");
        EXPECT_EQ(printOnRoll(document, roll, file), 1);
        const QList<QList<PdfWord>> pages = pdfWordBoxes(file);
        ASSERT_EQ(pages.size(), 1);
        ASSERT_EQ(textsOf(pages), textsOf(expected));
        for (qsizetype i = 0; i < pages[0].size(); ++i) {
            const PdfWord& word = pages[0][i];
            const PdfWord& before = expected[0][i];
            SCOPED_TRACE(word.text.toStdString());
            EXPECT_NEAR(word.xMin, before.xMin, 0.01);
            EXPECT_NEAR(word.xMax, before.xMax, 0.01);
            EXPECT_NEAR(word.yMin, before.yMin, 0.01);
            EXPECT_NEAR(word.yMax, before.yMax, 0.01);
        }
    }
}

// A report's pages drawn when asked for, counting how often they are.
class CountedPages : public PageSource {
  public:
    explicit CountedPages(QList<PageText> items) : items_(std::move(items)) {}
    int pageCount() const override { return 1; }
    QList<PageText> page(int) const override {
        ++reads;
        return items_;
    }
    mutable int reads = 0;

  private:
    QList<PageText> items_;
};

// An A4 report is laid out for its page: it is neither read to be measured nor narrowed, even
// with a line that passes its edge.
TEST(PageFitTest, AnA4ReportIsNeverMeasuredNorNarrowed) {
    PageDocument report;
    report.a4 = true;
    const QList<PageText> items{
        PageText{0, 0, "Relatorio", "Arial", 12},
        PageText{9000, 0, "TOTAL GERAL DO MOVIMENTO DO CAIXA", "Arial", 12}};
    QTemporaryDir dir;
    const QString file = dir.filePath("report.pdf");
    {
        QPdfWriter pdf(file);
        PagePainter::preparePage(report, pdf);
        const CountedPages measured(items);
        EXPECT_EQ(PagePainter::fitFactor(report, measured, pdf), 1);
        EXPECT_EQ(measured.reads, 0);
        ASSERT_TRUE(PagePainter::paint(report, CountedPages(items), pdf));
    }
    const QList<QList<PdfWord>> pages = pdfWordBoxes(file);
    ASSERT_EQ(pages.size(), 1);
    ASSERT_GE(pages[0].size(), 2);
    EXPECT_EQ(pages[0][0].text, "Relatorio");
    EXPECT_NEAR(pages[0][0].xMin, 0, 0.5);
    EXPECT_EQ(pages[0][1].text, "TOTAL");
    EXPECT_NEAR(pages[0][1].xMin, 450, 0.5);
}

// A long coupon with one heading wider than the roll is narrowed as a whole and still flows onto
// the roll's pages: more of its lines fit on a page, none passes the bottom, every one is there
// once and the total comes last.
TEST(PageFitTest, ALongNarrowedCouponStillBreaksIntoPages) {
    const PageDocument document = coupon(300, "ESTACIONAMENTO E LAVA-RÁPIDO MODELO LTDA");
    QTemporaryDir dir;
    for (const Roll& roll : {kRoll80, kRoll58}) {
        SCOPED_TRACE(roll.name);
        const QString file = dir.filePath("coupon.pdf");
        int height = 0;
        {
            QPdfWriter pdf(file);
            pdf.setPageLayout(layoutOf(roll));
            height = PagePainter::pageHeightOf(pdf);
        }
        const double factor = printOnRoll(document, roll, file);
        ASSERT_LT(factor, 1);
        const auto flowed = PageFlow::printed(document, int(height / factor));
        EXPECT_LT(flowed.size(), PageFlow::printed(document, height).size());
        const QList<QList<PdfWord>> pages = pdfWordBoxes(file);
        ASSERT_EQ(pages.size(), flowed.size());
        expectInsideTheRoll(pages, roll);
        // A word's box starts at the top of its line (the box itself, the font's whole height,
        // is taller than the line); the line, as narrowed, ends above the bottom of the page.
        const double line = lineHeightOf(10) / 20.0 * factor;
        for (const QList<PdfWord>& page : pages)
            for (const PdfWord& word : page)
                EXPECT_LE(word.yMin + line, roll.page.height() + 0.5) << word.text.toStdString();
        EXPECT_EQ(textsOf(pages), drawnWords(document));
        expectWholeCoupon(pdfPageTexts(file), "ENTRADA", 300, "3.000,00");
    }
}

// A company name of any length (the company record takes one) or a long history never shrinks a
// ticket, a receipt or the cash coupon: the document is narrowed only as much as its own layout
// needs, exactly as with a short name, and the long text goes on onto the next lines at the same
// size, every word inside the roll and in its order.
TEST(PageFitTest, ALongFreeTextGoesOnBelowInsteadOfShrinkingTheDocument) {
    const QString longName =
        QString("ESTACIONAMENTO E LAVA-RAPIDO DO CENTRO DA CIDADE ").repeated(4) + "LTDA";
    const auto withName = [](const QString& name, const std::function<PageDocument()>& make) {
        return [name, make] {
            PageDocument document = make();
            for (QList<PageText>& page : document.pages)
                for (PageText& item : page)
                    item.text.replace("ESTACIONAMENTO E LAVA-RÁPIDO MODELO LTDA", name);
            return document;
        };
    };
    const auto cashCoupon = [](const QString& history) {
        return [history] {
            CashReportLineRecord credit;
            credit.kind = "C";
            credit.history = history;
            credit.credit = Money::parseOrZero("1.234,56");
            PageWriter w;
            w.setFont("ARIAL", 10, true);
            w.printLines(
                CashReport::couponLines({credit}, QDateTime(QDate(2026, 3, 15), QTime(18, 5))),
                CashReport::couponLayout());
            return w.document("Movimento de caixa");
        };
    };
    struct Case {
        const char* what;
        std::function<PageDocument()> usual;
        std::function<PageDocument()> longText;
        QString lastWord;  // the word the long text ends with, on its last line
    };
    const Case cases[] = {
        {"entry ticket", entryTicket, withName(longName, entryTicket), "LTDA"},
        {"exit receipt", exitReceipt, withName(longName, exitReceipt), "LTDA"},
        {"day-movement close", [] { return dayMovement(false); },
         withName(longName, [] { return dayMovement(false); }), "LTDA"},
        {"cash coupon", cashCoupon("VENDA"),
         cashCoupon("VENDA DE ACESSORIOS DIVERSOS PARA VEICULOS CLIENTE ESPECIAL"), "1.234,56"},
    };
    QTemporaryDir dir;
    for (const Roll& roll : {kRoll80, kRoll58}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(QString("%1 on a %2").arg(c.what, roll.name).toStdString());
            const double usual = printOnRoll(c.usual(), roll, dir.filePath("usual.pdf"));
            const PageDocument document = c.longText();
            const QString file = dir.filePath("long.pdf");
            EXPECT_DOUBLE_EQ(printOnRoll(document, roll, file), usual);
            const QList<QList<PdfWord>> pages = pdfWordBoxes(file);
            ASSERT_FALSE(pages.isEmpty());
            EXPECT_EQ(textsOf(pages), drawnWords(document));
            expectInsideTheRoll(pages, roll);
            // The long text took more than one line, its last word ends one of them, and its
            // letters are as high as the usual document's.
            const QList<PdfWord>& words = pages.first();
            const auto last = std::find_if(words.begin(), words.end(),
                                           [&](const PdfWord& w) { return w.text == c.lastWord; });
            ASSERT_NE(last, words.end());
            const auto next = std::next(last);
            if (next != words.end()) EXPECT_GT(next->yMin, last->yMin + 1);
            const auto first = std::find_if(words.begin(), words.end(), [](const PdfWord& w) {
                return w.text == "ESTACIONAMENTO" || w.text == "VENDA";
            });
            ASSERT_NE(first, words.end());
            EXPECT_GT(last->yMin, first->yMin + 1);
            EXPECT_NEAR(last->yMax - last->yMin, first->yMax - first->yMin, 0.01);
        }
    }
}

}  // namespace
}  // namespace zelvora::test
