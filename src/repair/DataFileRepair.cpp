#include "repair/DataFileRepair.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

#include "data/DataFileCheck.h"
#include "data/Database.h"
#include "data/InstalledLayout.h"
#include "data/Maintenance.h"
#include "repair/DataFileSalvage.h"

namespace zelvora {

QString RepairOutcome::reason() const {
    switch (status) {
        case Status::Repaired:
            return QString();
        case Status::Busy:
            return "arquivo em uso por outra estação ou outro programa";
        case Status::Damaged:
            return "arquivo danificado, não pôde ser reparado";
        case Status::NotWritable:
            return detail;
        case Status::Foreign:
            return "não é um arquivo de dados deste programa; restaure-o de uma cópia de segurança";
        case Status::Failed:
            break;
    }
    return detail.isEmpty() ? QString("não foi possível compactar o arquivo")
                            : "não foi possível compactar o arquivo: " + detail;
}

QString RepairOutcome::listText() const {
    if (!repaired()) return file + " - NÃO REPARADO: " + reason();
    if (lost.isEmpty() && saved.isEmpty()) return file + " - REPARADO";
    auto rows = [](qint64 n, const char* one, const char* many) {
        return QString("%1 %2").arg(n).arg(n == 1 ? one : many);
    };
    QStringList parts;
    for (const SavedRows& table : saved) {
        QStringList from{
            rows(table.fromTable, "registro lido da tabela", "registros lidos da tabela")};
        if (table.fromLoosePages) from << QString("%1 de páginas soltas").arg(table.fromLoosePages);
        if (table.fromIndexes) from << QString("%1 de índices").arg(table.fromIndexes);
        const QString last = from.takeLast();
        parts << (from.isEmpty() ? last : from.join(", ") + " e " + last) + " em " + table.table;
    }
    for (const LostRows& table : lost) {
        if (table.unplaced)
            parts << rows(table.rows, "registro de páginas soltas sem tabela certa",
                          "registros de páginas soltas sem tabela certa");
        else if (table.table.isEmpty())
            parts << (table.sure ? QString("nenhum registro pôde ser lido")
                                 : QString("possíveis registros perdidos (o esquema do arquivo "
                                           "não pôde ser lido)"));
        else if (table.rows >= 0)
            parts << rows(table.rows, "registro perdido", "registros perdidos") + " em " +
                         table.table;
        else
            parts << QString("%1 em %2")
                         .arg(table.sure ? "registros perdidos" : "possíveis registros perdidos",
                              table.table);
    }
    return file + " - REPARADO: " + parts.join("; ");
}

namespace {

constexpr const char* kWorkSuffix = ".reparo";
constexpr const char* kHeldCopySuffix = ".reparo-original";
constexpr const char* kJournalSuffix = "-journal";

// The data file a work file of the repair was made for: "Caixa.Mdb" for "Caixa.Mdb.reparo",
// "Caixa.Mdb.reparo-original" and their journals; "" for the work files earlier versions shared
// among all data files; nothing for any other name.
std::optional<QString> madeFor(const QString& name) {
    QString base = name;
    if (base.endsWith(QLatin1String(kJournalSuffix), Qt::CaseInsensitive))
        base.chop(qsizetype(std::strlen(kJournalSuffix)));
    for (const char* earlier :
         {DataFileRepair::kEarlierWorkFile, DataFileRepair::kEarlierHeldCopyFile})
        if (base.compare(QLatin1String(earlier), Qt::CaseInsensitive) == 0) return QString();
    for (const char* suffix : {kWorkSuffix, kHeldCopySuffix}) {
        const auto length = qsizetype(std::strlen(suffix));
        if (base.size() > length && base.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
            return base.chopped(length);
    }
    return std::nullopt;
}

// A work file and the journal the engine may have left with it.
void removeWorkFile(const QString& path) {
    QFile::remove(path);
    QFile::remove(path + kJournalSuffix);
}

// The write lock of a data file, taken without waiting; nothing when another connection, here or
// at another station, holds the file, or when it cannot be locked at all.
std::optional<Database> lockedAtOnce(const QString& path) {
    try {
        Database db = Database::openDamaged(path);
        sqlite3_busy_timeout(db.handle(), 0);
        db.execute("BEGIN IMMEDIATE");
        return db;
    } catch (const DbError&) {
        return std::nullopt;
    }
}

// The file a connection holds is no longer the one at its path: another station's treatment
// renamed its repaired file over it while this one waited for its lock.
bool movedAway(Database& db) {
    int moved = 0;
    return sqlite3_file_control(db.handle(), "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK &&
           moved != 0;
}

// Whether the folder takes the treatment's work file: "" when it does, else why not, as the
// operator reads it (one sentence: the start puts it between brackets).
QString whyFolderNotWritable(const QString& work) {
    QFile probe(work);
    if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return QString(
                   "o sistema não permitiu gravar na pasta do programa: o arquivo de trabalho %1 "
                   "não pôde ser criado")
            .arg(QFileInfo(work).fileName());
    probe.close();
    QFile::remove(work);
    return QString();
}

// How a data file stands against the tables of its layout at the version it records (an earlier
// layout lacks the tables its upgrade lays out; a file the installation does not make is whole as
// it is).
DataFileCheck::Layout layoutOf(Database& db, const QString& name) {
    const int version = db.scalar("PRAGMA user_version").toInt();
    return DataFileCheck::layoutOf(db, InstalledLayout::tablesAt(name, version));
}

// The work files of one treatment, removed when it ends, whatever its outcome, once they are its
// own: while it holds its data file's lock (declared after the lock, so removed before it goes).
struct WorkFiles {
    QStringList paths;
    bool owned = false;
    void remove() const {
        for (const QString& path : paths) removeWorkFile(path);
    }
    ~WorkFiles() {
        if (owned) remove();
    }
};

// How long a treatment waits, at most, for another station's treatment of the same file: a
// long file takes some seconds to rebuild, more than a station's busy timeout.
constexpr int kAnotherRepairWaits = 120;

// Takes the file's write lock. While another station treats the same file (its work files are
// there, and it holds the lock), the wait goes on past the busy timeout, up to
// kAnotherRepairWaits timeouts in all; a file held by anything else is busy after one timeout.
void lockWaitingForAnotherRepair(Database& guard, const QString& work, const QString& original) {
    for (int waits = 1;; ++waits) {
        try {
            guard.execute("BEGIN IMMEDIATE");
            return;
        } catch (const DbError& error) {
            const bool anotherRepair = QFile::exists(work) || QFile::exists(original);
            if (!error.isBusy() || !anotherRepair || waits >= kAnotherRepairWaits) throw;
        }
    }
}

}  // namespace

QString DataFileRepair::workFileOf(const QString& name) {
    return name + kWorkSuffix;
}

QString DataFileRepair::heldCopyOf(const QString& name) {
    return name + kHeldCopySuffix;
}

QString DataFileRepair::repairingText(const QString& name) {
    return QString("Reparando o arquivo %1...").arg(name);
}

DataFileRepair::DataFileRepair(QString folder) : folder_(std::move(folder)) {}

QStringList DataFileRepair::dataFiles() const {
    QDir dir(folder_);
    QStringList names;
    // Name filters ignore letter case; hidden and system files are not listed.
    for (const QString& name :
         dir.entryList({"*.mdb"}, QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        if (!isWorkFile(name)) names << name;
    }
    return names;
}

bool DataFileRepair::isSkippedByTreatAll(const QString& name) {
    const QString upper = name.toUpper();
    return upper == "NATU.MDB" || upper == "A5US.MDB";
}

bool DataFileRepair::isWorkFile(const QString& name) {
    return madeFor(name).has_value();
}

void DataFileRepair::removeLeftovers() const {
    const QDir dir(folder_);
    std::map<QString, QStringList> leftovers;  // by the data file they were made for
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (const std::optional<QString> file = madeFor(name)) leftovers[*file] << name;
    auto remove = [&](const QStringList& names) {
        for (const QString& name : names) QFile::remove(dir.filePath(name));
    };
    for (const auto& [file, names] : leftovers) {
        if (file.isEmpty()) continue;
        const QString path = dir.filePath(file);
        // No treatment runs on a file that is not there; one that runs holds the file's lock.
        if (!QFileInfo::exists(path) || lockedAtOnce(path)) remove(names);
    }
    // An earlier version's treatment, of whichever file, holds that file's lock while it works.
    const auto earlier = leftovers.find(QString());
    if (earlier == leftovers.end()) return;
    std::vector<Database> held;
    for (const QString& name : dataFiles()) {
        std::optional<Database> lock = lockedAtOnce(dir.filePath(name));
        if (!lock) return;
        held.push_back(std::move(*lock));
    }
    remove(earlier->second);
}

RepairOutcome DataFileRepair::treat(const QString& name) const {
    RepairOutcome outcome;
    outcome.file = name;
    const QDir dir(folder_);
    const QString path = dir.filePath(name);
    if (isWorkFile(name)) {
        outcome.detail = "o arquivo de trabalho da manutenção não é tratado";
        return outcome;
    }
    if (!QFileInfo(path).isFile()) {
        outcome.detail = "arquivo não encontrado";
        return outcome;
    }
    removeLeftovers();
    if (!QFileInfo(path).isWritable()) {
        outcome.status = RepairOutcome::Status::NotWritable;
        outcome.detail =
            QString("o sistema não permitiu gravar o arquivo %1").arg(QFileInfo(path).fileName());
        return outcome;
    }
    const QString work = dir.filePath(workFileOf(name));
    // The bytes the treatment reads: a copy of the file taken under its write lock, read through
    // the lock's own handle. Opening the file itself again in this process and closing it would
    // give back the lock (POSIX drops every lock of a process on a file any of its handles
    // closes), and another station's writes would then go into the file the repair replaces.
    const QString original = dir.filePath(heldCopyOf(name));

    // The file's write lock is held from the first read to the swap: a station's write either
    // waits (and is refused after its busy timeout) or, once the repaired file is in place, goes
    // to it; and a file another program is writing is found busy here and left alone.
    std::optional<Database> guard;
    WorkFiles workFiles{{work, original}};
    bool compacting = false;
    try {
        bool held = false;
        for (;;) {
            guard.reset();
            guard.emplace(Database::openDamaged(path));
            held = false;
            try {
                lockWaitingForAnotherRepair(*guard, work, original);
                held = true;
            } catch (const DbError& error) {
                // A file whose header the engine refuses cannot be locked: no station can write
                // it.
                if (error.isBusy()) throw;
            }
            // Another station treated the file while this one waited and put its result in its
            // place: the file now there is the one to treat (found sound, it is left as it is).
            if (!held || !movedAway(*guard)) break;
        }
        // No other treatment of this file runs now: what its work files hold is left over.
        workFiles.owned = true;
        workFiles.remove();
        if (QFile::exists(work) || QFile::exists(original)) {
            outcome.detail = QString("o arquivo de trabalho %1 não pôde ser apagado")
                                 .arg(QFileInfo(QFile::exists(work) ? work : original).fileName());
            return outcome;
        }
        if (const QString why = whyFolderNotWritable(work); !why.isEmpty()) {
            outcome.status = RepairOutcome::Status::NotWritable;
            outcome.detail = why;
            return outcome;
        }
        QString why;
        if (held ? !Maintenance::copyHeldFile(guard->handle(), original, &why)
                 : !QFile::copy(path, original)) {
            outcome.detail = why.isEmpty() ? QString("o arquivo não pôde ser lido") : why;
            return outcome;
        }

        QString check;
        try {
            check = Maintenance::integrityCheck(original);
            // A sound file that lacks tables of its layout (emptied by a failed copy, a table
            // dropped) is laid out again with what it holds; another program's file is no data
            // file of this program and is left as it is.
            if (check == "ok") {
                Database copy = Database::openPath(original);
                const DataFileCheck::Layout layout = layoutOf(copy, name);
                if (layout == DataFileCheck::Layout::Foreign) {
                    outcome.status = RepairOutcome::Status::Foreign;
                    return outcome;
                }
                if (layout != DataFileCheck::Layout::Whole) check = "faltam tabelas do arquivo";
            }
        } catch (const DbError& error) {
            check = error.description();
        }

        compacting = true;
        if (check == "ok") {
            // A sound file is compacted only when it has room to give back.
            if (Database::openPath(original).scalar("PRAGMA freelist_count").toLongLong() == 0) {
                outcome.status = RepairOutcome::Status::Repaired;
                return outcome;
            }
            Maintenance::compactInto(original, work);
        } else {
            const SalvageResult salvage = salvageDataFile(original, work, name);
            if (!salvage.sound) {
                outcome.status = RepairOutcome::Status::Damaged;
                outcome.detail = salvage.detail.isEmpty() ? check : salvage.detail;
                return outcome;
            }
            outcome.lost = salvage.lost;
            outcome.saved = salvage.saved;
            if (!outcome.lost.isEmpty() || !outcome.saved.isEmpty()) {
                // What could not be saved, and what rows rebuilt from indexes were taken from,
                // stays within reach beside the repaired file.
                const QString kept = path + ".danificado";
                QFile::remove(kept);
                if (!QFile::copy(original, kept)) {
                    outcome.detail = "a cópia do arquivo danificado não pôde ser guardada";
                    return outcome;
                }
            }
        }
        // Only a sound copy with every table of its layout takes the file's place.
        QString copyCheck = Maintenance::integrityCheck(work);
        if (copyCheck == "ok") {
            Database copy = Database::openPath(work);
            if (layoutOf(copy, name) != DataFileCheck::Layout::Whole)
                copyCheck = "faltam tabelas do arquivo";
        }
        if (copyCheck != "ok") {
            outcome.status =
                check == "ok" ? RepairOutcome::Status::Failed : RepairOutcome::Status::Damaged;
            outcome.detail = copyCheck;
            return outcome;
        }
        if (!Maintenance::replaceAtomically(work, path)) {
            outcome.detail = "o arquivo não pôde ser substituído";
            return outcome;
        }
        outcome.status = RepairOutcome::Status::Repaired;
        return outcome;
    } catch (const DbError& error) {
        outcome.detail = error.description();
        if (error.isBusy())
            outcome.status = RepairOutcome::Status::Busy;
        else if (!compacting)
            outcome.status = RepairOutcome::Status::Damaged;
        return outcome;
    }
}

}  // namespace zelvora
