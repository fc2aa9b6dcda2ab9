#include "app/Wiring.h"

#include "checkout/ExitHandover.h"
#include "gate/EntryCommands.h"
#include "gate/EntryTicketDesk.h"
#include "gate/GateDesk.h"
#include "gate/PlateCheck.h"
#include "gate/YardReport.h"

namespace zelvora {

void wireWindows() {
    // The gate desk: F6 writes the entry, F2 hands the stay to the checkout dialog, the plate
    // check runs when the entry plate box is left, the tickets and the yard report print from the
    // menu and buttons.
    GateDeskActions gate;
    gate.recordEntry = &EntryCommands::recordEntry;
    gate.recordExit = &ExitHandover::run;
    gate.newStay = &EntryCommands::newStay;
    gate.carWash = &EntryCommands::carWash;
    gate.waitingTicket = &EntryTicketDesk::waitingTicket;
    gate.reprintEntry = &EntryTicketDesk::printEntry;
    gate.reprintExit = &EntryTicketDesk::printExitReprint;
    gate.yardReport = [](GateDesk& desk) {
        YardReport::run(desk.printContext(), YardReport::Screen::GateDesk);
    };
    gate.entryPlateLeft = &PlateCheck::checkPlate;
    gate.build.push_back(&PlateCheck::buildPanel);
    GateDesk::wire(gate);
}

}  // namespace zelvora
