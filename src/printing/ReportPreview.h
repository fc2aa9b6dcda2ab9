#pragma once

#include <QDialog>
#include <QImage>
#include <functional>

#include "printing/PagePrinter.h"
#include "printing/Report.h"
#include "printing/ReportLayout.h"

class QLabel;
class QScrollArea;
class QSpinBox;

namespace zelvora {

// One page of a document drawn on the screen, as wide as its place; only that page is held.
class PageView : public QWidget {
  public:
    explicit PageView(QWidget* parent = nullptr);
    void setPage(const QList<PageText>& items, bool landscape);
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QList<PageText> items_;
    bool landscape_ = false;
    QImage picture_;  // the page drawn at the widget's size, made again when the size changes
};

// The report preview: the report's pages one at a time, with buttons to move between them, to
// print them (on the printer the report names, or the default one), to save them as a PDF file
// and to close. A page is laid out and its rows read only when it is shown or printed, so a long
// report opens at once and holds one page; printing and the PDF go page by page with a progress
// the operator can cancel.
class ReportPreview : public QDialog {
  public:
    ReportPreview(const Report& report, const QDateTime& emitted, QWidget* parent = nullptr);

    int pageCount() const { return pages_.pageCount(); }
    // The page shown, 0 for the first.
    int currentPage() const { return current_; }
    void showPage(int index);

    // Writes the pages as a PDF file; false when the file cannot be written or `onPage(n)`, run
    // before page n, gives false (the file is then as it was: none when there was none).
    static bool savePdf(const PageDocument& pages, const QString& fileName);
    static bool savePdf(const PageDocument& setup, const PageSource& pages, const QString& fileName,
                        const std::function<bool(int)>& onPage = {});

  private:
    void print();
    void saveAsPdf();

    ReportLayout::Pages pages_;
    int current_ = -1;
    PageView* view_ = nullptr;
    QScrollArea* area_ = nullptr;
    QSpinBox* pageBox_ = nullptr;
    QLabel* countLabel_ = nullptr;
};

}  // namespace zelvora
