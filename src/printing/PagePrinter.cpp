#include "printing/PagePrinter.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include "shell/common/Settings.h"

namespace zelvora {

PageWriter::PageWriter() {
    doc_.pages.append(QList<PageText>());
}

void PageWriter::setFont(const QString& family, double points, bool bold) {
    family_ = family;
    points_ = points;
    bold_ = bold;
}

int PageWriter::lineHeight() const {
    return int(points_ * 20 * 1.2 + 0.5);
}

void PageWriter::print(const QString& text) {
    doc_.pages.last().append(PageText{x_, y_, text, family_, points_, bold_});
    // Advance roughly by the text's width: an average character is about half the font size wide.
    x_ += int(text.size() * points_ * 10);
}

void PageWriter::printLine(const QString& text) {
    if (!text.isEmpty()) doc_.pages.last().append(PageText{x_, y_, text, family_, points_, bold_});
    x_ = 0;
    y_ += lineHeight();
}

void PageWriter::newPage() {
    doc_.pages.append(QList<PageText>());
    x_ = 0;
    y_ = 0;
}

PageDocument PageWriter::document(const QString& title) const {
    PageDocument doc = doc_;
    doc.title = title;
    return doc;
}

namespace {

class SystemPrinter : public PagePrinter {
  public:
    Result print(const PageDocument& document) override {
        const QString target = Settings::value(Settings::kPageTarget);
        QPrinter printer(QPrinter::HighResolution);
        if (target.startsWith("pdf:")) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(target.mid(4));
        } else {
            if (QPrinterInfo::availablePrinters().isEmpty()) return Result::NoPrinter;
            printer.setPrinterName(QPrinterInfo::defaultPrinter().printerName());
        }
        printer.setDocName(document.title.isEmpty() ? QString("Zelvora") : document.title);
        QPainter painter;
        if (!painter.begin(&printer)) return Result::Failed;
        const double scale = printer.resolution() / 1440.0;
        for (int p = 0; p < document.pages.size(); ++p) {
            if (p > 0 && !printer.newPage()) return Result::Failed;
            for (const PageText& item : document.pages[p]) {
                QFont font(item.family);
                font.setPointSizeF(item.points);
                font.setBold(item.bold);
                painter.setFont(QFont(font, &printer));
                const QFontMetrics metrics(painter.font());
                painter.drawText(QPointF(item.x * scale, item.y * scale + metrics.ascent()),
                                 item.text);
            }
        }
        return painter.end() ? Result::Printed : Result::Failed;
    }
};

SystemPrinter g_system;
PagePrinter* g_printer = &g_system;

}  // namespace

PagePrinter& PagePrinter::current() {
    return *g_printer;
}
void PagePrinter::install(PagePrinter* printer) {
    g_printer = printer ? printer : &g_system;
}

}  // namespace zelvora
