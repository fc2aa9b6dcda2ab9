#include "printing/PrinterChooser.h"

#include <QApplication>
#include <QChildEvent>
#include <QComboBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "printing/PagePrinter.h"
#include "printing/PrintServer.h"
#include "printing/PrinterPaper.h"
#include "printing/PrinterWait.h"
#include "shell/common/Dialogs.h"
#include "shell/common/WindowRegistry.h"

namespace zelvora {

namespace {

class PrintDialogChooser : public PrinterChooser {
  public:
    std::optional<PrinterChoice> choose(const PrinterChoice& current) override {
        QWidget* parent = QApplication::activeWindow();
        // Qt's printer lookup waits on the print server without a bound: it is made only once
        // the server has answered.
        PrintServer::State server = PrintServer::State::Silent;
        {
            PrinterWait wait;
            server = PrintServer::check(wait.working());
        }
        if (server == PrintServer::State::Silent) {
            showMessage(kPrintFailedMessage);
            return std::nullopt;
        }
        if (server == PrintServer::State::Absent || QPrinterInfo::availablePrinters().isEmpty()) {
            showMessage(kNoPrinterMessage);
            return std::nullopt;
        }
        QPrinter printer(QPrinter::HighResolution);
        const QString name = current.printer.isEmpty()
                                 ? QPrinterInfo::defaultPrinter().printerName()
                                 : current.printer;
        printer.setPrinterName(name);
        // The dialog opens on the paper the printer uses (or the one picked before), not on the
        // printer object's A4.
        printer.setPageSize(PrinterPaper::of(name).paperFor(current.paper));
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle("Imprimir");
        // The choice is a printer: a file picked here would not be what the prints go to.
        dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
        return chooseInPrintDialog(dialog, {name, current.paper});
    }
};

// Qt's print dialog lays a printer's page settings ("Propriedades") out on the paper the printer's
// driver names as its own, whatever paper the printer object holds, and confirming the dialog puts
// those page settings on the printer even when the operator never opened them: a paper picked
// before would be dropped without a word. This keeps it through one showing of the dialog: the
// page settings of the printer it was picked for open on it, and it stays the choice unless the
// operator confirms other page settings (their OK; a change of printer discards them, as Qt
// does).
class PaperPickedBefore : public QObject {
  public:
    PaperPickedBefore(QPrintDialog& dialog, const PrinterChoice& picked)
        : QObject(&dialog), dialog_(dialog), picked_(picked) {
        // The page settings are made when they are first opened (or when the dialog is
        // confirmed), and made again for each printer the operator selects.
        dialog.installEventFilter(this);
    }

    // The paper chosen for `printer` once the dialog is confirmed.
    QPageSize chosenFor(const QString& printer) const {
        if (confirmed_) return dialog_.printer()->pageLayout().pageSize();
        return printer == picked_.printer ? picked_.paper : QPageSize();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &dialog_) {
            if (event->type() == QEvent::ChildAdded) {
                QObject* child = static_cast<QChildEvent*>(event)->child();
                if (child->isWidgetType()) child->installEventFilter(this);
            }
        } else if (event->type() == QEvent::Show) {
            if (auto* settings = qobject_cast<QDialog*>(watched)) opening(settings);
        }
        return false;
    }

  private:
    void opening(QDialog* settings) {
        auto* sizes = settings->findChild<QComboBox*>("pageSizeCombo");
        if (!sizes) return;
        if (!settings->property(kWatched).toBool()) {
            settings->setProperty(kWatched, true);
            connect(settings, &QDialog::accepted, this,
                    [this, settings] { confirmed_ = settings; });
        }
        if (confirmed_ == settings || dialog_.printer()->printerName() != picked_.printer) return;
        for (int i = 0; i < sizes->count(); ++i) {
            const QVariant page = sizes->itemData(i);
            if (page.canConvert<QPageSize>() &&
                qvariant_cast<QPageSize>(page).isEquivalentTo(picked_.paper)) {
                sizes->setCurrentIndex(i);
                return;
            }
        }
    }

    static constexpr const char* kWatched = "zelvoraPaperWatched";
    QPrintDialog& dialog_;
    PrinterChoice picked_;
    QPointer<QDialog> confirmed_;  // the page settings the operator confirmed, while they last
};

PrintDialogChooser g_dialog;
PrinterChooser* g_chooser = &g_dialog;

}  // namespace

std::optional<PrinterChoice> chooseInPrintDialog(QPrintDialog& dialog,
                                                 const PrinterChoice& current) {
    const auto* paper = new PaperPickedBefore(dialog, current);
    if (WindowRegistry::instance().showModal(&dialog) != QDialog::Accepted) return std::nullopt;
    const QString printer = dialog.printer()->printerName();
    return PrinterChoice{printer, paper->chosenFor(printer)};
}

PrinterChooser& PrinterChooser::current() {
    return *g_chooser;
}

void PrinterChooser::install(PrinterChooser* chooser) {
    g_chooser = chooser ? chooser : &g_dialog;
}

}  // namespace zelvora
