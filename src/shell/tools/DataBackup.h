#pragma once

#include <QDate>
#include <QString>
#include <functional>

#include "repair/RepairTurn.h"

namespace zelvora {

// The result of one backup run.
struct BackupResult {
    bool ok = false;
    QString folder;   // the day's backup folder
    int counted = 0;  // files of the program folder handled (the left-out names included)
    QString error;    // why the backup stopped, when it did
};

// Copies every file directly in the program folder (not hidden, no subfolders) into the folder
// "Backup dd.mm.yyyy" of the program folder, but DT.MDB and DT.ldb and the journals the database
// engine keeps beside a data file while it commits (or that a crash left behind). The data files
// ("*.Mdb") are copied unchanged as one snapshot, held still together while stations go on
// working, so the copy never holds half of a commit that wrote several files. A second backup on
// the same day builds the new copy beside the day's folder and replaces it only once every file
// is copied, so a backup that fails leaves the earlier copy as it was. A data file a repair is at
// work on, here or at another station, is copied once the repair is done; a repair that lasts
// past the wait stops the backup, naming the file it could not copy sound. The backups of one
// program folder, here or at other stations, take turns by a lock of their own (kTurnFile), given
// back by the system when the station holding it stops: a backup waits while another one runs,
// and what it finds of an earlier run, of any day ("(em andamento)", "(anterior)"), is then the
// work of a station that stopped, which it clears: a day's copy moved aside "(anterior)" whose
// day's folder is missing is that day's complete copy, and takes the day's name again.
class DataBackup {
  public:
    // Copies source to target; on failure gives false with the reason.
    using CopyFile =
        std::function<bool(const QString& source, const QString& target, QString* error)>;

    // The lock file of the backups' turn, in the program folder: neither copied nor counted.
    static constexpr const char* kTurnFile = "Backup.vez";

    explicit DataBackup(QString programFolder);

    // What a backup is doing, in the operator's words, as its window shows it.
    static QString copyingText();
    static QString waitingForBackupText();
    static QString waitingForRepairText(const QString& fileName);

    QString folderFor(const QDate& date) const;
    // DT.MDB and DT.ldb, exactly so (letter case counts), are counted but not copied.
    static bool isLeftOut(const QString& name);
    // A journal of a data file ("name-journal", "-wal", "-shm", or "name-mjXXXXXXXXX" of a commit
    // over several files): counted, never copied.
    static bool isJournal(const QString& name);

    // onCounted runs after each file handled, with the number handled so far in this run;
    // onDoing, each time the backup begins to wait (for another station's backup, for a repair)
    // or goes on copying after a wait, with what it does now (the texts above). Both run on the
    // backup's thread.
    BackupResult run(const QDate& date, const std::function<void(int)>& onCounted = {},
                     const std::function<void(const QString&)>& onDoing = {}) const;

    // Tests replace the copying of each file to make it fail.
    void setCopyFile(CopyFile copy) { copy_ = std::move(copy); }
    // How long the backup waits for its turn while another station's backup runs, and for a
    // repair at work on a data file (tests shorten it).
    void setWaitMs(int ms) { turnWaitMs_ = ms; }

  private:
    QString folder_;
    CopyFile copy_;
    int turnWaitMs_ = RepairTurn::kWaitMs;
};

}  // namespace zelvora
