/*
 * Sends raw jobs to the target named in the settings, through whichever port is installed. The
 * device port asks for that target at each job and passes it to sendTo(), which chooses between
 * the print server and a path.
 */
#include "printing/RawPort.h"

#include "core/Settings.h"
#include "core/WorkBeside.h"
#include "printing/PortEncoder.h"
#include "printing/PortWrite.h"
#include "printing/PrintDeadlines.h"
#include "printing/PrintServer.h"
#include "printing/PrinterWait.h"

namespace zelvora {

namespace {

class DevicePort : public RawPort {
  public:
    bool write(const QByteArray& bytes) override {
        const QString target = Settings::value(Settings::kLpt1Target);
        // Without a target the job fails before any wait is shown.
        if (target.isEmpty()) return false;
        PrinterWait wait;
        return sendTo(target, bytes, wait.working());
    }
};

DevicePort g_device;
RawPort* g_port = &g_device;

}  // namespace

RawPort& RawPort::current() {
    return *g_port;
}
void RawPort::install(RawPort* port) {
    g_port = port ? port : &g_device;
}

// The prefix match is case-sensitive: "lp:caixa" goes to the queue "caixa", while "LP:caixa" is
// taken as a path.
bool RawPort::sendTo(const QString& target, const QByteArray& bytes,
                     const std::function<void()>& working) {
    // A print queue that takes the bytes as they are; "lp:" alone is the server's default queue.
    if (target.startsWith("lp:"))
        return PrintServer::submit(
            {target.mid(3), "Zelvora", PrintServer::Job::Format::Raw, {}, false, bytes}, working);
    // Read on the calling thread, so the work on the other thread does not ask PrintDeadlines
    // itself.
    const auto idle = PrintDeadlines::current().port;
    return runBeside(working, [&] { return appendToPort(target, bytes, idle); });
}

QByteArray RawPort::encode(const QString& text) {
    return PortEncoder::forPort().encode(text);
}

}  // namespace zelvora
