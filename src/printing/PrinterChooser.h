#pragma once

#include <QPageSize>
#include <QString>
#include <optional>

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
    // nothing when the operator cancelled or no printer is installed (the operator was told).
    virtual std::optional<PrinterChoice> choose(const PrinterChoice& current) = 0;

    static PrinterChooser& current();
    // Installs a chooser (not owned); nullptr restores the print dialog.
    static void install(PrinterChooser* chooser);
};

}  // namespace zelvora
