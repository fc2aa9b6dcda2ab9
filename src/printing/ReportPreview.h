#pragma once

#include <QDialog>

#include "printing/PagePrinter.h"
#include "printing/Report.h"

class QPrintPreviewWidget;
class QPrinter;

namespace zelvora {

// The report preview: the laid-out pages of a report with buttons to print them (on the printer
// the report names, or the default one), to save them as a PDF file and to close.
class ReportPreview : public QDialog {
  public:
    ReportPreview(const Report& report, const PageDocument& pages, QWidget* parent = nullptr);

    // Writes the pages as a PDF file; false when the file cannot be written.
    static bool savePdf(const PageDocument& pages, const QString& fileName);

  private:
    void paintPages(QPrinter* printer);
    void print();
    void saveAsPdf();

    Report report_;
    PageDocument pages_;
    QPrintPreviewWidget* preview_ = nullptr;
};

}  // namespace zelvora
