#pragma once

#include <QString>

#include "shell/common/Session.h"

namespace zelvora {

// The company and printer fields every gate printout prints with (the entry and waiting tickets,
// the exit receipt, the yard report, the one-off receipt), as the gate desk holds them: copied
// from the company record at the desk's load, with the current stay's number and the operator
// logged in at the time of printing.
struct GatePrintContext {
    QString companyName;   // n1
    QString address;       // n2
    QString phoneLine;     // n3: "Tel: " and the phone
    QString cnpj;          // N4
    QString ticketNumber;  // N: the current stay's number, or empty
    QString fontSize;      // X5: system-printer font size, may be empty
    QString channel;       // Label2: "LPT1", "USB" or anything else
    QString openingHours;  // N5
    QString note1;         // N6
    QString note2;         // N7
    QString note3;         // N8
    QString note4;         // N9
    QString entryFee;      // D5
    QString operatorName;

    // A system-printer print puts 9 into an empty font size; the screen keeps it.
    void fillEmptyFontSize() { fontSize = filledFontSize(fontSize); }

    bool printsOnPort() const { return channel == "LPT1"; }
    bool printsOnSystemPrinter() const { return channel == "USB"; }
};

}  // namespace zelvora
