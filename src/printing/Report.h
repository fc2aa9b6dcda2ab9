#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>
#include <memory>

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

// The rows of a long report, kept where they were written (a work table) and read a page at a
// time while the report is shown or printed, so that a report of a million rows never holds them
// all in memory.
class ReportRowSource {
  public:
    virtual ~ReportRowSource() = default;
    virtual qint64 count() const = 0;
    // Up to `count` rows from position `first` (0 is the first), in the report's order, stored
    // texts one per column. Throws (DbError) when they cannot be read.
    virtual QList<QStringList> rows(qint64 first, int count) const = 0;
    // The totals line's cell of a summed column: the sum of that column over every row.
    virtual QString sum(int column) const = 0;
};

// An A4 report as plain data: callers describe it, ReportLayout places it on pages.
struct Report {
    QString name;        // the report's name ("rela1"), also the document name
    QString title;       // first line of page 1
    QStringList header;  // lines under the title on page 1 (company, period, filters)
    QList<ReportColumn> columns;
    QList<QStringList> rows;  // stored texts, one per column
    // When set, the rows are read from it page by page instead of `rows`.
    std::shared_ptr<const ReportRowSource> source;
    QString totalsCaption = "Total";  // first cell of the totals line (when a column is summed)
    QStringList closing;              // lines after the totals
    bool landscape = false;
    QString printerName;  // printer the report prints on from the preview; empty: the default

    qint64 rowCount() const { return source ? source->count() : rows.size(); }
    // Up to `count` rows from position `first`, from the source or from `rows`.
    QList<QStringList> rowsAt(qint64 first, int count) const {
        if (source) return source->rows(first, count);
        return rows.mid(first, count);
    }
};

}  // namespace zelvora
