#pragma once

#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace zelvora::test {

// The text of each page of a PDF file as poppler's pdftotext reads it, one entry a page, the lines
// of a page in their order; empty when the file cannot be read.
QStringList pdfPageTexts(const QString& file);
// The size of each page of a PDF file in points, as poppler's pdfinfo reads it; empty when the
// file cannot be read.
QList<QSizeF> pdfPageSizes(const QString& file);
// One word of a PDF page and its box in points, from the page's top-left corner.
struct PdfWord {
    QString text;
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;
};
// The words of each page of a PDF file, in the order the file draws them, as poppler's
// pdftotext -bbox reads them; empty when the file cannot be read.
QList<QList<PdfWord>> pdfWordBoxes(const QString& file);
// Checks that the pages of a printed cash coupon hold it whole: each of its entry lines
// ("<entry> N ", N from 1 to `entries`) once, one balance line, and the balance "SALDO EM CAIXA:
// <balance>" and the signature line on the last page.
void expectWholeCoupon(const QStringList& pages, const QString& entry, int entries,
                       const QString& balance);

}  // namespace zelvora::test
