#pragma once

#include <QByteArray>
#include <QDateTime>
#include <vector>

#include "gate/GatePrintContext.h"
#include "gate/TicketRecord.h"
#include "printing/PagePrinter.h"

namespace zelvora {

// "Relatório veículos no pátio": the hourly vehicles still in the car park, printed on the
// screen's channel. Both gate screens offer it; their system-printer forms differ a little.
namespace YardReport {

enum class Screen {
    GateDesk,   // ACESSO
    EntryOnly,  // entra
};

inline constexpr const char* kQuestion = "Confirma impressão de relatório de veículos?";

// Asks "Confirma impressão de relatório de veículos?" and prints the report on the context's
// channel; failures are reported to the operator.
void run(const GatePrintContext& context, Screen screen);

// The two forms of the report over the listed vehicles (in the order given), as printed at `now`.
// The port form is the same on both screens.
QByteArray portReport(const GatePrintContext& context, const std::vector<TicketRecord>& rows,
                      const QDateTime& now);
PageDocument pageReport(const GatePrintContext& context, const std::vector<TicketRecord>& rows,
                        const QDateTime& now, Screen screen);

}  // namespace YardReport

}  // namespace zelvora
