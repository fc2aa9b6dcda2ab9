#pragma once

#include <QPageSize>
#include <QString>
#include <optional>

class QPrintDialog;

namespace zelvora {

// A printer picked in the print dialog and the paper picked for it there (none: the page the
// printer uses).
struct PrinterChoice {
    QString printer;
    QPageSize paper;
};

// The system's printer dialog: the operator picks one of the installed printers, and the paper
// when the dialog offers a choice, for the prints that follow. Production shows the print dialog;
// tests script the choice.
class PrinterChooser {
  public:
    virtual ~PrinterChooser() = default;
    // The printer and paper chosen, starting from `current` (an empty printer: the default one);
    // nothing when the operator cancelled, no printer is installed or the print server did not
    // answer in time (the operator was told).
    virtual std::optional<PrinterChoice> choose(const PrinterChoice& current) = 0;

    static PrinterChooser& current();
    // Installs a chooser (not owned); nullptr restores the print dialog.
    static void install(PrinterChooser* chooser);
};

// Shows the system's print dialog `dialog`, made on a printer that holds the printer and paper it
// opens on, as a modal window (WindowRegistry::showModal), and gives what the operator chose there,
// starting from `current` (its printer named): the printer, and the paper confirmed in the
// dialog's page settings; unless other page settings were confirmed, the paper picked before stays
// the choice for the printer it was picked for (the page settings open on it), and a printer it was
// not picked for gets none. Nothing when the operator cancelled.
std::optional<PrinterChoice> chooseInPrintDialog(QPrintDialog& dialog,
                                                 const PrinterChoice& current);

}  // namespace zelvora
