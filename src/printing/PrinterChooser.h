#pragma once

#include <QString>
#include <optional>

namespace zelvora {

// The system's printer dialog: the operator picks one of the installed printers for the prints
// that follow. Production shows the print dialog; tests script the choice.
class PrinterChooser {
  public:
    virtual ~PrinterChooser() = default;
    // The printer chosen, starting from `current` (empty: the default printer); nothing when the
    // operator cancelled or no printer is installed (the operator was told).
    virtual std::optional<QString> choose(const QString& current) = 0;

    static PrinterChooser& current();
    // Installs a chooser (not owned); nullptr restores the print dialog.
    static void install(PrinterChooser* chooser);
};

}  // namespace zelvora
