#include "printing/PagePainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <map>
#include <tuple>

#include "printing/PageFlow.h"

namespace zelvora {

QString drawnText(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == 0x1B) {
            ++i;  // an ESC code pair is a printer command, not text
            continue;
        }
        if (c < 0x20 || (c >= 0x7F && c < 0xA0)) continue;
        shown.append(text[i]);
    }
    return shown;
}

namespace PagePainter {

namespace {

// The fonts of a document's items as one device draws them, each made once (a coupon of a month
// has many thousand lines in a handful of fonts).
class DeviceFonts {
  public:
    explicit DeviceFonts(const QPaintDevice& device) : device_(device) {}

    const std::pair<QFont, QFontMetricsF>& of(const PageText& item) {
        const Key key{item.family, item.points, item.bold};
        auto found = fonts_.find(key);
        if (found == fonts_.end()) {
            QFont font(item.family);
            font.setPointSizeF(item.points);
            font.setBold(item.bold);
            const QFont onDevice(font, &device_);
            found = fonts_.emplace(key, std::pair(onDevice, QFontMetricsF(onDevice))).first;
        }
        return found->second;
    }

  private:
    using Key = std::tuple<QString, double, bool>;
    const QPaintDevice& device_;
    std::map<Key, std::pair<QFont, QFontMetricsF>> fonts_;
};

// Where a text item's text starts on the device, `advance` wide: at the item's x, or aligned
// inside its box.
double leftOf(const PageText& item, double advance, double scaleX) {
    double x = item.x * scaleX;
    if (item.width > 0 && !(item.alignment & Qt::AlignLeft)) {
        const double box = item.width * scaleX;
        if (item.alignment & Qt::AlignRight)
            x += box - advance;
        else if (item.alignment & Qt::AlignHCenter)
            x += (box - advance) / 2;
    }
    return x;
}

// How far right an item reaches on the device as paintPage draws it: a rule to its end, a text to
// the end of its last character that is not a blank; 0 for a text that draws nothing.
double rightOf(const PageText& item, DeviceFonts& fonts, double scaleX) {
    if (item.ruled) return (item.x + item.width) * scaleX;
    if (item.free) return 0;  // goes on onto the next line instead
    const QString text = drawnText(item.text);
    qsizetype inked = text.size();
    while (inked > 0 && text[inked - 1].isSpace()) --inked;
    if (inked == 0) return 0;
    const QFontMetricsF& metrics = fonts.of(item).second;
    return leftOf(item, metrics.horizontalAdvance(text), scaleX) +
           metrics.horizontalAdvance(text.left(inked));
}

// The part of the device's page width a document may reach: its printable width less a point of
// play, since the printer's page figures reach the device rounded (a roll of 226.8 pt is a page of
// 227) and the ink must not pass the driver's edge.
double usableWidth(const QPaintDevice& device) {
    return device.width() - device.logicalDpiX() / 72.0;
}

// A text's shown form inside its box: cut at the box's edge when it is wider.
QString fitted(const QString& text, const PageText& item, const QFontMetricsF& metrics,
               double scaleX) {
    if (item.width <= 0) return text;
    const double box = item.width * scaleX;
    if (metrics.horizontalAdvance(text) <= box) return text;
    return metrics.elidedText(text, Qt::ElideRight, box);
}

}  // namespace

void preparePage(const PageDocument& document, QPagedPaintDevice& device, const QPageSize& page) {
    if (!document.a4) {
        if (!page.isValid()) return;
        device.setPageOrientation(QPageLayout::Portrait);
        device.setPageSize(page);
        return;
    }
    device.setPageLayout(reportLayout(document));
}

QPageLayout reportLayout(const PageDocument& document) {
    return QPageLayout(QPageSize(QPageSize::A4),
                       document.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

bool paint(const PageDocument& document, QPagedPaintDevice& device) {
    return paint(document, DocumentPages(document), device);
}

double fitFactor(const PageDocument& setup, const PageSource& pages, const QPaintDevice& device) {
    if (setup.a4 || device.width() <= 0) return 1;
    const double scaleX = device.logicalDpiX() / 1440.0;
    DeviceFonts fonts(device);
    double widest = 0;
    for (int p = 0, count = pages.pageCount(); p < count; ++p)
        for (const PageText& item : pages.page(p))
            widest = std::max(widest, rightOf(item, fonts, scaleX));
    const double usable = usableWidth(device);
    return widest > usable ? usable / widest : 1;
}

int pageHeightOf(const QPaintDevice& device) {
    return int(device.height() * 1440.0 / device.logicalDpiY());
}

bool paint(const PageDocument& setup, const PageSource& pages, QPagedPaintDevice& device,
           const std::function<bool(int)>& onPage) {
    // A report is laid out for its A4 page; any other document flows onto the pages this
    // printer reports, narrowed as a whole to the printable width when it is wider: its page is
    // then that much longer in the document's twips.
    const double factor = fitFactor(setup, pages, device);
    const int height = setup.a4 ? 0 : int(pageHeightOf(device) / factor);
    // Its free texts go on onto the next line where they pass the printable width.
    const double scaleX = device.logicalDpiX() / 1440.0;
    const double right = usableWidth(device) / scaleX / factor;
    DeviceFonts fonts(device);
    const PageFlow::Measure width = [&](const PageText& item, const QString& text) {
        return fonts.of(item).second.horizontalAdvance(drawnText(text)) / scaleX;
    };
    QPainter painter;
    if (!painter.begin(&device)) return false;
    if (factor < 1) painter.scale(factor, factor);
    const int count = pages.pageCount();
    bool first = true;
    for (int p = 0; p < count; ++p) {
        if (onPage && !onPage(p)) {
            painter.end();
            return false;
        }
        QList<PageText> written = pages.page(p);
        if (!setup.a4) written = PageFlow::wrapped(std::move(written), right, width);
        for (const QList<PageText>& page : PageFlow::pages(std::move(written), height)) {
            if (!first && !device.newPage()) {
                painter.end();
                return false;
            }
            first = false;
            paintPage(painter, page, device);
        }
    }
    return painter.end();
}

void paintPage(QPainter& painter, const QList<PageText>& items, const QPaintDevice& device) {
    const double scaleX = device.logicalDpiX() / 1440.0;
    const double scaleY = device.logicalDpiY() / 1440.0;
    DeviceFonts fonts(device);
    for (const PageText& item : items) {
        if (item.ruled) {
            QPen pen(Qt::black);
            pen.setWidthF(std::max(1.0, 15 * scaleY));
            painter.setPen(pen);
            painter.drawLine(QPointF(item.x * scaleX, item.y * scaleY),
                             QPointF((item.x + item.width) * scaleX, item.y * scaleY));
            continue;
        }
        if (drawnText(item.text).isEmpty()) continue;
        const auto& [font, metrics] = fonts.of(item);
        const QString text = fitted(drawnText(item.text), item, metrics, scaleX);
        painter.setFont(font);
        painter.setPen(Qt::black);
        const double x = leftOf(item, metrics.horizontalAdvance(text), scaleX);
        painter.drawText(QPointF(x, item.y * scaleY + metrics.ascent()), text);
    }
}

}  // namespace PagePainter

}  // namespace zelvora
