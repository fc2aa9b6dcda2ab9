#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

namespace zelvora {

// A failed database operation. The description is what a screen shows when it reports the failure.
class DbError : public std::runtime_error {
  public:
    // Damaged: the engine found the file's pages broken (cut short, overwritten); the repair can
    // save what it still holds. Open: the file cannot be opened or is no data file at all (the
    // engine takes it for no database: named when known, for its beginning may be overwritten).
    // NotPermitted: the system does not let the program write the file or its folder (or read the
    // file): its description says so in the operator's words, naming the file. Busy also covers a
    // write refused because the file was replaced under the connection (by a repair): the station
    // tries again as when another station holds the file. Disk: the disk did not take a write (no
    // free space) or failed a read or write; its description is that reason in the operator's
    // words, and the failure names the connection's file (and files).
    enum class Kind { Open, Busy, Constraint, Damaged, NotPermitted, Disk, Other };

    DbError(Kind kind, const QString& description, const QString& file = {},
            const QStringList& files = {})
        : std::runtime_error(description.toStdString()),
          kind_(kind),
          description_(description),
          file_(file),
          files_(files) {}

    Kind kind() const { return kind_; }
    const QString& description() const { return description_; }
    // The data file's name ("Caixa.Mdb") when the failure is known to be that file's; "" else.
    const QString& file() const { return file_; }
    // Every data file the failed connection held (full paths, its own file first) when the
    // failure may be any of theirs: the engine does not say which of the files of one statement
    // it found damaged, nor which of them the full disk refused. Empty when file() is known to be
    // the one.
    const QStringList& files() const { return files_; }
    bool isBusy() const { return kind_ == Kind::Busy; }
    bool isConstraint() const { return kind_ == Kind::Constraint; }
    bool isDamaged() const { return kind_ == Kind::Damaged; }
    bool isNotPermitted() const { return kind_ == Kind::NotPermitted; }
    bool isDiskFailure() const { return kind_ == Kind::Disk; }

  private:
    Kind kind_;
    QString description_;
    QString file_;
    QStringList files_;
};

}  // namespace zelvora
