#include "gate/EntryTicketPrint.h"

#include <optional>

#include "data/DbError.h"
#include "gate/TicketStore.h"
#include "printing/Printout.h"
#include "shell/common/Dialogs.h"

namespace zelvora::EntryTicketPrint {

namespace {

constexpr const char* kNotDoneMessage = "Operação não realizada.";

// The ticket row, or nothing; a database that cannot be read is reported.
std::optional<TicketRecord> readTicket(const QString& number, bool& failed) {
    failed = false;
    try {
        if (number.isEmpty()) return std::nullopt;
        return TicketStore::load(number);
    } catch (const DbError&) {
        failed = true;
        showMessage(kNotDoneMessage);
        return std::nullopt;
    }
}

Outcome toPort(const QByteArray& bytes) {
    return Printout::toPort(bytes) ? Outcome::Printed : Outcome::Failed;
}

Outcome toPrinter(const PageDocument& document) {
    return Printout::toPrinter(document) ? Outcome::Printed : Outcome::Failed;
}

}  // namespace

Outcome printEntry(const GatePrintContext& context, const DeskState& desk) {
    bool failed = false;
    if (context.channel == EntryTicket::kChannelPort) {
        Outcome outcome = Outcome::Nothing;
        if (desk.exitPlate.isEmpty()) {
            const auto row = readTicket(desk.number, failed);
            if (failed) return Outcome::Failed;
            if (row) {
                outcome = toPort(EntryTicket::portEntry(context, *row, desk.number, desk.colour));
                if (outcome == Outcome::Failed) return outcome;
            }
        }
        if (!desk.exitTime.isEmpty()) {
            const auto row = readTicket(desk.number, failed);
            if (failed) return Outcome::Failed;
            if (row) {
                const Outcome exit = toPort(EntryTicket::portExit(context, *row));
                if (exit != Outcome::Nothing) outcome = exit;
            }
        }
        return outcome;
    }
    if (context.channel == EntryTicket::kChannelSystemPrinter) {
        const auto row = readTicket(desk.number, failed);
        if (failed) return Outcome::Failed;
        if (!row) return Outcome::Nothing;
        return toPrinter(EntryTicket::pageEntry(context, *row, desk.number));
    }
    return Outcome::Nothing;
}

Outcome printEntryOnly(const GatePrintContext& context, const QString& number,
                       const QString& colour) {
    if (context.printsOnSystemPrinter()) return printEntryOnlyPage(context, number);
    if (!context.printsOnPort()) return Outcome::Nothing;
    bool failed = false;
    const auto row = readTicket(number, failed);
    if (failed) return Outcome::Failed;
    if (!row) return Outcome::Nothing;
    return toPort(EntryTicket::portEntryOnly(context, *row, number, colour));
}

Outcome printEntryOnlyPage(const GatePrintContext& context, const QString& number) {
    bool failed = false;
    const auto row = readTicket(number, failed);
    if (failed) return Outcome::Failed;
    if (!row) return Outcome::Nothing;
    return toPrinter(EntryTicket::pageEntryOnly(context, *row, number));
}

Outcome printWaiting(const GatePrintContext& context, const QString& number) {
    bool failed = false;
    const auto row = readTicket(number, failed);
    if (failed) return Outcome::Failed;
    if (!row) return Outcome::Nothing;
    return toPrinter(EntryTicket::pageWaiting(context, *row, number));
}

Outcome printExitReprint(const GatePrintContext& context, const QString& number,
                         const QString& deskExitTime, const QString& deskTotal) {
    bool failed = false;
    const auto row = readTicket(number, failed);
    if (failed) return Outcome::Failed;
    if (!row) return Outcome::Nothing;
    return toPrinter(EntryTicket::pageExitReprint(context, *row, number, deskExitTime, deskTotal));
}

}  // namespace zelvora::EntryTicketPrint
