/*
 * Runs poppler's command-line tools on a PDF and turns their printed output into page texts, page
 * sizes and word boxes, and checks a printed coupon's page texts for completeness. A tool that
 * fails yields empty output, from which the three readers return empty lists.
 */
#include "support/PdfText.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace zelvora::test {

namespace {

// What one of poppler's tools prints for a file; empty when it fails.
QString popplerOutput(const QString& tool, const QStringList& arguments) {
    QProcess reader;
    reader.start(tool, arguments);
    // A tool that cannot be started also fails this wait, so a missing program ends as empty text,
    // like one that runs past 60 seconds or exits with an error code.
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0) return {};
    return QString::fromUtf8(reader.readAllStandardOutput());
}

}  // namespace

QStringList pdfPageTexts(const QString& file) {
    const QString text = popplerOutput("pdftotext", {"-layout", "-enc", "UTF-8", file, "-"});
    if (text.isEmpty()) return {};
    QStringList pages = text.split('\f');
    // Every page ends with a form feed, the last one too.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

QList<QSizeF> pdfPageSizes(const QString& file) {
    // Given a page range, pdfinfo prints one size line a page: "Page    1 size: 595.28 x 841.89
    // pts" becomes QSizeF(595.28, 841.89).
    static const QRegularExpression size("^Page +\\d+ size: +([\\d.]+) x ([\\d.]+) pts",
                                         QRegularExpression::MultilineOption);
    QList<QSizeF> sizes;
    auto found = size.globalMatch(popplerOutput("pdfinfo", {"-f", "1", "-l", "1000000", file}));
    while (found.hasNext()) {
        const auto match = found.next();
        sizes << QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble());
    }
    return sizes;
}

QList<QList<PdfWord>> pdfWordBoxes(const QString& file) {
    // -raw keeps the words in the order they are drawn rather than guessing columns.
    QXmlStreamReader xml(popplerOutput("pdftotext", {"-bbox", "-raw", "-enc", "UTF-8", file, "-"}));
    QList<QList<PdfWord>> pages;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == u"page") {
            pages.append(QList<PdfWord>());
        } else if (xml.name() == u"word" && !pages.isEmpty()) {
            const QXmlStreamAttributes box = xml.attributes();
            PdfWord word;
            word.xMin = box.value("xMin").toDouble();
            word.yMin = box.value("yMin").toDouble();
            word.xMax = box.value("xMax").toDouble();
            word.yMax = box.value("yMax").toDouble();
            // Reading the text moves the reader on to the word's end tag, so the box attributes
            // are taken before it.
            word.text = xml.readElementText();
            pages.last().append(word);
        }
    }
    return pages;
}

void expectWholeCoupon(const QStringList& pages, const QString& entry, int entries,
                       const QString& balance) {
    ASSERT_FALSE(pages.isEmpty());
    const QString all = pages.join('\n');
    // The blank after the number keeps entry 1 from also matching 10 or 11, so a lost or repeated
    // entry shows as a count other than 1.
    for (int i = 1; i <= entries; ++i)
        ASSERT_EQ(all.count(QString("%1 %2 ").arg(entry).arg(i)), 1) << i;
    EXPECT_EQ(all.count("SALDO EM CAIXA"), 1);
    EXPECT_TRUE(pages.last().contains("SALDO EM CAIXA: " + balance));
    EXPECT_TRUE(pages.last().contains("Ass. funcionario"));
}

}  // namespace zelvora::test
