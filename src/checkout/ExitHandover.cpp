#include "checkout/ExitHandover.h"

#include <QPointer>
#include <QTime>
#include <exception>

#include "catalogues/StayPricing.h"
#include "checkout/CheckoutDialog.h"
#include "core/Clock.h"
#include "core/Money.h"
#include "core/Plate.h"
#include "core/PtBr.h"
#include "data/Database.h"
#include "gate/ExitLookup.h"
#include "gate/GateDesk.h"
#include "shell/common/Dialogs.h"
#include "shell/common/Guard.h"

namespace zelvora {

CheckoutHandover ExitHandover::build(const DeskExit& desk, const QDate& today,
                                     const std::optional<MonthlyPlate>& monthly) {
    CheckoutHandover h;
    h.ticket = desk.ticket;
    h.storedPlate = desk.plate;
    h.plate = Plate::dashed(desk.plate);
    h.model = desk.model;
    h.colour = desk.colour;
    h.entryTime = desk.entryTime;
    h.exitTime = desk.exitTime;
    h.exitDate = ptbr::formatDate(today);
    h.dailyRate = desk.dailyRate;
    h.print = desk.print;

    const QDate entryDate = ptbr::parseDate(desk.stayDate);
    h.entryDate = entryDate.isValid() ? ptbr::formatDate(entryDate) : desk.stayDate;
    if (!desk.stay) return h;
    const ExitStay& stay = *desk.stay;
    // The length and the price as the lookup worked them out: they are not worked out again.
    if (stay.length) {
        h.days = QString::number(stay.length->days);
        h.stay = stay.length->key;
    }
    h.paidAtEntry = stay.paidAtEntry;
    StayPrice price = stay.price;
    if (monthly) {
        StayQuery query;
        query.customerType = StayPricing::kMonthly;
        query.paidAtEntry = stay.paidAtEntry;
        price = StayPricing::price(query);
        h.customerType = kMonthly;
    }
    h.price = price.price.format();
    if (price.prepaid) h.paid = h.price;
    return h;
}

void ExitHandover::run(GateDesk& desk) {
    DeskExit exit = desk.exitState();
    if (exit.ticket.isEmpty()) {
        showMessage(kNoNumber);
        desk.focusTicketNumber();
        return;
    }
    // The desk must describe the open stay whose number stands in nr: F2 before the lookup ran,
    // or after a number that matched no row, must not hand over the previous vehicle.
    if (!desk.holdsOpenStay()) {
        showMessage(kNoStay);
        desk.focusTicketNumber();
        return;
    }
    QString observation;
    std::optional<MonthlyPlate> monthly;
    try {
        monthly = PlateLookup::findMonthlyPlate(Plate::normalise(exit.exitPlate));
    } catch (const std::exception& failure) {
        // A monthly plate that cannot be read would be charged as a casual stay: nothing is
        // written, the exit can be tried again.
        showMessage(failureText(failure));
        desk.focusTicketNumber();
        return;
    }
    if (monthly) {
        desk.setEntryModel(monthly->model);
        showMessage(kMonthlyNotice + monthly->customerName);
        observation = kMonthly;
    }
    if (!exit.stay) {
        showMessage(kNoStay);
        desk.focusTicketNumber();
        return;
    }
    if (!askYesNo(kQuestion)) return;

    desk.setExitUnderWay(true);
    exit = desk.exitState();  // the model as the checks above left it
    CheckoutHandover handover = build(exit, Clock::current().today(), monthly);
    handover.observation = observation;

    // A fresh dialog for every hand-over: nothing of an earlier vehicle is carried into this one.
    WindowRegistry& registry = WindowRegistry::instance();
    if (QWidget* stale = registry.find(CheckoutDialog::kName)) {
        stale->close();
        delete stale;
    }
    auto* dialog = registry.load<CheckoutDialog>(CheckoutDialog::kName);
    if (!dialog) return;
    if (!dialog->fill(handover)) {
        // The car-wash file could not be read: nothing is written, the exit can be tried again.
        dialog->close();
        delete dialog;
        desk.setExitUnderWay(false);
        showMessage(kNotDoneMessage);
        return;
    }
    QPointer<GateDesk> guard(&desk);
    const int result = registry.showModal(dialog);
    if (!guard || result != QDialog::Accepted) return;
    // The stay is closed: the desk shows no ticket, no exit plate and no times any more.
    desk.setEntryLocked(false);
    desk.clearExit();
}

}  // namespace zelvora
