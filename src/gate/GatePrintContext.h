#pragma once

#include <QString>

namespace zelvora {

// The company and printer fields the desk's tickets, the exit receipt and the one-off receipt
// print with, as the gate desk copied them at its load.
struct GatePrintContext {
    QString companyName;     // n1
    QString address;         // n2
    QString phoneLine;       // n3: "Tel: " and the phone
    QString cnpj;            // N4
    QString ticketNumber;    // N: the current stay's number, or empty
    QString fontSize;        // X5: Windows-printer font size, may be empty
    QString printerChannel;  // Label2: "LPT1", "USB" or anything else

    bool printsOnPort() const { return printerChannel == "LPT1"; }
    bool printsOnSystemPrinter() const { return printerChannel == "USB"; }
};

}  // namespace zelvora
