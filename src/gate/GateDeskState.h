#pragma once

#include <QDate>
#include <QString>

#include "gate/ExitLookup.h"
#include "gate/GatePrintContext.h"

namespace zelvora {

// What the desk's entry side holds, for the work that records an entry.
struct DeskEntry {
    QString plate;           // A1, as typed
    QString model;           // A10
    QString colour;          // A9
    QString entryTime;       // A2
    QDate date;              // D (today when it cannot be read)
    QString entryFee;        // D5
    QString customerType;    // X1
    QString document;        // Text1: document number of the fee's cash row
    bool exitShown = false;  // a ticket looked up for exit is still on the desk
};

// The desk's exit fields the hand-over reads, once the lookup has loaded a stay.
struct DeskExit {
    QString ticket;     // nr
    QString plate;      // A1, the plate as stored
    QString exitPlate;  // A3
    QString model;      // A10
    QString colour;     // A9
    QString entryTime;  // A2
    QString exitTime;   // A4
    QString stayDate;   // DDX, the entry date
    QString dailyRate;  // ddd
    // The stay's length and price as the lookup worked them out; nothing before a lookup that
    // priced an open stay.
    std::optional<ExitStay> stay;
    GatePrintContext print;
};

}  // namespace zelvora
