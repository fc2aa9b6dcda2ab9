/*
 * Breaks a report into pages and places its texts and rules on them. A Placer walks the report
 * from the top, moving y_ down and opening pages as they fill, and the same walk serves to count
 * pages, to draw one or to draw them all. Page breaks must therefore fall in the same places
 * whether or not a page is drawn. layout() draws everything at once, while Pages counts first and
 * then draws one page per request, reading the data rows of that page alone.
 */
#include "printing/ReportLayout.h"

#include <algorithm>
#include <optional>

#include "core/Money.h"
#include "core/PtBr.h"

namespace zelvora::ReportLayout {

namespace {

constexpr double kTitlePoints = 14;
constexpr double kHeaderPoints = 10;
constexpr double kBodyPoints = 9;
constexpr double kFooterPoints = 8;

// Line height in twentieths of a point, with 35% added for spacing and rounded to the nearest
// unit: 9 points give 243, 14 points give 378.
int lineHeight(double points) {
    return int(points * 20 * 1.35 + 0.5);
}

// Gives nothing for a text that is not a whole number or does not fit 64 bits: " 12 " gives 12,
// while "12,5" and an empty text give nothing.
std::optional<qint64> wholeNumber(const QString& stored) {
    bool ok = false;
    const qint64 value = stored.trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return value;
}

// Places the report, one page after the other. It walks every page to know where each one
// starts, but draws only the page it is asked for (or every page).
class Placer {
  public:
    static constexpr int kEveryPage = -1;
    // Matches no page index, nor the -1 that page_ starts from, so a walk with this target draws
    // nothing.
    static constexpr int kNoPage = -2;

    Placer(const Report& report, int target, const QDateTime& emitted)
        : report_(report), target_(target), emitted_(emitted) {
        width_ = report.landscape ? kPageHeight : kPageWidth;
        height_ = report.landscape ? kPageWidth : kPageHeight;
        const int usable = this->usable();
        double sum = 0;
        // A width of zero or less counts as 1, here and in the loop below; the two must agree or
        // the shares would not add up to the usable width.
        for (const ReportColumn& c : report.columns) sum += c.width > 0 ? c.width : 1;
        int x = kMargin;
        for (int i = 0; i < report.columns.size(); ++i) {
            const double w = report.columns[i].width > 0 ? report.columns[i].width : 1;
            // The last column takes what rounding down left over: three equal columns over 1000
            // units get 333, 333 and 334.
            const int box =
                i + 1 == report.columns.size() ? kMargin + usable - x : int(usable * w / sum);
            xs_ << x;
            widths_ << box;
            x += box;
        }
        // The body ends above the footer: a rule and one footer line.
        bottom_ = height_ - kMargin - lineHeight(kFooterPoints) * 2;
        doc_.title = report_.name.isEmpty() ? report_.title : report_.name;
        doc_.a4 = true;
        doc_.landscape = report_.landscape;
        doc_.printerName = report_.printerName;
    }

    PageDocument setup() const { return doc_; }

    // Walks the report; gives the number of pages. `pages` (when known) is the total that the
    // footers print.
    int place(int pages = 0) {
        newPage();
        if (!report_.title.isEmpty()) {
            text(kMargin, report_.title, kTitlePoints, true, usable());
            y_ += lineHeight(kTitlePoints);
        }
        for (const QString& line : report_.header) {
            text(kMargin, line, kHeaderPoints, false, usable());
            y_ += lineHeight(kHeaderPoints);
        }
        y_ += lineHeight(kBodyPoints) / 2;
        headings();
        placeRows();
        if (hasSums()) {
            // Asks for the rule's 60 units and the totals line together, so a page break cannot
            // separate them.
            room(lineHeight(kBodyPoints) + 60);
            rule(kMargin, y_ + 20, width_ - 2 * kMargin);
            y_ += 60;
            // The totals may mean going through every row, so they are made only for a page that
            // is drawn. The other branch must move y_ by exactly what cells() does.
            if (drawing())
                cells(totals(report_), true, false);
            else
                y_ += lineHeight(kBodyPoints);
        }
        if (!report_.closing.isEmpty()) y_ += lineHeight(kBodyPoints) / 2;
        for (const QString& line : report_.closing) {
            // Closing lines that run over to a new page are not table rows, so no column headings
            // are repeated there.
            room(lineHeight(kBodyPoints), false);
            text(kMargin, line, kBodyPoints, false, usable());
            y_ += lineHeight(kBodyPoints);
        }
        // Footers come last because the total is known only once the walk is over. A single page
        // prints the total it was given, or this walk's own count when none was.
        const int count = page_ + 1;
        if (target_ == kEveryPage)
            for (int p = 0; p < count; ++p) footer(doc_.pages[p], p, count);
        else if (target_ >= 0 && target_ < count)
            footer(items_, target_, pages > 0 ? pages : count);
        return count;
    }

    PageDocument document() { return doc_; }
    QList<PageText> items() { return items_; }

  private:
    // The width between the margins: a title, header or closing line is cut there, so it stays on
    // the page.
    int usable() const { return width_ - 2 * kMargin; }

    bool drawing() const { return target_ == kEveryPage || target_ == page_; }

    // A walk over every page collects into the document; a walk for one page collects into items_
    // and leaves the document's pages empty.
    QList<PageText>& page() { return target_ == kEveryPage ? doc_.pages.last() : items_; }

    void newPage() {
        ++page_;
        if (target_ == kEveryPage) doc_.pages.append(QList<PageText>());
        y_ = kMargin;
    }

    // Does not move y_: the caller advances it, drawn or not.
    void text(int x, const QString& value, double points, bool bold, int width = 0,
              Qt::Alignment alignment = Qt::AlignLeft) {
        if (!drawing()) return;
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
    }

    void rule(int x, int y, int width) {
        if (drawing()) page().append(PageText::rule(x, y, width));
    }

    // Starts a new page (with the headings when asked) unless the next height fits.
    void room(int height, bool withHeadings = true) {
        // A block that ends exactly on bottom_ still fits.
        if (y_ + height <= bottom_) return;
        newPage();
        if (withHeadings) headings();
    }

    void headings() {
        if (report_.columns.isEmpty()) return;
        // Captions and cells are cut 60 units short of their column, which keeps neighbouring
        // texts apart.
        for (int i = 0; i < report_.columns.size(); ++i)
            text(xs_[i], report_.columns[i].caption, kBodyPoints, true, widths_[i] - 60,
                 report_.columns[i].alignment);
        y_ += lineHeight(kBodyPoints);
        rule(kMargin, y_, width_ - 2 * kMargin);
        y_ += 40;
    }

    // The rows, one line each: as many as fit on the page go on it (at least one after the
    // headings of a new page), read from the report only for a page that is drawn.
    void placeRows() {
        const qint64 count = report_.rowCount();
        const int line = lineHeight(kBodyPoints);
        qint64 next = 0;
        while (next < count) {
            // With 1000 units left and lines of 243, four rows fit.
            qint64 fit = y_ <= bottom_ ? (bottom_ - y_) / line : 0;
            if (fit <= 0) {
                newPage();
                headings();
                // At least one row is taken even if the headings left no space, otherwise the loop
                // would open pages without end.
                fit = std::max<qint64>(1, y_ <= bottom_ ? (bottom_ - y_) / line : 0);
            }
            const qint64 take = std::min(fit, count - next);
            if (drawing()) {
                const QList<QStringList> rows = report_.rowsAt(next, int(take));
                // value() gives an empty row if fewer rows came back than asked for, and cells()
                // still moves down one line for it, so the later positions hold.
                for (qint64 i = 0; i < take; ++i) cells(rows.value(i), false, true);
            } else {
                // Must equal the sum of the steps cells() would make for these rows, or the
                // counted pages would differ from the drawn ones.
                y_ += int(take) * line;
            }
            next += take;
        }
    }

    // `stored` tells raw row texts, which cellText() formats, from totals that are already
    // formatted. A row shorter than the columns leaves the remaining cells blank.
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

    void footer(QList<PageText>& items, int page, int pages) const {
        // The footer's rule lands 176 units below bottom_, clear of the last body line; changing
        // the footer's height means changing bottom_ too.
        const int y = height_ - kMargin - lineHeight(kFooterPoints);
        items.append(PageText::rule(kMargin, y - 40, width_ - 2 * kMargin));
        PageText left;
        left.x = kMargin;
        left.y = y;
        left.text = emittedLine(emitted_);
        left.family = kFamily;
        left.points = kFooterPoints;
        items.append(left);
        PageText right = left;
        right.text = pageLine(page + 1, pages);
        right.width = width_ - 2 * kMargin;
        right.alignment = Qt::AlignRight;
        items.append(right);
    }

    // Held by reference: the report must outlive the placer.
    const Report& report_;
    const int target_;
    const QDateTime emitted_;
    // Index of the page being filled; place() opens page 0 before it writes anything.
    int page_ = -1;
    PageDocument doc_;
    QList<PageText> items_;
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
            // A number is printed afresh, so "007" shows as "7"; other texts stay as stored.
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
            // The caption goes in the first column that is not summed, wherever it stands: text,
            // text, amount gives "Total", an empty cell and the sum. If every column is summed, no
            // caption appears.
            cells << (captionPlaced ? QString() : report.totalsCaption);
            captionPlaced = true;
            continue;
        }
        if (report.source) {
            // A long report's sums were made where its rows were written.
            cells << report.source->sum(i);
        } else if (column.kind == ReportColumn::Kind::Amount) {
            Money sum;
            for (const QStringList& row : report.rows)
                if (i < row.size())
                    if (const auto amount = Money::parse(row[i])) sum += *amount;
            cells << sum.format();
        } else {
            // Any summed column that is not an Amount is added up as whole numbers; texts that are
            // not such numbers, and rows too short to have the cell, add nothing.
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

// `page` counts from 1, so callers holding an index add one.
QString pageLine(int page, int pages) {
    return QString::fromUtf8("Página %1 de %2").arg(page).arg(pages);
}

PageDocument layout(const Report& report, const QDateTime& emitted) {
    Placer placer(report, Placer::kEveryPage, emitted);
    placer.place();
    return placer.document();
}

Pages::Pages(Report report, const QDateTime& emitted)
    : report_(std::move(report)), emitted_(emitted) {
    // Asks for the row count but reads no rows. The total is kept for the footers, so the source's
    // count should stay the same while these pages are in use.
    pages_ = Placer(report_, Placer::kNoPage, emitted_).place();
}

QList<PageText> Pages::page(int index) const {
    if (index < 0 || index >= pages_) return {};
    // Walks again from page 0 to find where this page starts; the pages before it cost arithmetic,
    // not row reads.
    Placer placer(report_, index, emitted_);
    placer.place(pages_);
    return placer.items();
}

PageDocument Pages::setup() const {
    // The constructor alone fills in the title, orientation and printer, so no walk is made and
    // the document has no pages.
    return Placer(report_, Placer::kNoPage, emitted_).setup();
}

}  // namespace zelvora::ReportLayout
