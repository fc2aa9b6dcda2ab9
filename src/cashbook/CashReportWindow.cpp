/*
 * Builds the small dialog that takes a period and an option and turns them into either an A4
 * report or a paper coupon. load() puts today in both date boxes and leaves the option unchosen.
 * print() settles the option and the dates, has CashReport copy the period into a work table under
 * a progress the operator can stop, and then branches: the coupon goes from lines already read
 * into memory, the report from the fill itself. The printer picked in choosePrinter() is kept in a
 * member and goes with both kinds of output. One flag marks a copy under way, so that a second
 * print is refused meanwhile.
 */
#include "cashbook/CashReportWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <exception>

#include "core/Clock.h"
#include "core/PtBr.h"
#include "printing/PagePrinter.h"
#include "printing/PrinterChooser.h"
#include "printing/Reports.h"
#include "shell/common/ButtonPictures.h"
#include "shell/common/Dialogs.h"
#include "shell/common/FieldBehaviour.h"
#include "shell/common/FormBuilder.h"
#include "shell/common/Routines.h"
#include "shell/common/Session.h"
#include "shell/common/TextFit.h"
#include "shell/common/WorkProgress.h"

namespace zelvora {

namespace {

const QColor kWindowGrey(224, 224, 224);

// Gives an empty text when the session has no company, so callers need no check of their own.
QString companyName() {
    const auto& company = Session::current().company();
    return company ? company->name : QString();
}

}  // namespace

CashReportWindow::CashReportWindow(QWidget* parent) : FormWindow(parent) {
    setObjectName(kName);
    build();
}

void CashReportWindow::build() {
    FormBuilder form(this, 7110, 3060, "Impressão");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // The layout holds the window at the size its contents ask for, in step with the fixed-size
    // hint among the flags above.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kWindowGrey);
    setPalette(palette);
    setAutoFillBackground(true);

    QLabel* title = form.label("Label1", "Impressão", 120, 60, 4000, 700);
    FormBuilder::setFont(title, "Arial", 27.75);
    QPalette grey = title->palette();
    grey.setColor(QPalette::WindowText, QColor(128, 128, 128));
    title->setPalette(grey);

    // Makes one of the three top buttons. They share the row, size, font and wiring, so a caller
    // gives just the name, caption, left edge, picture and handler.
    auto picture = [&](const QString& name, const QString& caption, int left, ButtonPicture shown,
                       auto handler) {
        QPushButton* button = form.button(name, caption, left, 60, 735, 975);
        FormBuilder::setFont(button, "Arial", 6.75);
        ButtonPictures::show(button, shown);
        connect(button, &QPushButton::clicked, this, handler);
        return button;
    };
    QPushButton* printButton =
        picture("SSCommand7", "&Imprime", 4740, ButtonPicture::Print, [this] { print(); });
    QPushButton* select = picture("SSCommand1", "&Seleciona", 5520, ButtonPicture::ChoosePrinter,
                                  [this] { choosePrinter(); });
    QPushButton* back =
        picture("SSCommand5", "&Volta", 6300, ButtonPicture::Back, [this] { close(); });

    QGroupBox* band = form.add<QGroupBox>("Frame1", 120, 1140, 6870, 1200);
    form.smallCaption("A2", "DATA INICIAL", 240, 240, 1400, 200, band);
    fromDateBox_ = form.maskedEdit("A2", "##/##/####", 240, 480, 1400, 315, band);
    form.smallCaption("A3", "DATA FINAL:", 1800, 240, 1400, 200, band);
    toDateBox_ = form.maskedEdit("A3", "##/##/####", 1800, 480, 1400, 315, band);
    form.smallCaption("Combo1", "OPÇÃO:", 3360, 240, 3300, 200, band);
    optionCombo_ = form.combo("Combo1", 3360, 480, 3300, 315, false, band);
    QLabel* hint =
        form.label("Label2", "LIGUE A IMPRESSORA E COLOQUE O PAPEL.", 120, 2520, 6870, 300);
    FormBuilder::setFont(hint, "Arial", 8.25, true);

    // Tab goes through the period and the option first, then the buttons from right to left. The
    // loop links each widget to the one before it, hence the start at 1.
    const QList<QWidget*> order = {fromDateBox_, toDateBox_, optionCombo_,
                                   back,         select,     printButton};
    for (int i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);

    installFieldBehaviour(fromDateBox_, kEnterAsTab);
    installFieldBehaviour(toDateBox_, kEnterAsTab);
    // Override cursors are stacked, and one restore takes off one of them. The loop empties the
    // stack, so a wait pointer left by an earlier operation does not stay over this window.
    onEnter(fromDateBox_, [] {
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    });
    // The returned date is dropped here: the call is made for what it does to the box. print()
    // calls it again and uses the date it returns.
    onLeave(fromDateBox_, [this] { DateInBoxOrToday(fromDateBox_); });
    // The balance of the print is taken when the print runs, up to the end date then in the box.
    onLeave(toDateBox_, [this] { DateInBoxOrToday(toDateBox_); });
}

void CashReportWindow::load() {
    CenterForm(this);
    optionCombo_->clear();
    TextFit::addChoices(optionCombo_, CashReport::optionNames());
    // Index -1 leaves the combo without a choice, even though it has just been filled. print()
    // takes the first option if the operator leaves it so.
    optionCombo_->setCurrentIndex(-1);
    const QString today = ptbr::formatDate(Clock::current().today());
    fromDateBox_->setText(today);
    toDateBox_->setText(today);
    fromDateBox_->setFocus(Qt::OtherFocusReason);
}

void CashReportWindow::print() {
    // A second command given while a copy runs is dropped here. The flag must therefore come down
    // on each way out of the copy, the failed one included.
    if (printing_) return;
    // This comes before the text is read below, because optionOf() works from the text shown in
    // the combo.
    if (optionCombo_->currentIndex() < 0) optionCombo_->setCurrentIndex(0);
    const CashReportOption option = CashReport::optionOf(optionCombo_->currentText());
    const QDate from = DateInBoxOrToday(fromDateBox_);
    const QDate to = DateInBoxOrToday(toDateBox_);
    printing_ = true;
    // The fill and the coupon's lines live outside the block below, so they outlast the progress,
    // which is gone before a question, a report or a printer message comes up.
    CashReportFill filled;
    std::vector<CashReportLineRecord> couponLines;
    {
        // The copy of a long period shows the wait pointer and a progress the operator can
        // cancel; a cancelled copy prints nothing.
        WorkProgress progress("Copiando os lançamentos do período...", this);
        try {
            // The name is needed in the work table for a coupon's lines alone; the A4 report gets
            // it later, in showReport(). The callback hands the operator's answer back to fill(),
            // where false stops the copy.
            filled = CashReport::fill(
                from, to, option, option == CashReportOption::Coupon ? companyName() : QString(),
                [&progress](qint64 done, qint64 total) { return progress.step(done, total); });
            if (option == CashReportOption::Coupon && !filled.cancelled)
                couponLines = CashReport::lines(filled);
        } catch (const std::exception& e) {
            // The progress object is still in scope here, so it is ended by hand before the
            // message is shown.
            progress.finish();
            printing_ = false;
            // A book that changed too often gets its own text, which asks the operator to print
            // again. Other failures share the general message.
            showMessage(dynamic_cast<const CashReport::BookKeptChanging*>(&e) ? kBookKeptChanging
                                                                              : kPrintFailed);
            return;
        }
    }
    printing_ = false;
    // A stopped copy holds part of the period, so neither a coupon nor a report may be made from
    // it.
    if (filled.cancelled) return;
    if (option == CashReportOption::Coupon)
        printCoupon(couponLines);
    else
        showReport(filled, option, from, to);
}

// The lines are already in memory when the question is asked, so answering no simply drops them
// and nothing is sent to the printer.
void CashReportWindow::printCoupon(const std::vector<CashReportLineRecord>& lines) {
    if (!askYesNo("Confirma impressão?")) return;
    PageWriter writer;
    writer.setFont("ARIAL", 10, true);
    // The layout lines are passed beside the coupon's own lines so the writer can tell rules and
    // headings from data, which may run on to a further line.
    writer.printLines(CashReport::couponLines(lines, Clock::current().now()),
                      CashReport::couponLayout());
    PageDocument coupon = writer.document("Movimento de caixa");
    coupon.printerName = printer_.printer;
    coupon.paper = printer_.paper;
    // Whatever result is not Printed ends in the same message.
    if (PagePrinter::current().print(coupon) != PagePrinter::Result::Printed)
        showMessage(kPrintFailed);
}

void CashReportWindow::showReport(const CashReportFill& filled, CashReportOption option,
                                  const QDate& from, const QDate& to) {
    // The balance line is the one the copy wrote on every line: it agrees with the lines shown.
    Report report = CashReport::report(filled, option, from, to, companyName());
    // An empty name stands for the default printer, so no case is needed for a window where none
    // was chosen.
    report.printerName = printer_.printer;
    if (!Reports::current().show(report)) showMessage(kPrintFailed);
}

void CashReportWindow::choosePrinter() {
    // When the chooser returns no choice, the earlier one stays in force.
    if (const auto chosen = PrinterChooser::current().choose(printer_)) printer_ = *chosen;
}

}  // namespace zelvora
