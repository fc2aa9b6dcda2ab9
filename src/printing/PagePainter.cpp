#include "printing/PagePainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>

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

void preparePage(const PageDocument& document, QPagedPaintDevice& device, const QPageSize& page) {
    if (!document.a4) {
        if (!page.isValid()) return;
        device.setPageOrientation(QPageLayout::Portrait);
        device.setPageSize(page);
        return;
    }
    device.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4),
                    document.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                    QMarginsF(0, 0, 0, 0)));
}

bool paint(const PageDocument& document, QPagedPaintDevice& device) {
    return paint(document, DocumentPages(document), device);
}

int pageHeightOf(const QPaintDevice& device) {
    return int(device.height() * 1440.0 / device.logicalDpiY());
}

bool paint(const PageDocument& setup, const PageSource& pages, QPagedPaintDevice& device,
           const std::function<bool(int)>& onPage) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    // A report is laid out for its A4 page; any other document flows onto the pages this
    // printer reports.
    const int height = setup.a4 ? 0 : pageHeightOf(device);
    const int count = pages.pageCount();
    bool first = true;
    for (int p = 0; p < count; ++p) {
        if (onPage && !onPage(p)) {
            painter.end();
            return false;
        }
        for (const QList<PageText>& page : PageFlow::pages(pages.page(p), height)) {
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
    for (const PageText& item : items) {
        if (item.ruled) {
            QPen pen(Qt::black);
            pen.setWidthF(std::max(1.0, 15 * scaleY));
            painter.setPen(pen);
            painter.drawLine(QPointF(item.x * scaleX, item.y * scaleY),
                             QPointF((item.x + item.width) * scaleX, item.y * scaleY));
            continue;
        }
        const QString text = drawnText(item.text);
        if (text.isEmpty()) continue;
        QFont font(item.family);
        font.setPointSizeF(item.points);
        font.setBold(item.bold);
        painter.setFont(QFont(font, &device));
        painter.setPen(Qt::black);
        const QFontMetricsF metrics(painter.font());
        double x = item.x * scaleX;
        if (item.width > 0 && !(item.alignment & Qt::AlignLeft)) {
            const double box = item.width * scaleX;
            const double advance = metrics.horizontalAdvance(text);
            if (item.alignment & Qt::AlignRight)
                x += box - advance;
            else if (item.alignment & Qt::AlignHCenter)
                x += (box - advance) / 2;
        }
        painter.drawText(QPointF(x, item.y * scaleY + metrics.ascent()), text);
    }
}

}  // namespace PagePainter

}  // namespace zelvora
