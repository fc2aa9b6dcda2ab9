#include "support/PdfText.h"

#include <QProcess>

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

}  // namespace zelvora::test
