#include "support/PdfText.h"

#include <QProcess>
#include <QRegularExpression>

namespace zelvora::test {

QStringList pdfPageTexts(const QString& file) {
    QProcess reader;
    reader.start("pdftotext", {"-layout", "-enc", "UTF-8", file, "-"});
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0) return {};
    QStringList pages = QString::fromUtf8(reader.readAllStandardOutput()).split('\f');
    // Every page ends with a form feed, the last one too.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

QList<QSizeF> pdfPageSizes(const QString& file) {
    QProcess reader;
    reader.start("pdfinfo", {"-f", "1", "-l", "1000000", file});
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0) return {};
    static const QRegularExpression size("^Page +\\d+ size: +([\\d.]+) x ([\\d.]+) pts",
                                         QRegularExpression::MultilineOption);
    QList<QSizeF> sizes;
    auto found = size.globalMatch(QString::fromUtf8(reader.readAllStandardOutput()));
    while (found.hasNext()) {
        const auto match = found.next();
        sizes << QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble());
    }
    return sizes;
}

}  // namespace zelvora::test
