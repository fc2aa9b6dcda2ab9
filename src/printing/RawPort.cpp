#include "printing/RawPort.h"

#include <QFile>
#include <QProcess>

#include "printing/PortEncoder.h"
#include "core/Settings.h"

namespace zelvora {

namespace {

class DevicePort : public RawPort {
  public:
    bool write(const QByteArray& bytes) override {
        const QString target = Settings::value(Settings::kLpt1Target);
        if (target.isEmpty()) return false;
        return sendTo(target, bytes);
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

bool RawPort::sendTo(const QString& target, const QByteArray& bytes) {
    if (target.startsWith("lp:")) {
        // A print queue that takes the bytes as they are. The queue name goes as one argument of
        // the program, never through a shell; "lp:" alone is the system's default queue.
        QStringList arguments;
        const QString queue = target.mid(3);
        if (!queue.isEmpty()) arguments << "-d" << queue;
        arguments << "-o"
                  << "raw";
        QProcess lp;
        lp.start("lp", arguments);
        if (!lp.waitForStarted(5000)) return false;
        lp.write(bytes);
        lp.closeWriteChannel();
        return lp.waitForFinished(30000) && lp.exitStatus() == QProcess::NormalExit &&
               lp.exitCode() == 0;
    }
    QFile port(target);
    if (!port.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) return false;
    const bool written = port.write(bytes) == bytes.size();
    port.close();
    return written && port.error() == QFileDevice::NoError;
}

QByteArray RawPort::encode(const QString& text) {
    return PortEncoder::forPort().encode(text);
}

}  // namespace zelvora
