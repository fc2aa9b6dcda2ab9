#pragma once

#include <QDate>
#include <QStringList>

#include "printing/Report.h"

namespace zelvora {

class PrintWork;

// The A4 report of the order search: the company header, the period of the search, the lines of
// the report's own work table (OrderSearch::writeReportLines: the list as it was shown) with
// their count and total.
class OrderReport {
  public:
    // header: the company lines the order window copied when it opened.
    static Report build(PrintWork& lines, const QStringList& header, const QDate& from,
                        const QDate& to);
    // Builds the report and shows it through the reports channel.
    static void show(PrintWork& lines, const QStringList& header, const QDate& from,
                     const QDate& to);
};

}  // namespace zelvora
