#include "printing/RawPort.h"

#include <QFile>
#include <QProcess>
#include <QStringEncoder>

#include "shell/common/Cp1252.h"
#include "shell/common/Settings.h"

namespace zelvora {

namespace {

class DevicePort : public RawPort {
  public:
    bool write(const QByteArray& bytes) override {
        const QString target = Settings::value(Settings::kLpt1Target);
        if (target.isEmpty()) return false;
        if (target.startsWith("lp:")) {
            // A CUPS queue that takes the bytes as they are; the queue name goes as one argument.
            QProcess lp;
            lp.start("lp", {"-d", target.mid(3), "-o", "raw"});
            if (!lp.waitForStarted(5000)) return false;
            lp.write(bytes);
            lp.closeWriteChannel();
            return lp.waitForFinished(30000) && lp.exitStatus() == QProcess::NormalExit &&
                   lp.exitCode() == 0;
        }
        QFile port(target);
        if (!port.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return false;
        const bool written = port.write(bytes) == bytes.size();
        port.close();
        return written && port.error() == QFileDevice::NoError;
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

QByteArray RawPort::encode(const QString& text) {
    const QString codePage = Settings::value(Settings::kLpt1CodePage);
    if (codePage.isEmpty() || codePage.compare("Windows-1252", Qt::CaseInsensitive) == 0 ||
        codePage.compare("cp1252", Qt::CaseInsensitive) == 0)
        return cp1252::encode(text);
    QStringEncoder encoder(codePage.toUtf8().constData());
    if (!encoder.isValid()) return cp1252::encode(text);
    return encoder.encode(text);
}

}  // namespace zelvora
