/*
 * Mounts a small tmpfs over a folder and uses up its space, so that tests meet a full disk.
 * FullFolder saves the files first, because the mount hides the folder's own, then copies them
 * onto the disk and fills it last. Outside Linux nothing is mounted.
 */
#include "support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef __linux__
#include <sys/mount.h>
#endif

namespace zelvora::test {

SmallDisk::SmallDisk(const QString& path, qint64 bytes) : path_(path) {
    QDir().mkpath(path);
#ifdef __linux__
    const QByteArray size = "size=" + QByteArray::number(bytes);
    mounted_ =
        ::mount("tmpfs", QFile::encodeName(path).constData(), "tmpfs", 0, size.constData()) == 0;
#else
    Q_UNUSED(bytes);
#endif
}

SmallDisk::~SmallDisk() {
#ifdef __linux__
    // MNT_DETACH takes the mount off the folder even while a file on it is still open.
    if (mounted_) ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
#endif
}

void SmallDisk::fill() const {
    QFile filler(QDir(path_).filePath("enchimento"));
    if (!filler.open(QIODevice::WriteOnly)) return;
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size()) {
    }
    // What a block's write left behind in the stream's buffer is written a byte at a time.
    filler.flush();
    while (filler.write("x", 1) == 1 && filler.flush()) {
    }
}

FullFolder::FullFolder(const QString& folder) {
    qint64 bytes = 0;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files);
    for (const QFileInfo& info : files) {
        bytes += info.size();
        if (!QFile::copy(info.filePath(), QDir(kept_.path()).filePath(info.fileName()))) return;
    }
    // tmpfs takes whole pages, so the copies can need more than their byte count: 1000 bytes of
    // files ask for 1000 + 1048576 = 1049576.
    disk_ = std::make_unique<SmallDisk>(folder, bytes + (1 << 20));
    if (!disk_->mounted()) return;
    for (const QFileInfo& info : files)
        QFile::copy(QDir(kept_.path()).filePath(info.fileName()), info.filePath());
    disk_->fill();
}

FullFolder::~FullFolder() = default;

}  // namespace zelvora::test
