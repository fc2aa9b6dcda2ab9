#include "printing/PrinterChooser.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "printing/PagePrinter.h"
#include "shell/common/Dialogs.h"

namespace zelvora {

namespace {

class PrintDialogChooser : public PrinterChooser {
  public:
    std::optional<QString> choose(const QString& current) override {
        if (QPrinterInfo::availablePrinters().isEmpty()) {
            showMessage(kNoPrinterMessage);
            return std::nullopt;
        }
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(current.isEmpty() ? QPrinterInfo::defaultPrinter().printerName()
                                                 : current);
        QPrintDialog dialog(&printer, QApplication::activeWindow());
        dialog.setWindowTitle("Imprimir");
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return printer.printerName();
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
