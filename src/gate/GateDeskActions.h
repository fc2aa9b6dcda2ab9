#pragma once

#include <functional>
#include <vector>

namespace zelvora {

class GateDesk;

// The work of the desk's commands that lives outside the desk itself (the entry order, the
// exit hand-over, the tickets, the plate check). Each is called by the desk's slot of the same
// name (GateDesk::onRecordEntry() calls recordEntry, ...); an empty one leaves the command doing
// nothing. The program sets them once at start-up (src/app/Wiring.cpp) with GateDesk::wire().
struct GateDeskActions {
    using Action = std::function<void(GateDesk&)>;

    Action recordEntry;     // F6, Command5 "F6 Grava Entrada"
    Action recordExit;      // F2, Command6 "F2 Grava Saída"
    Action carWash;         // F7, Command4 "F7 Lavacar"
    Action waitingTicket;   // Command9 "Imprime Senha"
    Action reprintEntry;    // menu dfdfd "Reimpressão Entrada"
    Action reprintExit;     // menu dfgdfgdf "Reimpressão Saida"
    Action yardReport;      // menu sdsd "Relatório veículos no pátio"
    Action entryPlateLeft;  // the entry plate box A1 left (plate check)
    // Run at the end of the desk's construction, before its load: add controls (the monthly panel
    // Frame1's content, extra buttons) and wire them.
    std::vector<Action> build;
};

}  // namespace zelvora
