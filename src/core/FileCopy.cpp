/*
 * Copies a file in 64 KiB pieces through unbuffered system calls, with thin wrappers hiding the
 * Windows and POSIX differences. copyFile opens the source first, then drives a CopyTarget through
 * open, write and finish, in that order. Each step returns false on failure with its reason
 * already in the error text, and the CopyTarget destructor discards whatever finish did not
 * complete.
 */
#include "core/FileCopy.h"

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <QByteArray>
#include <QFile>
#include <cerrno>
#include <utility>

#include "core/SystemReason.h"

namespace zelvora {

namespace {

constexpr int kChunk = 1 << 16;

#ifdef _WIN32
int openFile(const QString& path, int flags) {
    // Binary mode stops Windows from translating line ends, which would change the copied bytes.
    return ::_wopen(reinterpret_cast<const wchar_t*>(path.utf16()), flags | _O_BINARY, 0666);
}
int writeSome(int fd, const char* data, qint64 size) {
    return ::_write(fd, data, unsigned(size));
}
int readSome(int fd, char* data, int size) {
    return ::_read(fd, data, unsigned(size));
}
int closeFile(int fd) {
    return ::_close(fd);
}
#else
int openFile(const QString& path, int flags) {
    int fd;
    do fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    return fd;
}
ssize_t writeSome(int fd, const char* data, qint64 size) {
    return ::write(fd, data, size_t(size));
}
ssize_t readSome(int fd, char* data, int size) {
    return ::read(fd, data, size_t(size));
}
int closeFile(int fd) {
    return ::close(fd);
}
#endif

// Why the file to copy could not be read.
QString readReason(int error) {
    // These cases are worded for a file being read; systemReason speaks of the folder being
    // written for the same codes.
    switch (error) {
        case ENOENT:
            return "ele não existe mais";
        case EACCES:
        case EPERM:
            return "o sistema não permitiu lê-lo";
        default:
            return systemReason(error);
    }
}

bool unreadable(int error, QString* why) {
    if (why) *why = QString("o arquivo não pôde ser lido (%1)").arg(readReason(error));
    return false;
}

}  // namespace

CopyTarget::CopyTarget(QString path) : path_(std::move(path)) {}

CopyTarget::~CopyTarget() {
    // The file is closed before it is removed, since Windows does not normally delete an open
    // file. made_ stays false when open() fails, so a file that was already there survives.
    if (fd_ >= 0) closeFile(fd_);
    if (made_ && !finished_) QFile::remove(path_);
}

bool CopyTarget::fail(int systemError, QString* error) {
    if (error) *error = QString("a cópia não pôde ser gravada (%1)").arg(systemReason(systemError));
    return false;
}

bool CopyTarget::open(QString* error) {
    // O_EXCL makes creation fail with EEXIST when the path exists, with no gap between check and
    // creation.
    fd_ = openFile(path_, O_WRONLY | O_CREAT | O_EXCL);
    if (fd_ < 0) return fail(errno, error);
    made_ = true;
    return true;
}

bool CopyTarget::write(const char* data, qint64 size, QString* error) {
    while (size > 0) {
        const auto written = writeSome(fd_, data, size);
        if (written < 0 && errno == EINTR) continue;
        // A write that takes nothing without a reason is a full disk.
        if (written <= 0) return fail(written < 0 ? errno : ENOSPC, error);
        // A write may take only part: if 40000 of 65536 bytes go through, the next round sends the
        // other 25536.
        data += written;
        size -= written;
    }
    return true;
}

bool CopyTarget::finish(QString* error) {
    // fd_ is cleared first so that the destructor cannot close the descriptor again, even when
    // this close fails.
    const int fd = std::exchange(fd_, -1);
    if (closeFile(fd) != 0) return fail(errno, error);
    finished_ = true;
    return true;
}

bool copyFile(const QString& source, const QString& target, QString* error) {
    const int in = openFile(source, O_RDONLY);
    if (in < 0) return unreadable(errno, error);
    CopyTarget out(target);
    bool done = out.open(error);
    QByteArray chunk(kChunk, Qt::Uninitialized);
    while (done) {
        const auto n = readSome(in, chunk.data(), kChunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) done = unreadable(errno, error);
        // Zero is the end of the source and leaves done true; a read error has already set it
        // false.
        if (n <= 0) break;
        done = out.write(chunk.constData(), n, error);
    }
    closeFile(in);
    return done && out.finish(error);
}

}  // namespace zelvora
