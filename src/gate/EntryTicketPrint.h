#pragma once

#include <QString>

#include "gate/EntryTicket.h"

namespace zelvora {

// Sending the gate's tickets to their printer. A printout is built whole before anything is sent,
// so a failure never leaves half a ticket; the failure is reported to the operator.
namespace EntryTicketPrint {

enum class Outcome {
    Printed,  // at least one printout went out
    Nothing,  // no ticket to print, or a channel that prints nothing
    Failed,   // the printer or the database failed; the operator was told
};

// What the desk holds when a ticket is printed.
struct DeskState {
    QString number;     // N
    QString exitPlate;  // A3: plate of a ticket looked up at the exit
    QString exitTime;   // A4: exit time of that ticket
    QString colour;     // A9
};

// The entry ticket of the ticket in N on the desk's channel: the port ("LPT1") gets the entry
// ticket while no exit plate is shown and the exit ticket while an exit time is shown; the Windows
// printer ("USB") gets the entry ticket; any other channel text prints nothing.
Outcome printEntry(const GatePrintContext& context, const DeskState& desk);
// The entry-only screen's ticket of the ticket in N on the screen's channel: the port ("LPT1")
// gets its port ticket with the colour box's text, the Windows printer ("USB") its page ticket;
// any other channel text prints nothing.
Outcome printEntryOnly(const GatePrintContext& context, const QString& number,
                       const QString& colour);
// The entry-only screen's page ticket of the ticket in N, whatever the channel.
Outcome printEntryOnlyPage(const GatePrintContext& context, const QString& number);
// The numbered waiting ticket of the ticket in N, always on the Windows printer.
Outcome printWaiting(const GatePrintContext& context, const QString& number);
// The exit reprint of the ticket in N, always on the Windows printer, with the desk's exit time
// and total.
Outcome printExitReprint(const GatePrintContext& context, const QString& number,
                         const QString& deskExitTime, const QString& deskTotal);

}  // namespace EntryTicketPrint

}  // namespace zelvora
