#pragma once

#include <QByteArray>
#include <QString>

#include "gate/GatePrintContext.h"
#include "gate/TicketRecord.h"
#include "printing/PagePrinter.h"

namespace zelvora {

// The layouts of the gate's tickets, byte for byte and line for line.
namespace EntryTicket {

inline constexpr const char* kChannelPort = "LPT1";
inline constexpr const char* kChannelSystemPrinter = "USB";
inline constexpr const char* kFontFamily = "ARIAL";

// The hyphen line of every ticket: one blank, 44 hyphens, two blanks.
QString rule();

// Raw port text (ESC/P), encoded in the port's code page. deskNumber is the desk's N and
// deskColour the text of the colour box at the time of printing (its line is left out when empty).
QByteArray portEntry(const GatePrintContext& context, const TicketRecord& row,
                     const QString& deskNumber, const QString& deskColour);
QByteArray portExit(const GatePrintContext& context, const TicketRecord& row);

// The entry-only screen's port ticket: screenNumber is the screen's N and screenColour the text of
// its colour box at the time of printing (its line is left out when empty).
QByteArray portEntryOnly(const GatePrintContext& context, const TicketRecord& row,
                         const QString& screenNumber, const QString& screenColour);

// Windows-printer documents.
PageDocument pageEntry(const GatePrintContext& context, const TicketRecord& row,
                       const QString& deskNumber);
// The entry-only screen's ticket: the entry ticket's fee block, its own indents and all four note
// lines.
PageDocument pageEntryOnly(const GatePrintContext& context, const TicketRecord& row,
                           const QString& screenNumber);
PageDocument pageWaiting(const GatePrintContext& context, const TicketRecord& row,
                         const QString& deskNumber);
PageDocument pageExitReprint(const GatePrintContext& context, const TicketRecord& row,
                             const QString& deskNumber, const QString& deskExitTime,
                             const QString& deskTotal);

}  // namespace EntryTicket

}  // namespace zelvora
