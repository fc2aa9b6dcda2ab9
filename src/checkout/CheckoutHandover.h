#pragma once

#include <QString>

#include "gate/GatePrintContext.h"

namespace zelvora {

// The stay the gate desk hands to the checkout dialog FEFE at the exit. Every text is as the
// dialog shows it.
struct CheckoutHandover {
    QString ticket;        // Text1 and CONTROLE: the five-digit ticket number
    QString storedPlate;   // the plate as stored on the ticket row, without dash
    QString plate;         // A1: first three characters, "-", the next four
    QString model;         // A10
    QString colour;        // A9
    QString entryTime;     // A2 "hh:mm"
    QString exitTime;      // A4 "hh:mm"
    QString stay;          // Text2: "hh:mm", total hours when the stay spans days
    QString entryDate;     // Label2 dd/mm/yyyy
    QString exitDate;      // Label3 dd/mm/yyyy
    QString days;          // Label4: calendar days from entry to exit, empty when unknown
    QString price;         // A7 "###,##0.00"
    QString paid;          // A5: the fee, when the stay was paid at its entry
    QString customerType;  // Combo2: "MENSALISTA" for a monthly customer's plate
    QString observation;   // OB: "MENSALISTA" for a monthly customer's plate
    QString dailyRate;     // the desk's daily rate "###,##0.00"
    QString paidAtEntry;   // what the ticket holds as paid at the entry ("" when nothing)
    GatePrintContext print;
};

}  // namespace zelvora
