#pragma once

#include <QString>

namespace zelvora {

// The new file a copy is written to, piece by piece, never over a file already there. A failure
// says why in the operator's words ("a cópia não pôde ser gravada (não há espaço livre no
// disco)"), never in the system's English; a copy not finished is removed as the object goes.
class CopyTarget {
  public:
    explicit CopyTarget(QString path);
    ~CopyTarget();
    CopyTarget(const CopyTarget&) = delete;
    CopyTarget& operator=(const CopyTarget&) = delete;

    bool open(QString* error);
    bool write(const char* data, qint64 size, QString* error);
    // Closes the file, whole on the disk; the copy is then kept.
    bool finish(QString* error);

  private:
    bool fail(int systemError, QString* error);

    QString path_;
    int fd_ = -1;
    bool made_ = false;  // the file was made by open()
    bool finished_ = false;
};

// Copies the file at `source` to `target` (a new file); false with the reason, in the operator's
// words, saying whether the file could not be read or its copy written.
bool copyFile(const QString& source, const QString& target, QString* error);

}  // namespace zelvora
