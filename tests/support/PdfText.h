#pragma once

#include <QString>
#include <QStringList>

namespace zelvora::test {

// The text of each page of a PDF file as poppler's pdftotext reads it, one entry a page, the lines
// of a page in their order; empty when the file cannot be read.
QStringList pdfPageTexts(const QString& file);

}  // namespace zelvora::test
