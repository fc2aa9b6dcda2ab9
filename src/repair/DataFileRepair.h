#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "repair/DataFileSalvage.h"

namespace zelvora {

// What became of one data file given to the repair.
struct RepairOutcome {
    enum class Status {
        Repaired,     // checked, compacted and put back in place
        Busy,         // another program held it: left untouched
        Damaged,      // it failed the check or could not be read: left untouched
        Failed,       // the compacted copy could not be made or put in place: left untouched
        NotWritable,  // the system does not let the file or the folder be written: untouched
        Foreign,      // another program's database under a data file's name: left untouched
    };

    QString file;
    Status status = Status::Failed;
    QString detail;  // the engine's description, for a file that was not repaired
    // Rows that could not be saved, per table, for a damaged file rebuilt from what was readable.
    // The original is then kept beside it as "name.danificado".
    QList<LostRows> lost;
    // Where the rows were read from, per table some of whose rows were rebuilt from indexes; the
    // original is then kept beside the file as well.
    QList<SavedRows> saved;

    bool repaired() const { return status == Status::Repaired; }
    // Why the file was not repaired, as the screens tell it ("" when it was).
    QString reason() const;
    // The line of the repaired-files list: "name - REPARADO", "name - REPARADO: N registros
    // perdidos em TABELA" (no number when the file does not tell it; "possíveis registros
    // perdidos" when it cannot tell whether rows were lost), preceded by "N registros lidos da
    // tabela, L de páginas soltas e M de índices em TABELA" for a table some of whose rows came
    // from elsewhere than its tree, and followed by "N registros de páginas soltas sem tabela
    // certa" for rows no single table fits; or "name - NÃO REPARADO: reason".
    QString listText() const;
};

// Repair and compaction of the data files of the program folder. Each file is checked
// (integrity_check). A sound file with free pages is compacted into the work file TMP.Mdb (VACUUM
// INTO); a sound, compact file is left as it is. A damaged file is repaired in steps on the work
// file (its indexes rebuilt; else a fresh file from the schema with every row still readable). A
// file is replaced only by a work file that passed the check, by an atomic rename; when rows were
// lost the original is kept beside it as "name.danificado". While a file is treated no other
// program can write to it.
class DataFileRepair {
  public:
    static constexpr const char* kWorkFile = "TMP.Mdb";
    // The copy of the file being treated that the treatment reads, taken under its write lock.
    static constexpr const char* kHeldCopyFile = "TMP.Mdb.original";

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
