/*
 * Takes a vehicle's entry from the desk's draft to committed rows. The entry run checks the draft,
 * stamps the time, asks the operator and then calls writeEntry. The three public writers differ
 * only in how they prepare the draft and in two flags, monthly and fee posting, which they pass to
 * the private write, where one transaction does the database work. Nothing is kept between calls:
 * results go back through the callbacks and the returned value.
 */
#include "gate/EntryOrder.h"

#include "catalogues/StayPricing.h"
#include "core/Clock.h"
#include "core/Money.h"
#include "core/Plate.h"
#include "core/PtBr.h"
#include "data/Database.h"
#include "gate/PlateLookup.h"
#include "gate/TicketStore.h"
#include "ledger/CashBook.h"
#include "shell/common/Dialogs.h"
#include "shell/common/Guard.h"

namespace zelvora {

QString EntryOrder::feeNotice(const QString& entryFee) {
    return "Pagamento na entrada R$ :  " + EntryFee::charged(entryFee).value_or(Money()).format();
}

bool EntryOrder::isMonthlyPlate(const QString& plate) {
    return PlateLookup::findMonthlyPlate(plate).has_value();
}

EntryRun EntryOrder::order(EntryDraft draft, bool exitLookupShown,
                           const std::function<void(const EntryWritten&)>& printTicket,
                           const EntryShown& shown) {
    EntryRun run;
    draft.plate = Plate::normalise(draft.plate);
    if (draft.plate.isEmpty() || exitLookupShown) {
        showMessage("Primeiro entre com os dados do veículo.");
        // The exit lookup wins when both conditions hold, so a desk showing an exit is not
        // reported as a missing plate.
        run.outcome = exitLookupShown ? EntryOutcome::ExitLookup : EntryOutcome::MissingPlate;
        return run;
    }
    if (draft.model == kWaitingModel) {
        run.outcome = EntryOutcome::WaitingModel;
        return run;
    }
    // One clock reading gives both the time and the fallback date, so the two cannot fall on
    // different sides of midnight. The time replaces whatever the draft held; a valid draft date
    // is kept.
    const QDateTime now = Clock::current().now();
    run.entryTime = ptbr::formatTime(now.time());
    draft.entryTime = run.entryTime;
    if (!draft.date.isValid()) draft.date = now.date();
    if (shown.entryTime) shown.entryTime(run.entryTime);

    if (EntryFee::applies(draft.entryFee)) showMessage(feeNotice(draft.entryFee));
    if (!askYesNo("Deseja registrar a entrada do veículo agora?")) {
        run.outcome = EntryOutcome::Declined;
        return run;
    }
    try {
        run.written = writeEntry(draft);
    } catch (const DbError& failure) {
        showMessage(failureText(failure));
        run.outcome = EntryOutcome::Failed;
        return run;
    }
    run.outcome = EntryOutcome::Written;
    if (shown.written) shown.written(run.written);
    // The entry is already committed here, so answering No only skips the paper.
    if (askYesNo("Imprimir o controle de entrada agora?") && printTicket) printTicket(run.written);
    return run;
}

EntryWritten EntryOrder::writeEntry(const EntryDraft& typed) {
    EntryDraft draft = typed;
    draft.plate = Plate::normalise(typed.plate);
    // The model test comes first and ignores case: a model of "senha" skips the customer lookup
    // altogether.
    const bool monthly =
        draft.model.compare(kWaitingModel, Qt::CaseInsensitive) != 0 && isMonthlyPlate(draft.plate);
    return write(draft, monthly, true);
}

EntryWritten EntryOrder::writeHourly(const EntryDraft& typed) {
    EntryDraft draft = typed;
    draft.plate = Plate::normalise(typed.plate);
    return write(draft, false, true);
}

// The caller must fill in the time and date, as only the entry run stamps them.
EntryWritten EntryOrder::writeWaiting(const EntryDraft& draft) {
    EntryDraft waiting = draft;
    waiting.plate = kWaitingPlate;
    waiting.model = kWaitingModel;
    waiting.colour.clear();
    return write(waiting, false, false);
}

EntryWritten EntryOrder::write(const EntryDraft& d, bool monthly, bool postFee) {
    const bool fee = EntryFee::applies(d.entryFee);
    // Both conditions must hold: a waiting ticket passes false and gets no cash row even when a
    // fee is set, while a monthly plate is still charged it.
    postFee = postFee && fee;

    Database db = Database::open(TicketRecord::kFile);
    db.attach(TicketStore::kPlateMemoryFile, "placax");
    if (monthly) db.attach(PlateLookup::kEntriesFile, "mensa");
    if (postFee) db.attach("Caixa.Mdb", "caixa");

    EntryWritten written;
    written.monthly = monthly;
    // The files are attached before this point so that the single commit covers them all; an
    // exception on the way leaves without reaching it.
    Transaction tx(db);

    if (monthly) PlateLookup::recordEntry(db, "mensa", d.date, d.entryTime, d.plate);

    if (postFee) {
        // An entry time of "08:15" gives the form "08:15-". With no colour, the history still ends
        // in its separator.
        written.cashNumber = CashBook::append(
            db,
            CashBook::entry({.kind = CashBook::kCredit,
                             .document = d.document,
                             .form = d.entryTime + "-",
                             .amount = Money::parseOrZero(d.entryFee),
                             .history = d.plate + "  -  " + d.model + "  -  " + d.colour,
                             .operatorName = d.operatorName,
                             .date = d.date}),
            "caixa");
    }

    NewTicket ticket;
    ticket.plate = d.plate;
    ticket.model = d.model;
    ticket.colour = d.colour;
    ticket.entryTime = d.entryTime;
    ticket.date = d.date;
    ticket.monthly = monthly;
    // The ticket holds the fee only when its cash row is written with it: that is what the stay
    // paid at its entry.
    ticket.entryFee = postFee ? d.entryFee : QString();
    ticket.customerType = d.customerType;
    ticket.operatorName = d.operatorName;
    // An entry is never written closed: no exit time goes with it.
    written.ticketNumber = TicketStore::writeIn(db, ticket, "main", "placax").number;

    tx.commit();
    return written;
}

}  // namespace zelvora
