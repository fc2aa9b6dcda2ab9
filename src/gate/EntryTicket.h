#pragma once

#include <QByteArray>
#include <QString>

#include "gate/TicketRecord.h"
#include "printing/PagePrinter.h"

namespace zelvora {

// The desk's fields the gate's tickets print with: the company header, the footer lines, the
// printer settings and the operator logged in at the time of printing.
struct TicketPrintContext {
    QString companyName;   // n1
    QString address;       // n2
    QString phoneLine;     // n3 ("Tel: " and the phone)
    QString cnpj;          // N4
    QString openingHours;  // N5
    QString note1;         // N6
    QString note2;         // N7
    QString note3;         // N8
    QString note4;         // N9
    QString channel;       // Label2: "LPT1" or "USB"
    QString fontSize;      // X5
    QString entryFee;      // D5
    QString operatorName;
};

// The layouts of the gate's tickets, byte for byte and line for line.
namespace EntryTicket {

inline constexpr const char* kChannelPort = "LPT1";
inline constexpr const char* kChannelSystemPrinter = "USB";
inline constexpr const char* kFontFamily = "ARIAL";

// The hyphen line of every ticket: one blank, 44 hyphens, two blanks.
QString rule();
// The Windows-printer font size: the text in X5, 9 when it is empty or not a size.
int fontPoints(const QString& fontSize);

// Raw port text (ESC/P), encoded in the port's code page. deskNumber is the desk's N and
// deskColour the text of the colour box at the time of printing (its line is left out when empty).
QByteArray portEntry(const TicketPrintContext& context, const TicketRecord& row,
                     const QString& deskNumber, const QString& deskColour);
QByteArray portExit(const TicketPrintContext& context, const TicketRecord& row);

// Windows-printer documents.
PageDocument pageEntry(const TicketPrintContext& context, const TicketRecord& row,
                       const QString& deskNumber);
PageDocument pageWaiting(const TicketPrintContext& context, const TicketRecord& row,
                         const QString& deskNumber);
PageDocument pageExitReprint(const TicketPrintContext& context, const TicketRecord& row,
                             const QString& deskNumber, const QString& deskExitTime,
                             const QString& deskTotal);

}  // namespace EntryTicket

}  // namespace zelvora
