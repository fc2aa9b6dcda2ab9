#pragma once

#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <Qt>
#include <functional>

#include "printing/PrintHandover.h"

namespace zelvora {

// A piece of text drawn on a page: position of its top-left corner in twips, font and size.
// With a width, the text is aligned inside the box [x, x + width) (amounts align right); without
// one it starts at x, and a text wider than its box is cut at the box's edge, so a report's cell
// never covers its neighbours. A ruled item draws a horizontal line from x across its width
// instead of text. Control characters (and the character after an ESC) stay in the text but are
// not drawn. A free text (a name, an address, a history: any length) never widens the document it
// is in: where it passes the printable width it goes on onto the next line, at the same size.
struct PageText {
    int x = 0;
    int y = 0;
    QString text;
    QString family = "Arial";
    double points = 9;
    bool bold = false;
    int width = 0;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool ruled = false;
    bool free = false;

    static PageText rule(int x, int y, int width) {
        PageText line;
        line.x = x;
        line.y = y;
        line.width = width;
        line.ruled = true;
        return line;
    }
};

struct PageDocument {
    QString title;
    QList<QList<PageText>> pages;
    // An A4 document places its items from the paper's corner (reports); otherwise items are
    // placed from the printer's printable area, as the tickets are.
    bool a4 = false;
    bool landscape = false;
    // The printer it prints on; empty: the default printer.
    QString printerName;
    // The paper picked for that printer in the print dialog; none: the page the printer uses
    // (PrinterPaper::pageFor).
    QPageSize paper;
};

// A document's pages drawn one at a time when they are asked for (a long report), so that only
// the pages shown or being printed are ever held.
class PageSource {
  public:
    virtual ~PageSource() = default;
    virtual int pageCount() const = 0;
    // Throws (DbError) when what the page shows cannot be read.
    virtual QList<PageText> page(int index) const = 0;
};

// The text of a page item as it is drawn: no control characters, no ESC code pairs.
QString drawnText(const QString& text);

// Height of one printed line of a font of `points`, in twips.
inline int lineHeightOf(double points) {
    return int(points * 20 * 1.2 + 0.5);
}

// Builds a document the way the forms' printer object is used: set the font, print a line at the
// current position, move on to the next line, start a new page. The lines run on as long as the
// document is; the printer breaks them into its pages when it prints them (PageFlow).
class PageWriter {
  public:
    PageWriter();
    void setFont(const QString& family, double points, bool bold = false);
    void setX(int x) { x_ = x; }
    void setY(int y) { y_ = y; }
    int x() const { return x_; }
    int y() const { return y_; }
    // Prints text at the current position and moves to the start of the next line.
    void printLine(const QString& text = {});
    // The same for a line that holds a free text (a name, an address, a history): where it passes
    // the printable width it goes on onto the next line instead of narrowing the document.
    void printFreeLine(const QString& text);
    // Prints the lines of a document made of lines that hold its data: each a free line but those
    // found in `layout` (its rules, titles and column heads), which keep the document's width.
    void printLines(const QStringList& lines, const QStringList& layout);
    // Prints text at the current position and stays on the line (x moves past it).
    void print(const QString& text);
    // Moves to column n (1 is the first) of the current line, in the average character width the
    // position advances by; when the line is past that column, to column n of the next line.
    void tab(int column);
    // Width of one column of the current font, in twips.
    int columnWidth() const;
    void newPage();
    // Height of one line of the current font, in twips.
    int lineHeight() const;
    PageDocument document(const QString& title = {}) const;

  private:
    void add(const QString& text, bool free);

    PageDocument doc_;
    QString family_ = "Arial";
    double points_ = 9;
    bool bold_ = false;
    int x_ = 0;
    int y_ = 0;
};

// The system printer. Production draws the whole document through Qt's PDF writer and then hands
// it to the print system (the default printer, or a PDF file when zelvora.ini names one as
// "pdf:PATH"); tests record the documents.
class PagePrinter {
  public:
    enum class Result { Printed, NoPrinter, Failed };

    virtual ~PagePrinter() = default;
    virtual Result print(const PageDocument& document) = 0;

    static PagePrinter& current();
    // Installs a printer (not owned); nullptr restores the real one.
    static void install(PagePrinter* printer);

    // The real system printer: the document's printer, or the default one when it names none
    // (zelvora.ini may send the default printer's pages to a PDF file instead, on A4). A document
    // that is not an A4 report is laid on the page that printer uses (PrinterPaper::pageFor: a
    // receipt printer's roll), narrowed to the part of it the printer prints when it is wider
    // (PagePainter::fitFactor), and goes on to a new page whenever that page is full. The waits
    // on the print system run beside the screen under the wait pointer (PrinterWait).
    static Result printOnSystem(const PageDocument& document);
    // The same with the pages drawn one at a time from `pages` (`setup` gives the title, the paper
    // and the printer); `onPage(n)` runs before page n and stops the print when it gives false
    // (Failed is returned). The whole document is drawn before anything leaves the program, so a
    // stopped print sends nothing: it is handed to the print system in one piece (handOver), or
    // written to the PDF file zelvora.ini names (printToFile), which asks no printer. Before Qt's
    // printer lookup the print server must have answered a bounded check (PrintServer::check):
    // one that is not there is NoPrinter, one that does not answer in time Failed. Every wait on
    // it runs beside the screen while this thread calls `working`.
    static Result printOnSystem(const PageDocument& setup, const PageSource& pages,
                                const std::function<bool(int)>& onPage,
                                const std::function<void()>& working);
    // Draws the document as one PDF on `layout` at `dpi` and puts it in place of `fileName` once
    // whole; a stopped or failed drawing leaves the file as it was (none when there was none).
    static Result printToFile(const PageDocument& setup, const PageSource& pages,
                              const QPageLayout& layout, int dpi, const QString& fileName,
                              const std::function<bool(int)>& onPage);
    // Draws the document as one PDF on `job.layout` (the printer's page and margins) at `dpi` into
    // a temporary file and hands it to the print system (PrintHandover, which waits beside the
    // screen calling `working`); Failed when it was stopped (nothing is handed over) or the print
    // system did not take it.
    static Result handOver(const PageDocument& setup, const PageSource& pages, PrintJob job,
                           int dpi, const std::function<bool(int)>& onPage,
                           const std::function<void()>& working = {});
};

// The message shown when no printer is installed.
inline constexpr const char* kNoPrinterMessage =
    "Atenção em seu computador não tem impressora instalada, verifique.";
// The message shown when printing failed.
inline constexpr const char* kPrintFailedMessage =
    "Operação não realizada, verifique a impressora. ";

}  // namespace zelvora
