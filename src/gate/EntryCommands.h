#pragma once

namespace zelvora {

class GateDesk;

// The desk's entry commands: "F6 Grava Entrada" and "F7 Lavacar" ("F3 Nova" is the desk's own
// reset, GateDesk::onNew).
namespace EntryCommands {

void recordEntry(GateDesk& desk);
void carWash(GateDesk& desk);

}  // namespace EntryCommands

}  // namespace zelvora
