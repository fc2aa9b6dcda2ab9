#include "printing/ReportLayout.h"

#include <optional>

#include "core/Money.h"
#include "core/PtBr.h"

namespace zelvora::ReportLayout {

namespace {

constexpr double kTitlePoints = 14;
constexpr double kHeaderPoints = 10;
constexpr double kBodyPoints = 9;
constexpr double kFooterPoints = 8;

int lineHeight(double points) {
    return int(points * 20 * 1.35 + 0.5);
}

std::optional<qint64> wholeNumber(const QString& stored) {
    bool ok = false;
    const qint64 value = stored.trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return value;
}

// Places the report, one page after the other.
class Placer {
  public:
    Placer(const Report& report) : report_(report) {
        width_ = report.landscape ? kPageHeight : kPageWidth;
        height_ = report.landscape ? kPageWidth : kPageHeight;
        const int usable = width_ - 2 * kMargin;
        double sum = 0;
        for (const ReportColumn& c : report.columns) sum += c.width > 0 ? c.width : 1;
        int x = kMargin;
        for (int i = 0; i < report.columns.size(); ++i) {
            const double w = report.columns[i].width > 0 ? report.columns[i].width : 1;
            const int box =
                i + 1 == report.columns.size() ? kMargin + usable - x : int(usable * w / sum);
            xs_ << x;
            widths_ << box;
            x += box;
        }
        // The body ends above the footer: a rule and one footer line.
        bottom_ = height_ - kMargin - lineHeight(kFooterPoints) * 2;
    }

    PageDocument place(const QDateTime& emitted) {
        doc_.title = report_.name.isEmpty() ? report_.title : report_.name;
        doc_.a4 = true;
        doc_.landscape = report_.landscape;
        doc_.printerName = report_.printerName;
        newPage();
        if (!report_.title.isEmpty()) {
            text(kMargin, report_.title, kTitlePoints, true);
            y_ += lineHeight(kTitlePoints);
        }
        for (const QString& line : report_.header) {
            text(kMargin, line, kHeaderPoints, false);
            y_ += lineHeight(kHeaderPoints);
        }
        y_ += lineHeight(kBodyPoints) / 2;
        headings();
        for (const QStringList& row : report_.rows) {
            room(lineHeight(kBodyPoints));
            cells(row, false, true);
        }
        if (hasSums()) {
            room(lineHeight(kBodyPoints) + 60);
            page().append(PageText::rule(kMargin, y_ + 20, width_ - 2 * kMargin));
            y_ += 60;
            cells(totals(report_), true, false);
        }
        if (!report_.closing.isEmpty()) y_ += lineHeight(kBodyPoints) / 2;
        for (const QString& line : report_.closing) {
            room(lineHeight(kBodyPoints), false);
            text(kMargin, line, kBodyPoints, false);
            y_ += lineHeight(kBodyPoints);
        }
        footers(emitted);
        return doc_;
    }

  private:
    QList<PageText>& page() { return doc_.pages.last(); }

    void newPage() {
        doc_.pages.append(QList<PageText>());
        y_ = kMargin;
    }

    PageText& text(int x, const QString& value, double points, bool bold, int width = 0,
                   Qt::Alignment alignment = Qt::AlignLeft) {
        PageText item;
        item.x = x;
        item.y = y_;
        item.text = value;
        item.family = kFamily;
        item.points = points;
        item.bold = bold;
        item.width = width;
        item.alignment = alignment;
        page().append(item);
        return page().last();
    }

    // Starts a new page (with the headings when asked) unless the next height fits.
    void room(int height, bool withHeadings = true) {
        if (y_ + height <= bottom_) return;
        newPage();
        if (withHeadings) headings();
    }

    void headings() {
        if (report_.columns.isEmpty()) return;
        for (int i = 0; i < report_.columns.size(); ++i)
            text(xs_[i], report_.columns[i].caption, kBodyPoints, true, widths_[i] - 60,
                 report_.columns[i].alignment);
        y_ += lineHeight(kBodyPoints);
        page().append(PageText::rule(kMargin, y_, width_ - 2 * kMargin));
        y_ += 40;
    }

    void cells(const QStringList& row, bool bold, bool stored) {
        for (int i = 0; i < report_.columns.size(); ++i) {
            const QString value = i < row.size() ? row[i] : QString();
            const QString shown = stored ? cellText(report_.columns[i], value) : value;
            if (!shown.isEmpty())
                text(xs_[i], shown, kBodyPoints, bold, widths_[i] - 60,
                     report_.columns[i].alignment);
        }
        y_ += lineHeight(kBodyPoints);
    }

    bool hasSums() const {
        for (const ReportColumn& c : report_.columns)
            if (c.summed) return true;
        return false;
    }

    void footers(const QDateTime& emitted) {
        const int pages = int(doc_.pages.size());
        const int y = height_ - kMargin - lineHeight(kFooterPoints);
        for (int p = 0; p < pages; ++p) {
            QList<PageText>& items = doc_.pages[p];
            items.append(PageText::rule(kMargin, y - 40, width_ - 2 * kMargin));
            PageText left;
            left.x = kMargin;
            left.y = y;
            left.text = emittedLine(emitted);
            left.family = kFamily;
            left.points = kFooterPoints;
            items.append(left);
            PageText right = left;
            right.text = pageLine(p + 1, pages);
            right.width = width_ - 2 * kMargin;
            right.alignment = Qt::AlignRight;
            items.append(right);
        }
    }

    const Report& report_;
    PageDocument doc_;
    QList<int> xs_;
    QList<int> widths_;
    int width_ = kPageWidth;
    int height_ = kPageHeight;
    int bottom_ = 0;
    int y_ = 0;
};

}  // namespace

QString cellText(const ReportColumn& column, const QString& stored) {
    switch (column.kind) {
        case ReportColumn::Kind::Amount:
            return shownAmount(stored, AmountPattern::Total);
        case ReportColumn::Kind::Count: {
            const auto count = wholeNumber(stored);
            return count ? QString::number(*count) : stored;
        }
        case ReportColumn::Kind::Date: {
            const QDate iso = ptbr::fromIso(stored.trimmed());
            return iso.isValid() ? ptbr::formatDate(iso) : stored;
        }
        case ReportColumn::Kind::Text:
            break;
    }
    return stored;
}

QStringList totals(const Report& report) {
    QStringList cells;
    bool captionPlaced = false;
    for (int i = 0; i < report.columns.size(); ++i) {
        const ReportColumn& column = report.columns[i];
        if (!column.summed) {
            cells << (captionPlaced ? QString() : report.totalsCaption);
            captionPlaced = true;
            continue;
        }
        if (column.kind == ReportColumn::Kind::Amount) {
            Money sum;
            for (const QStringList& row : report.rows)
                if (i < row.size())
                    if (const auto amount = Money::parse(row[i])) sum += *amount;
            cells << sum.format();
        } else {
            qint64 sum = 0;
            for (const QStringList& row : report.rows)
                if (i < row.size())
                    if (const auto count = wholeNumber(row[i])) sum += *count;
            cells << QString::number(sum);
        }
    }
    return cells;
}

QString emittedLine(const QDateTime& emitted) {
    return QString::fromUtf8("Emitido em %1 às %2")
        .arg(ptbr::formatDate(emitted.date()), ptbr::formatTime(emitted.time()));
}

QString pageLine(int page, int pages) {
    return QString::fromUtf8("Página %1 de %2").arg(page).arg(pages);
}

PageDocument layout(const Report& report, const QDateTime& emitted) {
    return Placer(report).place(emitted);
}

}  // namespace zelvora::ReportLayout
