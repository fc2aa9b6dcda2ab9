#pragma once

#include <QByteArray>

#include "printing/PagePrinter.h"

namespace zelvora {

// Sends one whole printout to its channel and tells the operator when it did not print:
// kNoPrinterMessage when the system has no printer, kPrintFailedMessage when the port or the
// printer refused the job. Build the whole printout first and send it once, so a failure never
// leaves half of it on paper. Each returns true when the printout went out.
namespace Printout {
// The "LPT1" port (RawPort).
bool toPort(const QByteArray& bytes);
// The raw port of the system's default printer (DefaultPrinterPort).
bool toDefaultPrinterPort(const QByteArray& bytes);
// The system printer (PagePrinter).
bool toPrinter(const PageDocument& document);
// Shows the message of a system-printer result that is not Printed; true when it is Printed.
bool report(PagePrinter::Result result);
}  // namespace Printout

}  // namespace zelvora
