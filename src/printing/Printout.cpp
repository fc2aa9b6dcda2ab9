/*
 * Turns each channel's outcome into a bool and, on failure, a message to the operator: the raw
 * ports' bool passes through sent(), the page printer's Result through report().
 */
#include "printing/Printout.h"

#include "printing/DefaultPrinterPort.h"
#include "printing/RawPort.h"
#include "shell/common/Dialogs.h"

namespace zelvora::Printout {

namespace {
bool sent(bool written) {
    if (!written) showMessage(kPrintFailedMessage);
    return written;
}
}  // namespace

bool toPort(const QByteArray& bytes) {
    return sent(RawPort::current().write(bytes));
}

bool toDefaultPrinterPort(const QByteArray& bytes) {
    return sent(DefaultPrinterPort::current().write(bytes));
}

bool report(PagePrinter::Result result) {
    switch (result) {
        case PagePrinter::Result::Printed:
            return true;
        case PagePrinter::Result::NoPrinter:
            showMessage(kNoPrinterMessage);
            return false;
        case PagePrinter::Result::Failed:
            // Leaves the switch for the general failure message below it.
            break;
    }
    showMessage(kPrintFailedMessage);
    return false;
}

bool toPrinter(const PageDocument& document) {
    return report(PagePrinter::current().print(document));
}

}  // namespace zelvora::Printout
