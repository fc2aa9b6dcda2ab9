// The order window's entry and exit slips, on the port printer or the system printer.
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include "carwash/OrderPosting.h"
#include "carwash/ServiceOrderWindow.h"
#include "carwash/ServiceOrders.h"
#include "core/Clock.h"
#include "printing/Printout.h"
#include "shell/common/Dialogs.h"
#include "shell/common/Guard.h"
#include "shell/common/ScreenHelpers.h"

namespace zelvora {

namespace {

const char* const kEntryQuestion = "Confirma impressão da entrada? Impressora ligada?";
const char* const kExitQuestion = "Confirma impressão da saída? Impressora ligada?";

}  // namespace

// An entry slip only prints. An exit slip must get through the posting first, and nothing is
// printed when that fails.
void ServiceOrderWindow::printSlip(OrderSlips::Kind kind) {
    // One reading of the clock, so the posting and the slip carry the same day.
    const QDateTime now = Clock::current().now();
    if (kind == OrderSlips::Kind::Exit) {
        // The exit slip posts the order's credit first (once per order), so the row is stored
        // whatever becomes of the print.
        bool failed = true;
        guardedRecord(
            [&] {
                ServiceOrderRecord order = shownOrder();
                order.number = ServiceOrders::padNumber(order.number);
                // A number changed after loading no longer means the stored order, so it is
                // handled as an unstored one.
                const bool stored = !loadedNumber_.isEmpty() && order.number == loadedNumber_;
                OrderPosting::SlipPosting posting;
                // An unstored order has no row to record the payment in; slipPaid_ stands in for
                // it, and a second exit slip skips the posting.
                if (stored || slipPaid_.isEmpty())
                    posting = OrderPosting::postExitSlip(order, stored, now.date(), read_);
                if (posting.posted) {
                    if (stored)
                        read_ = std::move(posting.read);
                    else
                        slipPaid_ = posting.cashRow;
                    // Only an open order is shown as closed; another status is left alone.
                    if (statusCombo_->currentText() == orderstatus::kOpen)
                        statusCombo_->setEditText(orderstatus::kClosed);
                }
                // Reached only when nothing above has thrown.
                failed = false;
            },
            [this] { showAsNow(); });
        if (failed) return;
    }
    // Taken after the posting, so the slip carries the updated status.
    const SlipContent slip{companyNameBox_->text(), companyPhoneBox_->text(),
                           companyCnpjBox_->text(), slipExtraLineBox_->text(), shownOrder()};
    // Answering no cancels the print alone.
    if (!askYesNo(kind == OrderSlips::Kind::Entry ? kEntryQuestion : kExitQuestion)) return;
    if (lpt1Option_->isChecked())
        Printout::toPort(OrderSlips::portJob(kind, slip, now));
    else
        Printout::toPrinter(OrderSlips::pageDocument(kind, slip, now));
}

}  // namespace zelvora
