#include "printing/PrinterChooser.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "printing/PagePrinter.h"
#include "printing/PrinterPaper.h"
#include "shell/common/Dialogs.h"

namespace zelvora {

namespace {

class PrintDialogChooser : public PrinterChooser {
  public:
    std::optional<PrinterChoice> choose(const PrinterChoice& current) override {
        if (QPrinterInfo::availablePrinters().isEmpty()) {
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
        QPrintDialog dialog(&printer, QApplication::activeWindow());
        dialog.setWindowTitle("Imprimir");
        // The choice is a printer: a file picked here would not be what the prints go to.
        dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return PrinterChoice{printer.printerName(), printer.pageLayout().pageSize()};
    }
};

PrintDialogChooser g_dialog;
PrinterChooser* g_chooser = &g_dialog;

}  // namespace

PrinterChooser& PrinterChooser::current() {
    return *g_chooser;
}

void PrinterChooser::install(PrinterChooser* chooser) {
    g_chooser = chooser ? chooser : &g_dialog;
}

}  // namespace zelvora
