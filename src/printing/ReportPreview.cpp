#include "printing/ReportPreview.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QPdfWriter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include "printing/PagePainter.h"
#include "printing/Printout.h"
#include "printing/ReportLayout.h"
#include "printing/Reports.h"
#include "core/Clock.h"
#include "shell/common/Dialogs.h"
#include "shell/common/WindowRegistry.h"

namespace zelvora {

namespace {}  // namespace

ReportPreview::ReportPreview(const Report& report, const PageDocument& pages, QWidget* parent)
    : QDialog(parent), report_(report), pages_(pages) {
    setObjectName("ReportPreview");
    setWindowTitle(report.title.isEmpty() ? QString("Relatório") : report.title);
    resize(900, 700);
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    auto* printButton = new QPushButton("Imprimir", this);
    printButton->setObjectName("Imprimir");
    auto* pdfButton = new QPushButton("Salvar PDF", this);
    pdfButton->setObjectName("SalvarPdf");
    auto* closeButton = new QPushButton("Fechar", this);
    closeButton->setObjectName("Fechar");
    for (QPushButton* b : {printButton, pdfButton, closeButton}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    preview_ = new QPrintPreviewWidget(this);
    preview_->setObjectName("preview");
    layout->addWidget(preview_, 1);
    connect(preview_, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* printer) { paintPages(printer); });
    connect(printButton, &QPushButton::clicked, this, [this] { print(); });
    connect(pdfButton, &QPushButton::clicked, this, [this] { saveAsPdf(); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
}

void ReportPreview::paintPages(QPrinter* printer) {
    printer->setFullPage(true);
    PagePainter::preparePage(pages_, *printer);
    PagePainter::paint(pages_, *printer);
}

void ReportPreview::print() {
    Printout::report(PagePrinter::printOnSystem(pages_));
}

bool ReportPreview::savePdf(const PageDocument& pages, const QString& fileName) {
    QPdfWriter writer(fileName);
    writer.setTitle(pages.title);
    writer.setResolution(300);
    PagePainter::preparePage(pages, writer);
    return PagePainter::paint(pages, writer);
}

void ReportPreview::saveAsPdf() {
    QString fileName = QFileDialog::getSaveFileName(
        this, "Salvar PDF", (report_.name.isEmpty() ? QString("relatorio") : report_.name) + ".pdf",
        "PDF (*.pdf)");
    if (fileName.isEmpty()) return;
    if (!fileName.endsWith(".pdf", Qt::CaseInsensitive)) fileName += ".pdf";
    if (!savePdf(pages_, fileName)) showMessage(kNotDoneMessage);
}

namespace {

class PreviewReports : public Reports {
  public:
    bool show(const Report& report) override {
        const PageDocument pages = ReportLayout::layout(report, Clock::current().now());
        if (pages.pages.isEmpty()) {
            showMessage(kNotDoneMessage);
            return false;
        }
        auto* preview = new ReportPreview(report, pages);
        preview->setAttribute(Qt::WA_DeleteOnClose);
        WindowRegistry::instance().showModal(preview);
        return true;
    }
};

PreviewReports g_preview;
Reports* g_reports = &g_preview;

}  // namespace

Reports& Reports::current() {
    return *g_reports;
}

void Reports::install(Reports* reports) {
    g_reports = reports ? reports : &g_preview;
}

}  // namespace zelvora
