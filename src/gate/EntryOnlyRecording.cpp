/*
 * Records an hourly entry from a copy of the screen's fields and calls back to the screen on the
 * way: entry time, fee notice, write, ticket number, print question. The order matters, since the
 * screen prints from the number that the written callback gave it. checkPlate() stands apart and
 * only looks up what to show for a plate.
 */
#include "gate/EntryOnlyRecording.h"

#include "catalogues/StayPricing.h"
#include "core/Clock.h"
#include "core/Plate.h"
#include "core/PtBr.h"
#include "data/DbError.h"
#include "gate/PlateLookup.h"
#include "shell/common/Dialogs.h"
#include "shell/common/Guard.h"

namespace zelvora::EntryOnlyRecording {

namespace {
constexpr const char* kAskPrint = "Imprimir o controle de entrada agora?";
}

EntryOnlyRun record(const EntryOnlyScreen& screen, const std::function<void()>& printTicket,
                    const EntryOnlyShown& shown) {
    EntryOnlyRun run;
    const QString plate = Plate::normalise(screen.plate);

    // The vehicle on the screen already has its ticket: a second press is not a second vehicle.
    if (!plate.isEmpty() && !screen.shownNumber.isEmpty() &&
        plate == Plate::normalise(screen.shownPlate)) {
        // The written callback is not called on this path: the screen still has the ticket number
        // it prints from.
        run.outcome = EntryOnlyOutcome::AlreadyWritten;
        if (askYesNo(kAskPrint) && printTicket) printTicket();
        return run;
    }

    const QDateTime now = Clock::current().now();
    if (!plate.isEmpty()) {
        run.entryTime = ptbr::formatTime(now.time());
        if (shown.entryTime) shown.entryTime(run.entryTime);
    }
    // Comes before the empty-plate return, so a fee that applies is announced even when no plate
    // was typed.
    if (EntryFee::applies(screen.entryFee)) showMessage(EntryOrder::feeNotice(screen.entryFee));
    if (plate.isEmpty()) return run;

    EntryDraft draft;
    draft.plate = plate;
    draft.model = screen.model;
    draft.colour = screen.colour;
    draft.entryTime = run.entryTime;
    draft.date = screen.today.isValid() ? screen.today : now.date();
    draft.entryFee = screen.entryFee;
    draft.customerType = QString("");
    // A null name becomes an empty, non-null string, the same form that customerType and document
    // get.
    draft.operatorName = screen.operatorName.isNull() ? QString("") : screen.operatorName;
    draft.document = QString("");
    try {
        run.written = EntryOrder::writeHourly(draft);
    } catch (const DbError& failure) {
        showMessage(failureText(failure));
        // run.entryTime stays filled after a failed write, so only the outcome tells that nothing
        // was recorded.
        run.outcome = EntryOnlyOutcome::Failed;
        return run;
    }
    run.outcome = EntryOnlyOutcome::Written;
    if (shown.written) shown.written(run.written);
    if (askYesNo(kAskPrint) && printTicket) printTicket();
    return run;
}

EntryOnlyPlate checkPlate(const QString& typed) {
    EntryOnlyPlate found;
    found.plate = Plate::normalise(typed);
    if (found.plate.isEmpty()) return found;
    if (const auto memory = PlateLookup::remembered(found.plate)) {
        found.model = memory->model;
        found.colour = memory->colour;
    }
    if (const auto monthly = PlateLookup::monthlyPlate(found.plate)) {
        // Set after the plate memory, so the registered model wins over the remembered one; the
        // colour still comes from memory.
        found.model = monthly->model;
        found.notices << "Aviso: Placa do mensalista: " + monthly->customerName;
        if (const auto customer = PlateLookup::customer(monthly->customerName))
            if (!customer->note.isEmpty()) found.notices << "Aviso: Obs.: " + customer->note;
    }
    return found;
}

}  // namespace zelvora::EntryOnlyRecording
