/*
 * Links the desk to the ticket printouts: each function takes what it needs from the GateDesk,
 * hands it to EntryTicketPrint, and changes the desk only where the job calls for it. An entry
 * reprint ends in a desk reset and an exit reprint leaves the desk alone. A waiting ticket first
 * fills the entry fields, then has its row written, and prints by the number that row was given.
 */
#include "gate/EntryTicketDesk.h"

#include "core/Clock.h"
#include "core/PtBr.h"
#include "gate/EntryOrder.h"
#include "gate/EntryTicketPrint.h"
#include "gate/GateDesk.h"
#include "shell/common/Dialogs.h"
#include "shell/common/Guard.h"
#include "shell/common/Session.h"

namespace zelvora::EntryTicketDesk {

void printEntry(GateDesk& desk) {
    GatePrintContext c = desk.printContext();
    // Only the font size differs in this context; the channel stays, so EntryTicketPrint still
    // takes its system-printer branch.
    if (c.printsOnSystemPrinter()) c = desk.systemPrinterContext();
    const DeskExit exit = desk.exitState();
    const EntryTicketPrint::DeskState state{desk.ticketNumber(), exit.exitPlate, exit.exitTime,
                                            exit.colour};
    // Nothing goes on to the reset just as Printed does.
    if (EntryTicketPrint::printEntry(c, state) == EntryTicketPrint::Outcome::Failed) return;
    desk.limpa();
}

void printExitReprint(GateDesk& desk) {
    EntryTicketPrint::printExitReprint(desk.systemPrinterContext(), desk.ticketNumber(),
                                       desk.exitState().exitTime, desk.listedTotal());
}

void waitingTicket(GateDesk& desk) {
    const QDateTime now = Clock::current().now();
    desk.setEntryPlate(EntryOrder::kWaitingPlate);
    desk.setEntryModel(EntryOrder::kWaitingModel);
    desk.setEntryColour(QString());
    desk.setEntryTime(ptbr::formatTime(now.time()));
    desk.setDeskDate(now.date());

    const DeskEntry entry = desk.entryState();
    EntryDraft draft;
    draft.entryTime = entry.entryTime;
    draft.date = now.date();
    draft.entryFee = entry.entryFee;
    draft.customerType = entry.customerType;
    draft.operatorName = Session::current().operatorName();
    EntryWritten written;
    // The printout reads the row back by its number, so a write that did not go through ends here.
    if (!guarded([&] { written = EntryOrder::writeWaiting(draft); })) return;
    desk.setTicketNumber(written.ticketNumber);
    desk.setMonthlyPlateShown(false);
    EntryTicketPrint::printWaiting(desk.printContext(), written.ticketNumber);
}

}  // namespace zelvora::EntryTicketDesk
