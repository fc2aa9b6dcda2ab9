#pragma once

#include "printing/PortEncoder.h"
#include "printing/RawPort.h"

namespace zelvora {

// The second raw channel: the port of the system's default printer, for the dot-matrix
// printouts that go there rather than to "LPT1". Production writes to the target in zelvora.ini
// (Printing/PrinterPortTarget: a device, a file, or "lp:QUEUE"); when it is empty, a raw job goes
// to the system's default print queue. Tests capture the bytes.
namespace DefaultPrinterPort {
RawPort& current();
// Installs a port (not owned); nullptr restores the real one.
void install(RawPort* port);
// The encoder of this channel's code page (Printing/PrinterPortCodePage, Windows-1252 by default).
PortEncoder encoder();
}  // namespace DefaultPrinterPort

}  // namespace zelvora
