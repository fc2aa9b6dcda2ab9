/*
 * Feeds made-up reports through ReportLayout and checks the text placed on the pages, then follows
 * the result into ReportPreview, both as a PDF read back from disk and as a window. stays() builds
 * the reports held in memory, with 70 rows as a size that needs two pages, while CountingRows
 * plays a very long report and logs the reads asked of it, which shows how many rows a page costs.
 * Expected sums, dates and plates follow from the values these helpers generate, so a change there
 * changes the figures asserted below.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>

#include "printing/ReportLayout.h"
#include "printing/ReportPreview.h"
#include "support/PdfText.h"

namespace zelvora::test {
namespace {

// A fixed moment, so that the footer's wording can be compared literally.
const QDateTime kEmitted(QDate(2026, 3, 15), QTime(10, 30));

// A report of stays long enough for two pages.
Report stays(int count) {
    Report r;
    r.name = "estadias";
    r.title = "Movimento de estadias";
    r.header = {"EMPRESA MODELO", "Período: 01/03/2026 a 15/03/2026"};
    r.columns = {ReportColumn::date("Data", 2), ReportColumn::text("Placa", 2),
                 ReportColumn::count("Nr.", 1), ReportColumn::amount("Valor", 2)};
    // The day runs from 1 to 9 (1 + i % 9), which keeps the "0" in front of it valid. Plates are
    // unique, ABC1000 onwards, so a test can follow a single row; the first amount differs to
    // exercise the thousands dot and the padded decimals.
    for (int i = 0; i < count; ++i)
        r.rows << QStringList{"2026-03-0" + QString::number(1 + i % 9),
                              "ABC" + QString::number(1000 + i), "1", i == 0 ? "1234,5" : "10,00"};
    r.closing = {"Fim do relatório"};
    return r;
}

// Gives the wording of a page in the order it was laid out, leaving out the items marked as ruled.
QStringList texts(const QList<PageText>& page) {
    QStringList list;
    for (const PageText& item : page)
        if (!item.ruled) list << item.text;
    return list;
}

TEST(ReportLayoutTest, TwoPagesRepeatHeadingsAndEndWithTotalsAndFooters) {
    const Report report = stays(70);
    const PageDocument doc = ReportLayout::layout(report, kEmitted);
    ASSERT_EQ(doc.pages.size(), 2);
    EXPECT_TRUE(doc.a4);
    const QStringList first = texts(doc.pages[0]);
    const QStringList second = texts(doc.pages[1]);
    EXPECT_EQ(first.first(), "Movimento de estadias");
    EXPECT_TRUE(first.contains("EMPRESA MODELO"));
    // The company lines belong to the first page alone, while the column headings and the footer
    // checked next come back on both.
    EXPECT_FALSE(second.contains("EMPRESA MODELO"));
    for (const QStringList& page : {first, second}) {
        for (const char* heading : {"Data", "Placa", "Nr.", "Valor"})
            EXPECT_EQ(page.count(heading), 1) << heading;
        EXPECT_TRUE(page.contains(QString::fromUtf8("Emitido em 15/03/2026 às 10:30")));
    }
    EXPECT_TRUE(first.contains(QString::fromUtf8("Página 1 de 2")));
    EXPECT_TRUE(second.contains(QString::fromUtf8("Página 2 de 2")));
    // Rows in pt-BR forms, every row printed once.
    EXPECT_TRUE(first.contains("01/03/2026"));
    EXPECT_TRUE(first.contains("1.234,50"));
    EXPECT_EQ(first.count("ABC1000") + second.count("ABC1000"), 1);
    // The last of the 70 rows: 1000 + 69. Adding both pages' counts catches a row lost or repeated
    // at the page break.
    EXPECT_EQ(first.count("ABC1069") + second.count("ABC1069"), 1);
    // Totals: 69 × 10,00 + 1.234,50; count 70; the caption in the first column.
    EXPECT_TRUE(second.contains("1.924,50"));
    EXPECT_TRUE(second.contains("70"));
    EXPECT_TRUE(second.contains("Total"));
    EXPECT_TRUE(second.contains(QString::fromUtf8("Fim do relatório")));
    // Everything stays inside the page and above the footer.
    for (const auto& page : doc.pages)
        for (const PageText& item : page) {
            EXPECT_GE(item.y, ReportLayout::kMargin);
            EXPECT_LT(item.y, ReportLayout::kPageHeight - ReportLayout::kMargin);
        }
}

TEST(ReportLayoutTest, AmountsAlignRightInTheirColumn) {
    const PageDocument doc = ReportLayout::layout(stays(2), kEmitted);
    for (const PageText& item : doc.pages[0])
        if (item.text == "10,00") {
            EXPECT_TRUE(item.alignment & Qt::AlignRight);
            // Right alignment needs a box to align in, so the item must carry a width.
            EXPECT_GT(item.width, 0);
        }
}

// An amount gets its thousands dot and two decimals, and a date stored year first is turned
// around. What cannot be read as the column's kind is shown as stored, an empty amount stays empty
// instead of becoming 0,00, and a text keeps its outer spaces.
TEST(ReportLayoutTest, CellsAndTotalsInPtBrForms) {
    struct Case {
        ReportColumn column;
        QString stored;
        QString shown;
    };
    const QList<Case> cases = {
        {ReportColumn::amount("V"), "1.234,5", "1.234,50"},
        {ReportColumn::amount("V"), "0", "0,00"},
        {ReportColumn::amount("V"), "abc", "abc"},
        {ReportColumn::amount("V"), "", ""},
        {ReportColumn::count("N"), " 7", "7"},
        {ReportColumn::count("N"), "x", "x"},
        {ReportColumn::date("D"), "2026-12-31", "31/12/2026"},
        {ReportColumn::date("D"), "31/12/2026", "31/12/2026"},
        {ReportColumn::text("T"), "  abc ", "  abc "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReportLayout::cellText(c.column, c.stored), c.shown) << c.stored.toStdString();

    Report r;
    r.columns = {ReportColumn::text("Placa"), ReportColumn::amount("Valor"),
                 ReportColumn::count("Qt")};
    r.rows = {{"A", "10,00", "2"}, {"B", "abc", "x"}, {"C", ",50", "3"}};
    // Unreadable cells add nothing: 10,00 + 0 + 0,50 gives 10,50, and 2 + 0 + 3 gives 5. The first
    // column holds the caption in place of a sum.
    EXPECT_EQ(ReportLayout::totals(r), (QStringList{"Total", "10,50", "5"}));
}

// A text longer than its column (a cash history, a customer's name) stays inside the column on
// paper, cut at its edge, and never covers the amounts beside it; a header line longer than the
// page stays inside the margins.
TEST(ReportLayoutTest, ALongCellStaysInsideItsColumnAndALongHeaderOnThePage) {
    Report r;
    r.name = "caixa";
    r.title = "Movimento de caixa";
    r.header = {"EMPRESA " + QString("ESTACIONAMENTO E LAVA-RAPIDO DO CENTRO ").repeated(6)};
    r.columns = {ReportColumn::date("Data", 1.2), ReportColumn::text("Histórico", 3),
                 ReportColumn::amount("Débito", 1.5), ReportColumn::amount("Crédito", 1.5)};
    r.rows << QStringList{"2026-03-15",
                          "VENDA DE ACESSORIOS DIVERSOS PARA VEICULOS CLIENTE ESPECIAL "
                          "COM ENTREGA NO ENDERECO DO CLIENTE",
                          "1234,56", "0"};
    const PageDocument doc = ReportLayout::layout(r, kEmitted);
    QTemporaryDir dir;
    const QString file = dir.filePath("caixa.pdf");
    // The limits are checked on the words read back from the PDF, because the layout still carries
    // a long text in full and the cut shows once it is drawn.
    ASSERT_TRUE(ReportPreview::savePdf(doc, file));
    const QList<QList<PdfWord>> pages = pdfWordBoxes(file);
    ASSERT_EQ(pages.size(), 1);

    // The columns' boxes in points, from the headings as laid out.
    double debitLeft = 0;
    // Layout positions are twentieths of a point, so 720 becomes 36 points, the unit of the word
    // boxes compared below.
    for (const PageText& item : doc.pages[0])
        if (item.text == QString::fromUtf8("Débito")) debitLeft = item.x / 20.0;
    // Zero means that the heading was not found, and the comparisons below would then have no
    // column edge to use.
    ASSERT_GT(debitLeft, 0);
    const double right = (ReportLayout::kPageWidth - ReportLayout::kMargin) / 20.0;
    bool debitShown = false;
    // Words starting left of the debit column must also end before it. Those with yMin up to 100
    // are exempt, since the long header line runs over the full width and one of its words may
    // cross that edge.
    for (const PdfWord& word : pages[0]) {
        SCOPED_TRACE(word.text.toStdString());
        EXPECT_LE(word.xMax, right + 0.5);
        if (word.text == "1.234,56") {
            debitShown = true;
            EXPECT_GE(word.xMin, debitLeft);
        } else if (word.xMin < debitLeft && word.yMin > 100) {
            EXPECT_LE(word.xMax, debitLeft);
        }
    }
    // Without this, a PDF missing the amount would pass the loop unnoticed.
    EXPECT_TRUE(debitShown);
}

TEST(ReportLayoutTest, EmptyReportStillHasOnePageWithFooter) {
    Report r = stays(0);
    const PageDocument doc = ReportLayout::layout(r, kEmitted);
    ASSERT_EQ(doc.pages.size(), 1);
    EXPECT_TRUE(texts(doc.pages[0]).contains(QString::fromUtf8("Página 1 de 1")));
    // The totals line is printed even without rows, and its empty sum reads 0,00.
    EXPECT_TRUE(texts(doc.pages[0]).contains("0,00"));
}

TEST(ReportLayoutTest, PdfHasAPagePerLaidOutPage) {
    QTemporaryDir dir;
    const QString file = dir.filePath("estadias.pdf");
    const PageDocument doc = ReportLayout::layout(stays(70), kEmitted);
    ASSERT_TRUE(ReportPreview::savePdf(doc, file));
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The lookahead skips "/Type /Pages", the node that groups the pages and would otherwise be
    // counted as one more. Latin-1 maps each byte to one character, so binary parts of the file do
    // no harm to the search.
    const auto pages = QString::fromLatin1(bytes).count(QRegularExpression("/Type\\s*/Page(?!s)"));
    EXPECT_EQ(pages, 2);
}

// A long report's rows, made up from their position, counting what is read.
class CountingRows : public ReportRowSource {
  public:
    explicit CountingRows(qint64 count) : count_(count) {}
    qint64 count() const override { return count_; }
    QList<QStringList> rows(qint64 first, int count) const override {
        // The request is logged as asked, before it is cut to the rows that exist, so a read past
        // the end would show in the log.
        reads << qMakePair(first, count);
        QList<QStringList> out;
        for (qint64 i = first; i < std::min(count_, first + count); ++i)
            out << QStringList{"2026-03-01", "P" + QString::number(i), "1", "10,00"};
        return out;
    }
    // Fixed answers that do not match the rows: finding 99,00 in column 3 (Valor) proves that the
    // total came from here and was not added up from cells of 10,00.
    QString sum(int column) const override { return column == 3 ? "99,00" : "7"; }
    // Mutable because rows() is const and still has to log.
    mutable QList<QPair<qint64, int>> reads;

  private:
    qint64 count_;
};

// Laid out page by page, a report gives the pages of the whole layout, and a long one is counted
// in pages without reading a row; a page reads only its own rows.
TEST(ReportLayoutTest, PagesAreLaidOutOneAtATimeAsTheWholeLayoutPlacesThem) {
    // Covers an empty report, a single row, sizes around the two-page report used above, and a
    // longer one.
    for (int rows : {0, 1, 69, 70, 200}) {
        const Report report = stays(rows);
        const PageDocument whole = ReportLayout::layout(report, kEmitted);
        const ReportLayout::Pages pages(report, kEmitted);
        // Stops the test when the counts differ, as the loop indexes the whole layout's pages by
        // the other's count.
        ASSERT_EQ(pages.pageCount(), whole.pages.size()) << rows;
        for (int p = 0; p < pages.pageCount(); ++p)
            EXPECT_EQ(texts(pages.page(p)), texts(whole.pages[p])) << rows << " page " << p;
    }

    Report report = stays(0);
    auto source = std::make_shared<CountingRows>(1000000);
    // The report shares the source with the test, which keeps its own pointer to look at the log.
    report.source = source;
    const ReportLayout::Pages pages(report, kEmitted);
    EXPECT_TRUE(source->reads.isEmpty());
    const int count = pages.pageCount();
    // More than 15000 pages for a million rows means fewer than 67 rows a page on average.
    EXPECT_GT(count, 15000);
    const QStringList last = texts(pages.page(count - 1));
    // A single read after both pageCount() and page() shows that counting the pages read nothing.
    ASSERT_EQ(source->reads.size(), 1);
    // The read ends exactly at the last row, so the last page does not ask for rows beyond the
    // end.
    EXPECT_EQ(source->reads[0].first + source->reads[0].second, 1000000);
    EXPECT_TRUE(last.contains("P999999"));
    EXPECT_TRUE(last.contains("99,00"));  // the source's sums on the totals line
    EXPECT_TRUE(last.contains(QString::fromUtf8("Página %1 de %1").arg(count)));
    // Emptied so that entry 0 below belongs to the second page.
    source->reads.clear();
    const QStringList second = texts(pages.page(1));
    ASSERT_EQ(source->reads.size(), 1);
    EXPECT_LE(source->reads[0].second, 70);
    EXPECT_TRUE(second.contains("P" + QString::number(source->reads[0].first)));
}

// The preview shows one page at a time, reading only the rows of the pages shown; the PDF is
// written page by page and a cancelled one leaves no file.
TEST(ReportLayoutTest, PreviewShowsOnePageAtATimeAndWritesThePdfPageByPage) {
    Report report = stays(0);
    auto source = std::make_shared<CountingRows>(200000);
    report.source = source;
    ReportPreview preview(report, kEmitted);
    preview.show();
    for (const char* name :
         {"Imprimir", "SalvarPdf", "Fechar", "Primeira", "Anterior", "Proxima", "Ultima"})
        EXPECT_NE(preview.findChild<QPushButton*>(name), nullptr) << name;
    EXPECT_EQ(preview.currentPage(), 0);
    EXPECT_EQ(source->reads.size(), 1);
    preview.findChild<QPushButton*>("Ultima")->click();
    EXPECT_EQ(preview.currentPage(), preview.pageCount() - 1);
    preview.findChild<QPushButton*>("Anterior")->click();
    EXPECT_EQ(preview.currentPage(), preview.pageCount() - 2);
    // One read for each page shown so far: the first, the last and the one before it.
    EXPECT_EQ(source->reads.size(), 3);
    // The box counts from 1 and currentPage() from 0: with 10 pages, index 8 is shown as 9.
    EXPECT_EQ(preview.findChild<QSpinBox*>("Pagina")->value(), preview.pageCount() - 1);

    QTemporaryDir dir;
    const QString file = dir.filePath("longo.pdf");
    const ReportLayout::Pages pages(report, kEmitted);
    int asked = 0;
    // The callback lets pages 0 and 1 through and refuses page 2. As asked keeps the latest page
    // offered, a value of 2 afterwards shows that the writing stopped at the refusal.
    EXPECT_FALSE(ReportPreview::savePdf(pages.setup(), pages, file, [&](int page) {
        asked = page;
        return page < 2;
    }));
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(QFile::exists(file));

    preview.findChild<QPushButton*>("Fechar")->click();
    EXPECT_FALSE(preview.isVisible());
}

}  // namespace
}  // namespace zelvora::test
