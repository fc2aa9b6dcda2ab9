/*
 * Puts a report on screen as a modal dialog and sends the same pages to the printer or to a PDF
 * file. ReportPreview keeps the laid-out report and passes the drawn items of one page at a time
 * to PageView, which paints them into an image as large as itself. Buttons, shortcuts and the page
 * box all move through showPage(), so the page index, the picture and the box stay in step. At the
 * end, a channel object opens the preview for callers of Reports::current(), unless another
 * channel has been installed.
 */
#include "printing/ReportPreview.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>
#include <exception>

#include "core/Clock.h"
#include "printing/PagePainter.h"
#include "printing/Printout.h"
#include "printing/Reports.h"
#include "shell/common/Dialogs.h"
#include "shell/common/WindowRegistry.h"
#include "shell/common/WorkProgress.h"

namespace zelvora {

namespace {

// Layout sizes are in twips, 1440 to the inch: portrait is 11906 / 1440 = 8.27 by 16838 / 1440 =
// 11.69 inches, and landscape swaps the two.
QSizeF pageInches(bool landscape) {
    const QSizeF portrait(ReportLayout::kPageWidth / 1440.0, ReportLayout::kPageHeight / 1440.0);
    return landscape ? portrait.transposed() : portrait;
}

}  // namespace

PageView::PageView(QWidget* parent) : QWidget(parent) {
    setObjectName("pagina");
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The scroll area reads this flag from the size policy; without it the page would not get the
    // height that matches its width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Dropping the picture forces a redraw even when the widget keeps its size, and the geometry is
// announced again because a change of orientation changes the height for the same width.
void PageView::setPage(const QList<PageText>& items, bool landscape) {
    items_ = items;
    landscape_ = landscape;
    picture_ = QImage();
    updateGeometry();
    update();
}

QSize PageView::sizeHint() const {
    return QSize(800, heightForWidth(800));
}

// Keeps the paper's proportions, rounded to the nearest pixel: a width of 800 gives 1131 in
// portrait and 566 in landscape.
int PageView::heightForWidth(int width) const {
    const QSizeF inches = pageInches(landscape_);
    return int(width * inches.height() / inches.width() + 0.5);
}

// The page is drawn only when the picture's size differs from the widget's, which includes the
// null picture left by setPage(). Other repaints, such as those from scrolling, just copy the
// picture.
void PageView::paintEvent(QPaintEvent*) {
    if (picture_.size() != size() && width() > 0 && height() > 0) {
        picture_ = QImage(size(), QImage::Format_RGB32);
        picture_.fill(Qt::white);
        // The picture's resolution makes the page exactly as wide as the widget.
        const double dpi = width() / pageInches(landscape_).width();
        // An image stores its resolution as whole dots per metre, and an inch is 0.0254 m: a
        // portrait page 800 pixels wide has about 96.76 dpi, stored as 3809.
        picture_.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
        picture_.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
        QPainter painter(&picture_);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        PagePainter::paintPage(painter, items_, picture_);
    }
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
}

// The report is copied into pages_, so the caller's may go away while the dialog is open.
ReportPreview::ReportPreview(const Report& report, const QDateTime& emitted, QWidget* parent)
    : QDialog(parent), pages_(report, emitted) {
    setObjectName("ReportPreview");
    setWindowTitle(report.title.isEmpty() ? QString("Relatório") : report.title);
    resize(900, 700);
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    auto button = [&](const QString& name, const QString& caption, const QString& tip = {}) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter typed in the
        // page box would then press one of them.
        b->setAutoDefault(false);
        if (!tip.isEmpty()) b->setToolTip(tip);
        buttons->addWidget(b);
        return b;
    };
    QPushButton* printButton = button("Imprimir", "Imprimir");
    QPushButton* pdfButton = button("SalvarPdf", "Salvar PDF");
    QPushButton* closeButton = button("Fechar", "Fechar");
    buttons->addStretch();
    QPushButton* first = button("Primeira", "<<", "Primeira página");
    QPushButton* previous = button("Anterior", "<", "Página anterior");
    pageBox_ = new QSpinBox(this);
    pageBox_->setObjectName("Pagina");
    pageBox_->setRange(1, std::max(1, pages_.pageCount()));
    // The value changes only when typing is finished, so entering 12 does not draw page 1 on the
    // way.
    pageBox_->setKeyboardTracking(false);
    buttons->addWidget(pageBox_);
    countLabel_ = new QLabel(QString("de %1").arg(pages_.pageCount()), this);
    countLabel_->setObjectName("Paginas");
    buttons->addWidget(countLabel_);
    QPushButton* next = button("Proxima", ">", "Próxima página");
    QPushButton* last = button("Ultima", ">>", "Última página");
    layout->addLayout(buttons);

    area_ = new QScrollArea(this);
    area_->setObjectName("preview");
    area_->setWidgetResizable(true);
    area_->setBackgroundRole(QPalette::Dark);
    view_ = new PageView;
    area_->setWidget(view_);
    layout->addWidget(area_, 1);

    connect(printButton, &QPushButton::clicked, this, [this] { print(); });
    connect(pdfButton, &QPushButton::clicked, this, [this] { saveAsPdf(); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(first, &QPushButton::clicked, this, [this] { showPage(0); });
    connect(previous, &QPushButton::clicked, this, [this] { showPage(current_ - 1); });
    connect(next, &QPushButton::clicked, this, [this] { showPage(current_ + 1); });
    connect(last, &QPushButton::clicked, this, [this] { showPage(pageCount() - 1); });
    connect(pageBox_, &QSpinBox::valueChanged, this, [this](int value) { showPage(value - 1); });
    auto key = [this](QKeySequence keys, auto action) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, action);
    };
    key(QKeySequence(Qt::Key_PageDown), [this] { showPage(current_ + 1); });
    key(QKeySequence(Qt::Key_PageUp), [this] { showPage(current_ - 1); });
    key(QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { showPage(0); });
    key(QKeySequence(Qt::CTRL | Qt::Key_End), [this] { showPage(pageCount() - 1); });
    // current_ starts at -1, so this first call is not taken for the page already shown.
    showPage(0);
}

// Clamping here lets the callers ask for one page too far: on the last of 5 pages, "next" asks for
// index 5, gets 4 and returns without reading rows again. When the page cannot be read, the
// operator is told and a blank page is shown under the new number.
void ReportPreview::showPage(int index) {
    index = std::clamp(index, 0, std::max(0, pageCount() - 1));
    if (index == current_) return;
    current_ = index;
    QList<PageText> items;
    try {
        items = pages_.page(index);
    } catch (const std::exception&) {
        showMessage(kNotDoneMessage);
    }
    view_->setPage(items, pages_.setup().landscape);
    area_->verticalScrollBar()->setValue(0);
    // The box counts from 1. Its signal is held back because setting the value would call
    // showPage() again.
    const QSignalBlocker quiet(pageBox_);
    pageBox_->setValue(index + 1);
}

// Pages are drawn as they are printed, and the result of progress.step() goes back to the printing
// code before each goes on. An exception counts as a failed print; after a cancel no result is
// reported.
void ReportPreview::print() {
    WorkProgress progress("Imprimindo o relatório...", this);
    PagePrinter::Result result = PagePrinter::Result::Failed;
    try {
        result = PagePrinter::printOnSystem(
            pages_.setup(), pages_, [&](int page) { return progress.step(page, pageCount()); },
            [&] { progress.keepPainted(); });
    } catch (const std::exception&) {
        result = PagePrinter::Result::Failed;
    }
    progress.finish();
    if (!progress.cancelled()) Printout::report(result);
}

bool ReportPreview::savePdf(const PageDocument& pages, const QString& fileName) {
    return savePdf(pages, PagePainter::DocumentPages(pages), fileName);
}

bool ReportPreview::savePdf(const PageDocument& setup, const PageSource& pages,
                            const QString& fileName, const std::function<bool(int)>& onPage) {
    // A report keeps its A4 page; any other document takes the PDF writer's own.
    const QPageLayout layout = setup.a4 ? PagePainter::reportLayout(setup) : QPageLayout();
    // Only a Printed result counts as saved; every other outcome gives false.
    return PagePrinter::printToFile(setup, pages, layout, 300, fileName, onPage) ==
           PagePrinter::Result::Printed;
}

// An empty name means the file dialog was dismissed, and nothing is written. A failure is reported
// only when the operator did not cancel it.
void ReportPreview::saveAsPdf() {
    const Report& report = pages_.report();
    QString fileName = QFileDialog::getSaveFileName(
        this, "Salvar PDF", (report.name.isEmpty() ? QString("relatorio") : report.name) + ".pdf",
        "PDF (*.pdf)");
    if (fileName.isEmpty()) return;
    if (!fileName.endsWith(".pdf", Qt::CaseInsensitive)) fileName += ".pdf";
    WorkProgress progress("Salvando o PDF...", this);
    bool saved = false;
    try {
        saved = savePdf(pages_.setup(), pages_, fileName,
                        [&](int page) { return progress.step(page, pageCount()); });
    } catch (const std::exception&) {
        saved = false;  // the file written only in part was never put in its place
    }
    progress.finish();
    if (!saved && !progress.cancelled()) showMessage(kNotDoneMessage);
}

namespace {

class PreviewReports : public Reports {
  public:
    bool show(const Report& report) override {
        // Until the delete-on-close attribute is set, the dialog has no owner and must be deleted
        // by hand, as the branch without pages does. Once it is shown, closing it deletes it, so
        // the pointer must not be used after that.
        auto* preview = new ReportPreview(report, Clock::current().now());
        if (preview->pageCount() == 0) {
            delete preview;
            showMessage(kNotDoneMessage);
            return false;
        }
        preview->setAttribute(Qt::WA_DeleteOnClose);
        WindowRegistry::instance().showModal(preview);
        return true;
    }
};

PreviewReports g_preview;
// Never null: it starts at the preview, and install() puts the preview back when given nullptr. An
// installed channel must outlive its use here.
Reports* g_reports = &g_preview;

}  // namespace

Reports& Reports::current() {
    return *g_reports;
}

void Reports::install(Reports* reports) {
    g_reports = reports ? reports : &g_preview;
}

}  // namespace zelvora
