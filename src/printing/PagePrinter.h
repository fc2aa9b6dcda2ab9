#pragma once

#include <QList>
#include <QString>

namespace zelvora {

// A piece of text drawn on a page: position of its top-left corner in twips, font and size.
struct PageText {
    int x = 0;
    int y = 0;
    QString text;
    QString family = "Arial";
    double points = 9;
    bool bold = false;
};

struct PageDocument {
    QString title;
    QList<QList<PageText>> pages;
};

// Builds a document the way the forms' printer object is used: set the font, print a line at the
// current position, move on to the next line, start a new page.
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
    // Prints text at the current position and stays on the line (x moves past it).
    void print(const QString& text);
    void newPage();
    // Height of one line of the current font, in twips.
    int lineHeight() const;
    PageDocument document(const QString& title = {}) const;

  private:
    PageDocument doc_;
    QString family_ = "Arial";
    double points_ = 9;
    bool bold_ = false;
    int x_ = 0;
    int y_ = 0;
};

// The system printer. Production prints through QPrinter (the default printer, or a PDF file when
// zelvora.ini names one as "pdf:PATH"); tests record the documents.
class PagePrinter {
  public:
    enum class Result { Printed, NoPrinter, Failed };

    virtual ~PagePrinter() = default;
    virtual Result print(const PageDocument& document) = 0;

    static PagePrinter& current();
    // Installs a printer (not owned); nullptr restores the real one.
    static void install(PagePrinter* printer);
};

// The message shown when no printer is installed.
inline constexpr const char* kNoPrinterMessage =
    "Atenção em seu computador não tem impressora instalada, verifique.";
// The message shown when printing failed.
inline constexpr const char* kPrintFailedMessage =
    "Operação não realizada, verifique a impressora. ";

}  // namespace zelvora
