/*
 * Reads the expected bytes a test compares its output with, or rewrites them from that output when
 * an environment variable is set.
 */
#include "support/Golden.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zelvora::test {

QByteArray goldenBytes(const char* testFile, const QString& name, const QByteArray& actual) {
    QFile file(QFileInfo(QString(testFile)).absoluteDir().filePath("golden/" + name));
    // Only the variable's presence counts: even a value of 0 rewrites the file.
    if (qEnvironmentVariableIsSet("ZELVORA_WRITE_GOLDEN")) {
        if (file.open(QIODevice::WriteOnly)) file.write(actual);
        return actual;
    }
    if (!file.open(QIODevice::ReadOnly)) return "missing golden file " + name.toUtf8();
    return file.readAll();
}

}  // namespace zelvora::test
