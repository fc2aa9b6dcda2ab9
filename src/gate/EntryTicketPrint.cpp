/*
 * Prints one ticket on the port or the system printer and reduces the result to an Outcome. The
 * row is read from TicketStore by its number, EntryTicket turns it into bytes or a page, and
 * Printout sends that. readTicket keeps a missing row apart from a failed read, and withTicket
 * maps the two to Nothing and Failed. The functions differ in which layout they build and in
 * whether they look at the context's channel at all.
 */
#include "gate/EntryTicketPrint.h"

#include <functional>
#include <optional>

#include "data/DbError.h"
#include "gate/TicketStore.h"
#include "printing/Printout.h"
#include "shell/common/Dialogs.h"
#include "shell/common/Guard.h"

namespace zelvora::EntryTicketPrint {

namespace {

// The ticket row, or nothing; a database that cannot be read is reported.
std::optional<TicketRecord> readTicket(const QString& number, bool& failed) {
    failed = false;
    try {
        // An empty number means no ticket is chosen, so it counts as a missing row without asking
        // the database.
        if (number.isEmpty()) return std::nullopt;
        return TicketStore::load(number);
    } catch (const DbError& failure) {
        // The empty result alone would look like a missing row; this flag lets the caller answer
        // Failed instead of Nothing.
        failed = true;
        showMessage(failureText(failure));
        return std::nullopt;
    }
}

Outcome toPort(const QByteArray& bytes) {
    return Printout::toPort(bytes) ? Outcome::Printed : Outcome::Failed;
}

Outcome toPrinter(const PageDocument& document) {
    return Printout::toPrinter(document) ? Outcome::Printed : Outcome::Failed;
}

// Prints the ticket numbered `number` through print(row); no row prints nothing, a database that
// cannot be read is a failure (reported).
Outcome withTicket(const QString& number,
                   const std::function<Outcome(const TicketRecord&)>& print) {
    bool failed = false;
    const auto row = readTicket(number, failed);
    if (failed) return Outcome::Failed;
    if (!row) return Outcome::Nothing;
    return print(*row);
}

}  // namespace

Outcome printEntry(const GatePrintContext& context, const DeskState& desk) {
    bool failed = false;
    if (context.printsOnPort()) {
        Outcome outcome = Outcome::Nothing;
        // The two port tickets are tested separately, so one call can send both, one or none. With
        // no exit plate and an exit time of "10:30", both go out, the entry ticket first.
        if (desk.exitPlate.isEmpty()) {
            const auto row = readTicket(desk.number, failed);
            if (failed) return Outcome::Failed;
            if (row) {
                outcome = toPort(EntryTicket::portEntry(context, *row, desk.number, desk.colour));
                // A failed entry ticket ends the call, so the exit ticket is not tried on a port
                // that has just failed.
                if (outcome == Outcome::Failed) return outcome;
            }
        }
        if (!desk.exitTime.isEmpty()) {
            const auto row = readTicket(desk.number, failed);
            if (failed) return Outcome::Failed;
            if (row) {
                const Outcome exit = toPort(EntryTicket::portExit(context, *row));
                // toPort answers Printed or Failed, so the exit ticket's result replaces the entry
                // ticket's: printed, then failed, is reported as Failed.
                if (exit != Outcome::Nothing) outcome = exit;
            }
        }
        return outcome;
    }
    if (context.printsOnSystemPrinter())
        return withTicket(desk.number, [&](const TicketRecord& row) {
            return toPrinter(EntryTicket::pageEntry(context, row, desk.number));
        });
    return Outcome::Nothing;
}

Outcome printEntryOnly(const GatePrintContext& context, const QString& number,
                       const QString& colour) {
    // The page ticket is built without the colour, so `colour` matters on the port alone.
    if (context.printsOnSystemPrinter()) return printEntryOnlyPage(context, number);
    if (!context.printsOnPort()) return Outcome::Nothing;
    return withTicket(number, [&](const TicketRecord& row) {
        return toPort(EntryTicket::portEntryOnly(context, row, number, colour));
    });
}

Outcome printEntryOnlyPage(const GatePrintContext& context, const QString& number) {
    return withTicket(number, [&](const TicketRecord& row) {
        return toPrinter(EntryTicket::pageEntryOnly(context, row, number));
    });
}

Outcome printWaiting(const GatePrintContext& context, const QString& number) {
    return withTicket(number, [&](const TicketRecord& row) {
        return toPrinter(EntryTicket::pageWaiting(context, row, number));
    });
}

Outcome printExitReprint(const GatePrintContext& context, const QString& number,
                         const QString& deskExitTime, const QString& deskTotal) {
    return withTicket(number, [&](const TicketRecord& row) {
        return toPrinter(
            EntryTicket::pageExitReprint(context, row, number, deskExitTime, deskTotal));
    });
}

}  // namespace zelvora::EntryTicketPrint
