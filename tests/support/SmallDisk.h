#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace zelvora::test {

// A small disk of its own, mounted for the test where the system lets it be (Linux, as root);
// let go when it goes.
class SmallDisk {
  public:
    SmallDisk(const QString& path, qint64 bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    // Takes every byte the disk has left.
    void fill() const;

  private:
    QString path_;
    bool mounted_ = false;
};

// A program folder moved, files and all, onto a small disk of its own that is then filled: every
// write that needs a byte more (a journal, a file that grows) finds the disk full, while every
// file reads as before. The folder is as it was once this goes. mounted() is false where no disk
// can be mounted (the test is then skipped).
class FullFolder {
  public:
    explicit FullFolder(const QString& folder);
    ~FullFolder();
    FullFolder(const FullFolder&) = delete;
    FullFolder& operator=(const FullFolder&) = delete;

    bool mounted() const { return disk_ && disk_->mounted(); }

  private:
    QTemporaryDir kept_;
    std::unique_ptr<SmallDisk> disk_;
};

}  // namespace zelvora::test
