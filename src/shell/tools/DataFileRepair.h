#pragma once

#include <QString>
#include <QStringList>

namespace zelvora {

// What became of one data file given to the repair.
struct RepairOutcome {
    enum class Status {
        Repaired,  // checked, compacted and put back in place
        Busy,      // another program held it: left untouched
        Damaged,   // it failed the check or could not be read: left untouched
        Failed,    // the compacted copy could not be made or put in place: left untouched
    };

    QString file;
    Status status = Status::Failed;
    QString detail;  // the engine's description, for a file that was not repaired

    bool repaired() const { return status == Status::Repaired; }
    // Why the file was not repaired, as the screens tell it ("" when it was).
    QString reason() const;
    // The line of the repaired-files list: the name, and the reason when it was not repaired.
    QString listText() const;
};

// Repair and compaction of the data files of the program folder: each file is checked
// (integrity_check), compacted into the work file TMP.Mdb (VACUUM INTO), the copy checked, and the
// copy put in the file's place by an atomic rename. A file is never removed or replaced before its
// compacted copy is complete and sound; while it is treated no other program can write to it.
class DataFileRepair {
  public:
    static constexpr const char* kWorkFile = "TMP.Mdb";

    explicit DataFileRepair(QString folder);

    // The data files of the folder ("*.Mdb", letter case ignored), in name order; hidden files and
    // the repair's own work file are left out.
    QStringList dataFiles() const;
    // The files the command that treats every file passes over (NATU.MDB, A5US.MDB).
    static bool isSkippedByTreatAll(const QString& name);
    static bool isWorkFile(const QString& name);

    // Treats one file of the folder.
    RepairOutcome treat(const QString& name) const;

  private:
    QString folder_;
};

}  // namespace zelvora
