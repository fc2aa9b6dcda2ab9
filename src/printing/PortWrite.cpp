#include "printing/PortWrite.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>
#endif

namespace zelvora {

#ifdef Q_OS_UNIX

namespace {

using SteadyClock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The longest single wait, so that a port whose poll says "ready" and whose write still takes
// nothing (a parallel port, a USB printer out of paper) is asked again without spinning.
constexpr milliseconds kAskEvery{20};

// Waits until the port can take bytes or the deadline passes; false at the deadline or on an
// error of the port.
bool waitWritable(int fd, SteadyClock::time_point deadline, bool pause) {
    for (;;) {
        const auto left = std::chrono::duration_cast<milliseconds>(deadline - SteadyClock::now());
        if (left.count() <= 0) return false;
        if (pause) {
            std::this_thread::sleep_for(std::min(left, kAskEvery));
            return true;
        }
        pollfd port{fd, POLLOUT, 0};
        const int ready = ::poll(&port, 1, int(std::min(left, kAskEvery).count()));
        if (ready < 0 && errno != EINTR) return false;
        if (ready > 0) return (port.revents & (POLLERR | POLLNVAL)) == 0;
    }
}

// SIGPIPE is held back while the port is written (a pipe whose reader went gives EPIPE instead of
// ending the program) and one it raised is taken off the thread.
class PipeSignalHeld {
  public:
    PipeSignalHeld() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe_, &before_);
    }
    ~PipeSignalHeld() {
        sigset_t pending;
        sigpending(&pending);
        if (sigismember(&pending, SIGPIPE)) {
            const timespec now{0, 0};
            sigtimedwait(&pipe_, nullptr, &now);
        }
        pthread_sigmask(SIG_SETMASK, &before_, nullptr);
    }

  private:
    sigset_t pipe_;
    sigset_t before_;
};

}  // namespace

bool appendToPort(const QString& path, const QByteArray& bytes, milliseconds idle) {
    const PipeSignalHeld held;
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return false;  // a named pipe with no reader: ENXIO
    struct stat kind {};
    const bool device = ::fstat(fd, &kind) == 0 && S_ISCHR(kind.st_mode);
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    auto deadline = SteadyClock::now() + idle;
    bool failed = false;
    bool refusedAfterReady = false;
    while (left > 0 && !failed) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written > 0) {
            data += written;
            left -= written;
            deadline = SteadyClock::now() + idle;
            refusedAfterReady = false;
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            failed = !waitWritable(fd, deadline, refusedAfterReady);
            refusedAfterReady = true;
        } else {
            failed = true;
        }
    }
    // A printer's device says it can take bytes again once it has taken the last ones: closing it
    // before would drop them.
    if (!failed && device) failed = !waitWritable(fd, deadline, false);
    ::close(fd);
    return !failed;
}

#else

bool appendToPort(const QString& path, const QByteArray& bytes, std::chrono::milliseconds) {
    QFile port(path);
    if (!port.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) return false;
    const bool written = port.write(bytes) == bytes.size();
    port.close();
    return written && port.error() == QFileDevice::NoError;
}

#endif

}  // namespace zelvora
