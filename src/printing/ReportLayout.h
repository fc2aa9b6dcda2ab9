#pragma once

#include <QDateTime>

#include "printing/PagePrinter.h"
#include "printing/Report.h"

namespace zelvora {

// Places a report on A4 pages (margins 15 mm): the title and header lines on page 1, the column
// headings on every page, the rows, a totals line for the summed columns and the closing lines;
// every page ends with a footer giving the emission date and time and "Página n de m". A cell's
// text stays inside its column and a line of the title, header or closing inside the margins: a
// longer one is cut where its box ends (PageText), so it never covers its neighbours nor leaves
// the page.
namespace ReportLayout {

inline constexpr int kPageWidth = 11906;  // A4, twips
inline constexpr int kPageHeight = 16838;
inline constexpr int kMargin = 850;  // 15 mm
inline constexpr const char* kFamily = "Arial";

// Every page of the report, drawn (a short report; tests).
PageDocument layout(const Report& report, const QDateTime& emitted);

// The report laid out page by page: the page breaks are computed when it is made, without
// drawing anything or reading the rows (every row is one line high), and a page is drawn, its
// rows read, only when it is asked for. Drawn pages are the ones layout() gives.
class Pages : public PageSource {
  public:
    Pages(Report report, const QDateTime& emitted);
    int pageCount() const override { return pages_; }
    QList<PageText> page(int index) const override;
    // The document's title, paper and printer, without pages.
    PageDocument setup() const;
    const Report& report() const { return report_; }

  private:
    Report report_;
    QDateTime emitted_;
    int pages_ = 0;
};

// A cell as the report prints it (pt-BR amounts, counts, dates).
QString cellText(const ReportColumn& column, const QString& stored);
// The totals line's cells: the sums of the summed columns, the caption in the first free one.
QStringList totals(const Report& report);
// "Emitido em dd/mm/aaaa às hh:mm" and "Página n de m".
QString emittedLine(const QDateTime& emitted);
QString pageLine(int page, int pages);

}  // namespace ReportLayout

}  // namespace zelvora
