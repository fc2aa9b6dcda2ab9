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
#include "repair/RepairTurn.h"
#include "repair/SqliteFile.h"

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
        if (table.unchecked > table.cut)
            parts << rows(table.unchecked - table.cut, "registro mantido sem conferência",
                          "registros mantidos sem conferência") +
                         " em " + table.table + " (tabela e índices divergem)";
        if (table.cut)
            parts << rows(table.cut, "registro mantido sem conferência",
                          "registros mantidos sem conferência") +
                         " em " + table.table + " (final do registro ilegível)";
        if (table.leftOut)
            parts << rows(table.leftOut, "registro deixado de fora", "registros deixados de fora") +
                         " em " + table.table + " (não consta dos índices)";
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
// The lock file of a data file's repair turn (RepairTurn::fileOf).
constexpr const char* kTurnSuffix = ".reparo-vez";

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
    for (const char* suffix : {kWorkSuffix, kHeldCopySuffix, kTurnSuffix}) {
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

// The work files of one treatment, removed when it ends, whatever its outcome: only the
// treatment that has the file's turn makes them, so what they hold before it is left over.
struct WorkFiles {
    QStringList paths;
    void remove() const {
        for (const QString& path : paths) removeWorkFile(path);
    }
    ~WorkFiles() { remove(); }
};

std::function<void(DataFileRepair::Moment)>& momentHook() {
    static std::function<void(DataFileRepair::Moment)> hook;
    return hook;
}

void reached(DataFileRepair::Moment moment) {
    if (momentHook()) momentHook()(moment);
}

// Where a data file's header holds its count of commits: any station's commit changes it.
constexpr int kCommitCounterAt = 24;
constexpr int kCommitCounterSize = 4;

// The count of commits in the header of the file a connection holds, read through its own handle.
QByteArray commitCounterHeld(sqlite3* db) {
    sqlite3_file* file = nullptr;
    QByteArray counter(kCommitCounterSize, '\0');
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods ||
        file->pMethods->xRead(file, counter.data(), kCommitCounterSize, kCommitCounterAt) !=
            SQLITE_OK)
        return QByteArray();
    return counter;
}

// The count of commits in the header of the copy a treatment read (never the data file itself:
// a second handle of this process closing it would give back the guard's lock).
QByteArray commitCounterOfCopy(const QString& copy) {
    QFile file(copy);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(kCommitCounterAt)) return QByteArray();
    return file.read(kCommitCounterSize);
}

// How the repaired copy took the file's place.
enum class Swap { Done, WrittenMeanwhile, Busy, Failed };

// Writes the repaired copy into the data file itself, through the engine, in one transaction of
// the file (a station's crash or a power cut meanwhile leaves the file as it was, by its journal):
// the file is never renamed, so no station's connection opened on it meets another file, nor takes
// another file's journal for its own. The write lock held since the copy was read is given back
// and the file locked again whole at once; a commit of another station since the bytes the
// treatment read is seen by the file's commit counter (`counter`, the one those bytes carry), and
// nothing is written.
Swap copyInPlace(Database& guard, const QString& work, const QByteArray& counter, QString* why) {
    guard.execute("ROLLBACK");
    reached(DataFileRepair::Moment::LockGivenBack);
    sqlite3* source = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(work).constData(), &source, SQLITE_OPEN_READONLY,
                        nullptr) != SQLITE_OK) {
        sqlite3_close_v2(source);
        *why =
            QString("o arquivo de trabalho %1 não pôde ser lido").arg(QFileInfo(work).fileName());
        return Swap::Failed;
    }
    sqlite3_backup* backup = sqlite3_backup_init(guard.handle(), "main", source, "main");
    if (!backup) {
        *why = QString::fromUtf8(sqlite3_errmsg(guard.handle()));
        sqlite3_close_v2(source);
        return Swap::Failed;
    }
    // No page copied yet: the file is locked whole (its readers done), waiting as a write does.
    int rc = sqlite3_backup_step(backup, 0);
    Swap swap = Swap::Done;
    if (rc != SQLITE_OK && rc != SQLITE_DONE)
        swap =
            (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED ? Swap::Busy : Swap::Failed;
    else if (commitCounterHeld(guard.handle()) != counter)
        swap = Swap::WrittenMeanwhile;
    else if ((rc = sqlite3_backup_step(backup, -1)) != SQLITE_DONE)
        swap = (rc & 0xff) == SQLITE_BUSY ? Swap::Busy : Swap::Failed;
    const int finished = sqlite3_backup_finish(backup);
    if (swap == Swap::Done && finished != SQLITE_OK) swap = Swap::Failed;
    if (swap == Swap::Failed) *why = QString::fromUtf8(sqlite3_errmsg(guard.handle()));
    sqlite3_close_v2(source);
    return swap;
}

// Where the damaged original is kept beside the repaired file: "Caixa.Mdb.danificado", or, when
// an earlier repair kept one there, the first of "Caixa.Mdb.danificado2", "...3" that is free.
QString keptDamagedOf(const QString& path) {
    QString kept = path + ".danificado";
    for (int n = 2; QFileInfo::exists(kept); ++n) kept = path + ".danificado" + QString::number(n);
    return kept;
}

// A file whose header the engine refuses gets back the header fields that have one valid value,
// read from its copy, written into the file itself, so that the engine locks it and the repaired
// copy is written into it as into any other: no station reads or writes such a file (the engine
// refuses it) and the repairs of the file take turns. Once the header is back, stations open and
// write the file before it is held: `counter` is set to the commit counter the header written
// carries, which any of their commits changes. Whether the file is now held.
bool holdWithHeaderRestored(std::optional<Database>& guard, const QString& path,
                            const QString& copy, QByteArray* counter) {
    const QByteArray header = SqliteFile(copy).restoredHeader();
    if (header.size() != 100) return false;
    guard.reset();
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadWrite) || file.write(header) != header.size()) return false;
    }
    *counter = header.mid(kCommitCounterAt, kCommitCounterSize);
    reached(DataFileRepair::Moment::HeaderRestored);
    guard.emplace(Database::openDamaged(path));
    try {
        guard->execute("BEGIN IMMEDIATE");
        return true;
    } catch (const DbError& error) {
        if (error.isBusy()) throw;
        return false;
    }
}

// How many times a treatment starts over when a station's commit went in between its lock and
// the copy's writing, before it says the file is in use.
constexpr int kTreatmentTries = 3;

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

void DataFileRepair::setMomentHook(std::function<void(Moment)> hook) {
    momentHook() = std::move(hook);
}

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
        for (const QString& name : names)
            // The turn's own lock file goes as the turn taken to remove the others ends.
            if (!name.endsWith(QLatin1String(kTurnSuffix), Qt::CaseInsensitive))
                QFile::remove(dir.filePath(name));
    };
    for (const auto& [file, names] : leftovers) {
        if (file.isEmpty()) continue;
        // A treatment at work, here or at another station, has its file's turn for as long as
        // its work files exist.
        if (std::optional<RepairTurn> turn = RepairTurn::take(dir.filePath(file), 0)) remove(names);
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
    // The treatments of one file take turns, here and at other stations, from before the first
    // read to the end: one that waited treats the file as the one before left it (found sound,
    // it is left as it is), and none meets another's work files.
    QString why;
    bool busy = false;
    const std::optional<RepairTurn> turn = RepairTurn::take(path, RepairTurn::kWaitMs, &why, &busy);
    if (!turn) {
        outcome.status = busy ? RepairOutcome::Status::Busy : RepairOutcome::Status::NotWritable;
        outcome.detail = why;
        return outcome;
    }
    for (int tries = 1;; ++tries) {
        bool writtenMeanwhile = false;
        outcome = treatInTurn(name, &writtenMeanwhile);
        if (!writtenMeanwhile) return outcome;
        if (tries == kTreatmentTries) {
            outcome.status = RepairOutcome::Status::Busy;
            return outcome;
        }
    }
}

RepairOutcome DataFileRepair::treatInTurn(const QString& name, bool* writtenMeanwhile) const {
    RepairOutcome outcome;
    outcome.file = name;
    const QDir dir(folder_);
    const QString path = dir.filePath(name);
    const QString work = dir.filePath(workFileOf(name));
    // The bytes the treatment reads: a copy of the file taken under its write lock, read through
    // the lock's own handle. Opening the file itself again in this process and closing it would
    // give back the lock (POSIX drops every lock of a process on a file any of its handles
    // closes), and another station's writes would then go into the file the repair rewrites.
    const QString original = dir.filePath(heldCopyOf(name));

    // The file's write lock is held from the first read until the repaired copy is written into
    // it: a station's write meanwhile waits (and is refused after its busy timeout); a file
    // another program is writing is found busy here and left alone.
    std::optional<Database> guard;
    WorkFiles workFiles{{work, original}};
    bool compacting = false;
    try {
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
        guard.emplace(Database::openDamaged(path));
        bool held = false;
        try {
            guard->execute("BEGIN IMMEDIATE");
            held = true;
        } catch (const DbError& error) {
            // A file whose header the engine refuses cannot be locked: no station can read or
            // write it, and the treatments take turns by their own lock.
            if (error.isBusy()) throw;
        }
        QString why;
        if (held ? !Maintenance::copyHeldFile(guard->handle(), original, &why)
                 : !QFile::copy(path, original)) {
            outcome.detail = why.isEmpty() ? QString("o arquivo não pôde ser lido") : why;
            return outcome;
        }
        // The commit counter of the bytes read: the repaired copy goes in only while the file's
        // is still the same.
        QByteArray counter = commitCounterOfCopy(original);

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
        if (!outcome.lost.isEmpty() || !outcome.saved.isEmpty()) {
            // What could not be saved, and what rows rebuilt from indexes were taken from,
            // stays within reach beside the repaired file.
            // An earlier repair's is kept too: it may hold the only copy of rows it lost.
            if (!QFile::copy(original, keptDamagedOf(path))) {
                outcome.detail = "a cópia do arquivo danificado não pôde ser guardada";
                return outcome;
            }
        }
        if (!held) held = holdWithHeaderRestored(guard, path, original, &counter);
        if (held) {
            switch (copyInPlace(*guard, work, counter, &why)) {
                case Swap::Done:
                    break;
                case Swap::WrittenMeanwhile:
                    *writtenMeanwhile = true;
                    outcome.status = RepairOutcome::Status::Busy;
                    return outcome;
                case Swap::Busy:
                    outcome.status = RepairOutcome::Status::Busy;
                    return outcome;
                case Swap::Failed:
                    outcome.detail = "o arquivo não pôde ser regravado: " + why;
                    return outcome;
            }
        } else if (!Maintenance::replaceAtomically(work, path)) {
            // A header the engine still refuses: no connection can read the file, so none meets
            // the copy renamed over it but in the moment between its opening and its first read.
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
