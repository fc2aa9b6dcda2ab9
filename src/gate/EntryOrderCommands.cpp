// The desk's entry commands: "F6 Grava Entrada" and "F7 Lavacar".

#include <QFrame>

#include "gate/CarWashHandover.h"
#include "gate/EntryCommands.h"
#include "gate/EntryOrder.h"
#include "gate/EntryTicketDesk.h"
#include "gate/GateDesk.h"
#include "core/Clock.h"
#include "shell/common/Dialogs.h"
#include "core/PtBr.h"
#include "shell/common/Session.h"

namespace zelvora {

namespace {

// "F6 Grava Entrada".
void recordEntry(GateDesk& desk) {
    // A ticket looked up for exit is still on the desk: its plate and model are not a new
    // vehicle's. Nothing is written and the exit stays on the desk, ready for F2.
    const DeskEntry entry = desk.entryState();
    if (entry.exitShown) {
        showMessage("Primeiro entre com os dados do veículo.");
        return;
    }

    EntryDraft draft;
    draft.plate = entry.plate;
    draft.model = entry.model;
    draft.colour = entry.colour;
    draft.date = entry.date;
    draft.entryFee = entry.entryFee;
    draft.customerType = entry.customerType;
    draft.operatorName = Session::current().operatorName();
    draft.document = entry.document;

    // The panel closes with the entry; its plate, still in the box, is not announced again.
    if (!draft.plate.isEmpty() && draft.model != EntryOrder::kWaitingModel)
        desk.monthlyPanel()->hide();

    // The entry time shows before the fee notice and the question, the new ticket's number
    // before the print question.
    EntryShown shown;
    shown.entryTime = [&desk](const QString& time) { desk.setEntryTime(time); };
    shown.written = [&desk](const EntryWritten& written) {
        desk.setTicketNumber(written.ticketNumber);
        desk.setMonthlyPlateShown(false);
    };
    const EntryRun run = EntryOrder::order(
        draft, false, [&desk](const EntryWritten&) { EntryTicketDesk::printEntry(desk); }, shown);
    switch (run.outcome) {
        case EntryOutcome::MissingPlate:
            desk.focusEntryPlate();
            return;
        case EntryOutcome::WaitingModel:
        case EntryOutcome::ExitLookup:
            return;
        case EntryOutcome::Declined:
            desk.clearEntryVehicle();
            return;
        case EntryOutcome::Failed:
            // Nothing was written: the boxes stay for another try.
            return;
        case EntryOutcome::Written:
            desk.onNew();
            desk.clearEntryVehicle();
            return;
    }
}

// "F7 Lavacar": a new car-wash order for the vehicle on the desk.
void carWash(GateDesk& desk) {
    const DeskEntry entry = desk.entryState();
    openCarWashOrder(WashOrderPrefill{entry.plate, entry.model});
}

}  // namespace

void EntryCommands::recordEntry(GateDesk& desk) {
    zelvora::recordEntry(desk);
}
void EntryCommands::carWash(GateDesk& desk) {
    zelvora::carWash(desk);
}

}  // namespace zelvora
