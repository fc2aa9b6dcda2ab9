#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "gate/EntryOrder.h"

namespace zelvora {

// What the entry-only screen holds when "Grava Entrada" is pressed.
struct EntryOnlyScreen {
    QString plate;         // A1, as shown
    QString model;         // A10, as shown
    QString colour;        // A9
    QDate today;           // D (the clock's date when it is not a date)
    QString entryFee;      // D5, the company's fixed entry fee copied at the opening
    QString operatorName;  // the operator logged in now, empty when nobody is
    // The entry still on the screen: the number of the ticket written for it (N) and its plate.
    // Empty once the screen has been cleared.
    QString shownNumber;
    QString shownPlate;
};

enum class EntryOnlyOutcome {
    NoPlate,         // no plate: nothing written (the fee notice, when charged, was the only box)
    AlreadyWritten,  // the entry on the screen has its ticket already: nothing written again
    Failed,          // a write failed: nothing written, the operator was told
    Written,
};

// What the screen shows while the entry is recorded: the entry time (before the fee notice) and
// the written ticket (before the print question).
struct EntryOnlyShown {
    std::function<void(const QString& entryTime)> entryTime;
    std::function<void(const EntryWritten& written)> written;
};

struct EntryOnlyRun {
    EntryOnlyOutcome outcome = EntryOnlyOutcome::NoPlate;
    QString entryTime;  // "hh:mm"; empty when nothing was to be written
    EntryWritten written;
};

// What leaving the plate box finds for the plate.
struct EntryOnlyPlate {
    QString plate;                  // the plate as the screen keeps it (Plate::normalise)
    std::optional<QString> model;   // replaces the model text when set
    std::optional<QString> colour;  // replaces the colour text when set
    QStringList notices;            // the warnings to show, in order
};

// The data work of the entry-only screen: every entry is an hourly vehicle's (type "0", no
// monthly count, also for a monthly customer's plate); the fee row, the ticket and the plate
// memory are written together or not at all.
namespace EntryOnlyRecording {

// "Grava Entrada": the entry time, the fee notice, the writing and the print question; printTicket
// runs when the operator answers Yes. Pressed again while the entry on the screen already has its
// ticket (same plate), nothing is written and only the print question is asked again.
EntryOnlyRun record(const EntryOnlyScreen& screen, const std::function<void()>& printTicket,
                    const EntryOnlyShown& shown = {});

// The plate check of a plate box left with a plate in it: the plate memory's model and colour,
// then a monthly customer's registered model with the customer's name and note. Files that cannot
// be read count as holding nothing. An empty plate finds nothing.
EntryOnlyPlate checkPlate(const QString& typed);

}  // namespace EntryOnlyRecording

}  // namespace zelvora
