#include "repair/DataFileRepair.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
            return "arquivo em uso por outro programa";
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
                            : "não foi possível compactar o arquivo (" + detail + ")";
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

// What the system lets the repair write: the file itself (its lock and its replacement) and the
// folder (the work file). "" when both can be written, else why not, as the operator reads it.
QString whyNotWritable(const QString& path, const QString& work) {
    if (!QFileInfo(path).isWritable())
        return QString("o sistema não permitiu gravar o arquivo %1")
            .arg(QFileInfo(path).fileName());
    QFile probe(work);
    if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        // A work file left by an interrupted treatment is removed later; only a folder that takes
        // no new file is refused here.
        if (QFile::exists(work)) return QString();
        return QString(
                   "o sistema não permitiu gravar na pasta do programa (o arquivo de trabalho "
                   "%1 não pôde ser criado)")
            .arg(DataFileRepair::kWorkFile);
    }
    probe.close();
    QFile::remove(work);
    return QString();
}

// How a data file stands against the tables the installation lays it out with (a file the
// installation does not make is whole as it is).
DataFileCheck::Layout layoutOf(Database& db, const QString& name) {
    return DataFileCheck::layoutOf(db, InstalledLayout::tables(name));
}

}  // namespace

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
    return name.compare(kWorkFile, Qt::CaseInsensitive) == 0;
}

RepairOutcome DataFileRepair::treat(const QString& name) const {
    RepairOutcome outcome;
    outcome.file = name;
    const QString path = QDir(folder_).filePath(name);
    const QString work = QDir(folder_).filePath(kWorkFile);
    if (isWorkFile(name)) {
        outcome.detail = "o arquivo de trabalho da manutenção não é tratado";
        return outcome;
    }
    if (!QFileInfo(path).isFile()) {
        outcome.detail = "arquivo não encontrado";
        return outcome;
    }

    if (const QString why = whyNotWritable(path, work); !why.isEmpty()) {
        outcome.status = RepairOutcome::Status::NotWritable;
        outcome.detail = why;
        return outcome;
    }

    // The bytes the treatment reads: a copy of the file taken under its write lock, read through
    // the lock's own handle. Opening the file itself again in this process and closing it would
    // give back the lock (POSIX drops every lock of a process on a file any of its handles
    // closes), and another station's writes would then go into the file the repair replaces.
    const QString original = QDir(folder_).filePath(kHeldCopyFile);
    struct Removed {
        QString path;
        ~Removed() { QFile::remove(path); }
    } originalGone{original};

    bool compacting = false;
    try {
        // The file's write lock is held from the first read to the swap: a station's write either
        // waits (and is refused after its busy timeout) or, once the repaired file is in place,
        // goes to it; and a file another program is writing is found busy here and left alone.
        Database guard = Database::openDamaged(path);
        bool held = false;
        try {
            guard.execute("BEGIN IMMEDIATE");
            held = true;
        } catch (const DbError& error) {
            // A file whose header the engine refuses cannot be locked: no station can write it.
            if (error.isBusy()) throw;
        }
        QFile::remove(original);
        QString why;
        if (held ? !Maintenance::copyHeldFile(guard.handle(), original, &why)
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
        // A work file left by an interrupted treatment is only ever a copy: the file it was made
        // from stayed in place.
        if (QFile::exists(work) && !QFile::remove(work)) {
            outcome.detail =
                QString("o arquivo de trabalho %1 não pôde ser apagado").arg(kWorkFile);
            return outcome;
        }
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
                    QFile::remove(work);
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
            QFile::remove(work);
            outcome.status =
                check == "ok" ? RepairOutcome::Status::Failed : RepairOutcome::Status::Damaged;
            outcome.detail = copyCheck;
            return outcome;
        }
        if (!Maintenance::replaceAtomically(work, path)) {
            QFile::remove(work);
            outcome.detail = "o arquivo não pôde ser substituído";
            return outcome;
        }
        outcome.status = RepairOutcome::Status::Repaired;
        return outcome;
    } catch (const DbError& error) {
        if (compacting) QFile::remove(work);
        outcome.detail = error.description();
        if (error.isBusy())
            outcome.status = RepairOutcome::Status::Busy;
        else if (!compacting)
            outcome.status = RepairOutcome::Status::Damaged;
        return outcome;
    }
}

}  // namespace zelvora
