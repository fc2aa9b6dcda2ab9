#pragma once

namespace zelvora {

class GateDesk;

// The desk's plate check and its monthly-customer panel.
namespace PlateCheck {

// Adds the panel's controls to the desk's Frame1 and the plate box's behaviour.
void buildPanel(GateDesk& desk);
// Runs when the entry plate box is left.
void checkPlate(GateDesk& desk);

}  // namespace PlateCheck

}  // namespace zelvora
