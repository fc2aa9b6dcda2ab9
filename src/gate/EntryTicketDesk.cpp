#include "gate/EntryTicketDesk.h"

#include "gate/EntryOrder.h"
#include "gate/EntryTicketPrint.h"
#include "gate/GateDesk.h"
#include "shell/MainWindow.h"
#include "shell/common/Clock.h"
#include "shell/common/Dialogs.h"
#include "shell/common/PtBr.h"

namespace zelvora::EntryTicketDesk {

void printEntry(GateDesk& desk) {
    GatePrintContext c = desk.printContext();
    if (c.printsOnSystemPrinter()) c = desk.systemPrinterContext();
    const EntryTicketPrint::DeskState state{desk.ticketNumber(), desk.fieldText("A3"),
                                            desk.fieldText("A4"), desk.fieldText("A9")};
    if (EntryTicketPrint::printEntry(c, state) == EntryTicketPrint::Outcome::Failed) return;
    desk.limpa();
}

void printExitReprint(GateDesk& desk) {
    EntryTicketPrint::printExitReprint(desk.systemPrinterContext(), desk.ticketNumber(),
                                       desk.fieldText("A4"), desk.fieldText("vlr"));
}

void waitingTicket(GateDesk& desk) {
    const QDateTime now = Clock::current().now();
    desk.setFieldText("A1", EntryOrder::kWaitingPlate);
    desk.setFieldText("A10", EntryOrder::kWaitingModel);
    desk.setFieldText("A9", QString());
    desk.setFieldText("A2", ptbr::formatTime(now.time()));
    desk.setFieldText("D", ptbr::formatDate(now.date()));

    EntryDraft draft;
    draft.entryTime = desk.fieldText("A2");
    draft.date = now.date();
    draft.entryFee = desk.fieldText("D5");
    draft.customerType = desk.fieldText("X1");
    draft.operatorName = MainWindow::currentOperator();
    EntryWritten written;
    try {
        written = EntryOrder::writeWaiting(draft);
    } catch (const DbError&) {
        showMessage(kNotDoneMessage);
        return;
    }
    desk.setTicketNumber(written.ticketNumber);
    desk.setFieldText("AVP", QString());
    EntryTicketPrint::printWaiting(desk.printContext(), written.ticketNumber);
}

}  // namespace zelvora::EntryTicketDesk
