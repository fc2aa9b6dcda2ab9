/*
 * Sends raw bytes to a target read afresh from the settings for each write, behind a port pointer
 * that install can swap.
 */
#include "printing/DefaultPrinterPort.h"

#include "core/Settings.h"
#include "printing/PrinterWait.h"

namespace zelvora::DefaultPrinterPort {

namespace {

class SystemQueuePort : public RawPort {
  public:
    bool write(const QByteArray& bytes) override {
        const QString target = Settings::value(Settings::kPrinterPortTarget);
        PrinterWait wait;
        // With no target set, "lp:" names no queue and so means the default one.
        return sendTo(target.isEmpty() ? QString("lp:") : target, bytes, wait.working());
    }
};

SystemQueuePort g_queue;
RawPort* g_port = &g_queue;

}  // namespace

RawPort& current() {
    return *g_port;
}

void install(RawPort* port) {
    g_port = port ? port : &g_queue;
}

PortEncoder encoder() {
    return PortEncoder(Settings::value(Settings::kPrinterPortCodePage));
}

}  // namespace zelvora::DefaultPrinterPort
