#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "repair/DataFileSalvage.h"

namespace zelvora {

// What became of one data file given to the repair.
struct RepairOutcome {
    enum class Status {
        Repaired,     // checked, compacted and put back in place
        Busy,         // another station or program held it past the wait: left untouched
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
    // from elsewhere than its tree (with "U registros mantidos sem conferência em TABELA (tabela e
    // índices divergem)" and "D registros deixados de fora em TABELA (não consta dos índices)"
    // where its rows and indexes disagreed, "C registros mantidos sem conferência em TABELA (final
    // do registro ilegível)" for rows whose end was on a page the file lost), and followed by "N
    // registros de páginas soltas sem tabela certa" for rows no single table fits; or "name - NÃO
    // REPARADO: reason".
    QString listText() const;
};

// Repair and compaction of the data files of the program folder. Each file is checked
// (integrity_check) against the tables of its layout at the version it records. A sound file with
// free pages is compacted into its work file (VACUUM INTO); a sound, compact file is left as it
// is. A damaged file is repaired in steps on its work file (its indexes rebuilt; else a fresh file
// from the schema with every row still readable). Only a work file that passed the check is
// written into the data file, through the engine, in one transaction of the file (never renamed
// over it, so no station's connection meets another file or its journal); when rows were lost the
// original is kept beside it as "name.danificado" (an earlier repair's kept too). The repairs of
// one file take turns (RepairTurn), and while a file is treated no other program can write to it.
class DataFileRepair {
  public:
    // The work files of the treatment of one data file, beside it, each data file its own (two
    // stations treating two files at once never meet): the file the treatment makes and renames
    // into the data file's place ("Caixa.Mdb.reparo"), and the copy of the data file it reads,
    // taken under its write lock ("Caixa.Mdb.reparo-original"). No list of data files ("*.Mdb")
    // shows them. A treatment has its data file's turn for as long as they exist.
    static QString workFileOf(const QString& name);
    static QString heldCopyOf(const QString& name);
    // The work files that earlier versions shared among all the data files: left over, they are
    // removed as the others are.
    static constexpr const char* kEarlierWorkFile = "TMP.Mdb";
    static constexpr const char* kEarlierHeldCopyFile = "TMP.Mdb.original";

    // What the progress window says while a file is treated: "Reparando o arquivo Caixa.Mdb...".
    static QString repairingText(const QString& name);

    explicit DataFileRepair(QString folder);

    // The data files of the folder ("*.Mdb", letter case ignored), in name order; hidden files and
    // the repair's own work files are left out.
    QStringList dataFiles() const;
    // The files the command that treats every file passes over (NATU.MDB, A5US.MDB).
    static bool isSkippedByTreatAll(const QString& name);
    // A work file of the repair (of this version or an earlier one), or the journal of one.
    static bool isWorkFile(const QString& name);

    // Removes the work files a treatment cut off (a power cut, the program killed) left in the
    // folder, but never those of a treatment running, here or at another station: a leftover of
    // data file Y goes while this has Y's turn, taken without waiting; while a treatment of Y has
    // it, it stays. The shared work files of earlier versions go while every data file's write lock
    // can be taken at once. Cheap when nothing is left over (the folder's names are read).
    void removeLeftovers() const;

    // Treats one file of the folder, after removing what earlier treatments left over.
    RepairOutcome treat(const QString& name) const;

    // The moments of a treatment at which another station can write the file it treats.
    enum class Moment {
        HeaderRestored,  // a header the engine refused was written back, the file not yet held
        LockGivenBack,   // the lock held since the copy was read is given back to write it in
    };
    // For tests: runs at those moments, in the treating thread, as another station's write (or a
    // slow disk) at that moment would.
    static void setMomentHook(std::function<void(Moment)> hook);

  private:
    // One treatment, while this station has the file's turn; `writtenMeanwhile` is set when a
    // station's commit went in between the bytes the treatment read (or the header it put back)
    // and the writing of the repaired copy (nothing was written: the treatment starts over).
    RepairOutcome treatInTurn(const QString& name, bool* writtenMeanwhile) const;

    QString folder_;
};

}  // namespace zelvora
