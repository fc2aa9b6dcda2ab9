#pragma once

#include "gate/GatePrintContext.h"

namespace zelvora {

// "Relatório veículos no pátio": the hourly vehicles still in the car park, printed on the
// screen's channel. Both gate screens offer it; their system-printer forms differ a little.
namespace YardReport {

enum class Screen {
    GateDesk,   // ACESSO
    EntryOnly,  // entra
};

// Asks "Confirma impressão de relatório de veículos?" and prints the report on the context's
// channel; failures are reported to the operator.
void run(const GatePrintContext& context, Screen screen);

}  // namespace YardReport

}  // namespace zelvora
