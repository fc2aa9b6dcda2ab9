/*
 * Keeps one process-wide folder path and builds file paths from it; resolve only computes a
 * choice, which takes effect when passed to set.
 */
#include "core/ProgramFolder.h"

#include <QDir>
#include <QStandardPaths>

namespace zelvora {

namespace {
QString& current() {
    static QString folder;
    return folder;
}
}  // namespace

QString ProgramFolder::path() {
    return current();
}

void ProgramFolder::set(const QString& path) {
    // Empty stays empty, because QDir would turn it into the working directory.
    current() = path.isEmpty() ? QString() : QDir(path).absolutePath();
}

QString ProgramFolder::file(const QString& name) {
    return QDir(current()).filePath(name);
}

QString ProgramFolder::resolve(const QString& commandLineDir) {
    if (!commandLineDir.isEmpty()) return QDir(commandLineDir).absolutePath();
    const QString env = qEnvironmentVariable("ZELVORA_HOME");
    if (!env.isEmpty()) return QDir(env).absolutePath();
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

}  // namespace zelvora
