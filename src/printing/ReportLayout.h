#pragma once

#include <QDateTime>

#include "printing/PagePrinter.h"
#include "printing/Report.h"

namespace zelvora {

// Places a report on A4 pages (margins 15 mm): the title and header lines on page 1, the column
// headings on every page, the rows, a totals line for the summed columns and the closing lines;
// every page ends with a footer giving the emission date and time and "Página n de m".
namespace ReportLayout {

inline constexpr int kPageWidth = 11906;  // A4, twips
inline constexpr int kPageHeight = 16838;
inline constexpr int kMargin = 850;  // 15 mm
inline constexpr const char* kFamily = "Arial";

PageDocument layout(const Report& report, const QDateTime& emitted);

// A cell as the report prints it (pt-BR amounts, counts, dates).
QString cellText(const ReportColumn& column, const QString& stored);
// The totals line's cells: the sums of the summed columns, the caption in the first free one.
QStringList totals(const Report& report);
// "Emitido em dd/mm/aaaa às hh:mm" and "Página n de m".
QString emittedLine(const QDateTime& emitted);
QString pageLine(int page, int pages);

}  // namespace ReportLayout

}  // namespace zelvora
