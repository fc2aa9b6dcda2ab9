#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>

namespace zelvora {

// One column of an A4 report.
struct ReportColumn {
    enum class Kind {
        Text,    // printed as stored
        Amount,  // "###,##0.00"; a stored text that is no amount prints as stored and adds nothing
        Count,   // a whole number, summed as an integer
        Date,    // dd/mm/yyyy (a stored ISO date is turned round; other texts print as stored)
    };

    QString caption;
    double width = 1;  // relative to the other columns
    Kind kind = Kind::Text;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool summed = false;  // the totals line adds this column up

    static ReportColumn text(const QString& caption, double width = 1) {
        return {caption, width, Kind::Text, Qt::AlignLeft, false};
    }
    static ReportColumn date(const QString& caption, double width = 1) {
        return {caption, width, Kind::Date, Qt::AlignLeft, false};
    }
    static ReportColumn amount(const QString& caption, double width = 1, bool summed = true) {
        return {caption, width, Kind::Amount, Qt::AlignRight, summed};
    }
    static ReportColumn count(const QString& caption, double width = 1, bool summed = true) {
        return {caption, width, Kind::Count, Qt::AlignRight, summed};
    }
};

// An A4 report as plain data: callers describe it, ReportLayout places it on pages.
struct Report {
    QString name;        // the report's name ("rela1"), also the document name
    QString title;       // first line of page 1
    QStringList header;  // lines under the title on page 1 (company, period, filters)
    QList<ReportColumn> columns;
    QList<QStringList> rows;          // stored texts, one per column
    QString totalsCaption = "Total";  // first cell of the totals line (when a column is summed)
    QStringList closing;              // lines after the totals
    bool landscape = false;
    QString printerName;  // printer the report prints on from the preview; empty: the default
};

}  // namespace zelvora
