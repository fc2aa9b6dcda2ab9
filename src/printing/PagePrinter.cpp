/*
 * Turns lines of text into positioned items and gets a finished document to a printer or a PDF
 * file. PageWriter keeps a cursor in twips and stamps each item with it and the current font. The
 * default printer ends in printOnSystem: a PDF target is written directly; otherwise the print
 * system is checked, the page is set up, and the pages go into a temporary PDF that is handed
 * over, or straight onto the printer.
 */
#include "printing/PagePrinter.h"

#include <QBuffer>
#include <QDir>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <algorithm>

#include "core/Settings.h"
#include "printing/PagePainter.h"
#include "printing/PrintHandover.h"
#include "printing/PrintServer.h"
#include "printing/PrinterPaper.h"
#include "printing/PrinterWait.h"

namespace zelvora {

// The first page has to exist from the start, since add writes to the last one.
PageWriter::PageWriter() {
    doc_.pages.append(QList<PageText>());
}

void PageWriter::setFont(const QString& family, double points, bool bold) {
    family_ = family;
    points_ = points;
    bold_ = bold;
}

int PageWriter::lineHeight() const {
    return lineHeightOf(points_);
}

void PageWriter::add(const QString& text, bool free) {
    PageText item{x_, y_, text, family_, points_, bold_};
    item.free = free;
    doc_.pages.last().append(item);
}

void PageWriter::print(const QString& text) {
    add(text, false);
    // Advance roughly by the text's width: an average character is about half the font size wide.
    x_ += int(text.size()) * columnWidth();
}

// Half the font size in twips: a point is 20 twips, so 12 points give columns of 120.
int PageWriter::columnWidth() const {
    return int(points_ * 10);
}

// Columns count from 1 and depend on the current font. At 12 points with x_ at 960, tab(11) goes
// to 1200 on the same line, while tab(5) means 480, already passed, so it takes the next line.
void PageWriter::tab(int column) {
    const int target = std::max(0, column - 1) * columnWidth();
    if (x_ > target) y_ += lineHeight();
    x_ = target;
}

void PageWriter::printLine(const QString& text) {
    if (!text.isEmpty()) add(text, false);
    x_ = 0;
    y_ += lineHeight();
}

void PageWriter::printFreeLine(const QString& text) {
    if (!text.isEmpty()) add(text, true);
    x_ = 0;
    y_ += lineHeight();
}

void PageWriter::printLines(const QStringList& lines, const QStringList& layout) {
    for (const QString& line : lines) {
        // Decided by equal text: a line that matches one of `layout` stays fixed, wherever in
        // `lines` it stands.
        if (layout.contains(line))
            printLine(line);
        else
            printFreeLine(line);
    }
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
    Result print(const PageDocument& document) override { return printOnSystem(document); }
};

SystemPrinter g_system;
PagePrinter* g_printer = &g_system;

}  // namespace

PagePrinter::Result PagePrinter::printOnSystem(const PageDocument& document) {
    PrinterWait wait;
    // wait stays alive until the printing returns, and so does the temporary page source, which
    // only refers to the document.
    return printOnSystem(document, PagePainter::DocumentPages(document), {}, wait.working());
}

namespace {

// Draws every page into `out` as one PDF laid out as `layout` (none: the writer's own page) at
// `dpi`; false when `onPage` stopped it or a page could not be drawn.
bool drawPdf(const PageDocument& setup, const PageSource& pages, const QPageLayout& layout, int dpi,
             QIODevice& out, const std::function<bool(int)>& onPage) {
    QPdfWriter pdf(&out);
    pdf.setTitle(setup.title);
    pdf.setCreator("Zelvora");
    pdf.setResolution(dpi);
    if (layout.isValid()) pdf.setPageLayout(layout);
    return PagePainter::paint(setup, pages, pdf, onPage);
}

// The resolution of Qt's printer in high resolution, which the PDF target was drawn at.
constexpr int kHighResolutionDpi = 1200;

QString titleOf(const PageDocument& setup) {
    return setup.title.isEmpty() ? QString("Zelvora") : setup.title;
}

}  // namespace

PagePrinter::Result PagePrinter::printOnSystem(const PageDocument& setup, const PageSource& pages,
                                               const std::function<bool(int)>& onPage,
                                               const std::function<void()>& working) {
    const QString& printerName = setup.printerName;
    const QString target = Settings::value(Settings::kPageTarget);
    if (printerName.isEmpty() && target.startsWith("pdf:")) {
        // The PDF file is laid out on the PDF writer's own page (A4) and asks no printer: a
        // QPrinter would ask the print system for its default printer first.
        QBuffer none;
        // Never painted on: it only works out the page layout that printToFile gives to its own
        // writer.
        QPdfWriter page(&none);
        page.setResolution(kHighResolutionDpi);
        PagePainter::preparePage(setup, page, QPageSize(QPageSize::A4));
        return printToFile(setup, pages, page.pageLayout(), page.resolution(), target.mid(4),
                           onPage);
    }
    // Comes before the first use of QPrinter and QPrinterInfo, as those ask the print system
    // themselves; a silent one ends the job here.
    switch (PrintServer::check(working)) {
        case PrintServer::State::Answers:
            break;
        case PrintServer::State::Absent:
            return Result::NoPrinter;
        case PrintServer::State::Silent:
            return Result::Failed;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (QPrinterInfo::availablePrinters().isEmpty()) return Result::NoPrinter;
    const QString name =
        printerName.isEmpty() ? QPrinterInfo::defaultPrinter().printerName() : printerName;
    printer.setPrinterName(name);
    if (!printer.isValid()) return Result::NoPrinter;
    // The printer object keeps A4 whatever the printer uses: the page is asked of it.
    const QPageSize paper = PrinterPaper::of(name).pageFor(setup);
    printer.setDocName(titleOf(setup));
    // Puts the origin at the corner of the paper, not of the printable area, as the report's
    // layout without margins expects.
    if (setup.a4) printer.setFullPage(true);
    PagePainter::preparePage(setup, printer, paper);
    // The PDF takes the printer's own layout and resolution, so its pages break where the
    // printer's would.
    if (PrintHandover::available())
        return handOver(setup, pages, {name, {}, titleOf(setup), printer.pageLayout()},
                        printer.resolution(), onPage, working);
    // Where no print system takes a whole file, Qt's engine prints the pages as they are drawn.
    bool stopped = false;
    const bool painted = PagePainter::paint(setup, pages, printer, [&](int page) {
        // paint gets this function whether or not there is an onPage, so an empty one is caught
        // here; calling it would throw.
        if (!onPage || onPage(page)) return true;
        stopped = true;
        printer.abort();
        return false;
    });
    return painted && !stopped ? Result::Printed : Result::Failed;
}

PagePrinter::Result PagePrinter::printToFile(const PageDocument& setup, const PageSource& pages,
                                             const QPageLayout& layout, int dpi,
                                             const QString& fileName,
                                             const std::function<bool(int)>& onPage) {
    // The target gets its new content only on commit, so a failed or stopped run leaves an earlier
    // file as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) return Result::Failed;
    if (!drawPdf(setup, pages, layout, dpi, file, onPage)) {
        file.cancelWriting();
        return Result::Failed;
    }
    return file.commit() ? Result::Printed : Result::Failed;
}

PagePrinter::Result PagePrinter::handOver(const PageDocument& setup, const PageSource& pages,
                                          PrintJob job, int dpi,
                                          const std::function<bool(int)>& onPage,
                                          const std::function<void()>& working) {
    QTemporaryFile file(QDir(QDir::tempPath()).filePath("zelvora-XXXXXX.pdf"));
    if (!file.open()) return Result::Failed;
    const bool drawn = drawPdf(setup, pages, job.layout, dpi, file, onPage);
    // Flushed because submit finds the pages by the file's name and needs all bytes on disk. The
    // file is deleted when this method returns, so submit has to be done with it by then.
    if (!drawn || !file.flush()) return Result::Failed;
    job.file = file.fileName();
    return PrintHandover::current().submit(job, working) ? Result::Printed : Result::Failed;
}

PagePrinter& PagePrinter::current() {
    return *g_printer;
}
void PagePrinter::install(PagePrinter* printer) {
    // Only the pointer is kept, so an installed printer must live until another is installed or
    // null brings back the system one.
    g_printer = printer ? printer : &g_system;
}

}  // namespace zelvora
