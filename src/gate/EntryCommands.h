#pragma once

namespace zelvora {

class GateDesk;

// The desk's entry commands: "F6 Grava Entrada", "F3 Nova" and "F7 Lavacar".
namespace EntryCommands {

void recordEntry(GateDesk& desk);
void newStay(GateDesk& desk);
void carWash(GateDesk& desk);

}  // namespace EntryCommands

}  // namespace zelvora
