#pragma once

#include "gate/EntryTicket.h"

namespace zelvora {

class GateDesk;

// The desk's ticket printouts: "Reimpressão Entrada", "Reimpressão Saida" and "Imprime Senha".
namespace EntryTicketDesk {

// The entry ticket of the ticket in N on the desk's channel, then the desk reset. After a printer
// failure the desk is left as it was, so that the ticket can be printed again.
void printEntry(GateDesk& desk);
// The exit reprint of the ticket in N on the Windows printer.
void printExitReprint(GateDesk& desk);
// Writes a numbered waiting ticket and prints it on the Windows printer.
void waitingTicket(GateDesk& desk);

}  // namespace EntryTicketDesk

}  // namespace zelvora
