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

}  // namespace zelvora::test
