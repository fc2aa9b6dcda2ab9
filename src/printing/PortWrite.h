#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>

namespace zelvora {

// Appends one job to a device, a named pipe or a file without waiting on it for good. On Unix the
// port is opened without blocking (a named pipe no one reads fails at once) and written as it
// takes bytes; a port that takes nothing for `idle` (a receipt printer out of paper or switched
// off, a pipe whose reader stopped) fails the job. A device is given the same time to take the
// job's last bytes before it is closed. A plain file is appended to as it always was. Elsewhere
// (Windows) the port is written as a file.
bool appendToPort(const QString& path, const QByteArray& bytes, std::chrono::milliseconds idle);

}  // namespace zelvora
