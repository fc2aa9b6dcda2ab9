#include "shell/tools/DataFileRepair.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "data/Database.h"
#include "data/Maintenance.h"
#include "shell/tools/DataFileSalvage.h"

namespace zelvora {

QString RepairOutcome::reason() const {
    switch (status) {
        case Status::Repaired:
            return QString();
        case Status::Busy:
            return "arquivo em uso por outro programa";
        case Status::Damaged:
            return "arquivo danificado, não pôde ser reparado";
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

    bool compacting = false;
    try {
        // Holding the file's write lock for the whole treatment: no other program changes it
        // between the copy and the replacement, and a file another program is writing is found
        // busy here and left alone.
        Database guard = Database::openDamaged(path);
        QString check;
        try {
            guard.execute("BEGIN IMMEDIATE");
            check = Maintenance::integrityCheck(path);
        } catch (const DbError& error) {
            // A file shorter than its header says cannot even be locked for writing: it is
            // damaged, and only its salvage can read it.
            if (error.isBusy()) throw;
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
            if (guard.scalar("PRAGMA freelist_count").toLongLong() == 0) {
                guard.rollback();
                outcome.status = RepairOutcome::Status::Repaired;
                return outcome;
            }
            Maintenance::compactInto(path, work);
        } else {
            // The salvage reads the damaged file through connections of its own.
            try {
                guard.rollback();
            } catch (const DbError&) {
            }
            const SalvageResult salvage = salvageDataFile(path, work, installedSchemaFor(name));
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
                if (!QFile::copy(path, kept)) {
                    QFile::remove(work);
                    outcome.detail = "a cópia do arquivo danificado não pôde ser guardada";
                    return outcome;
                }
            }
        }
        const QString copyCheck = Maintenance::integrityCheck(work);
        if (copyCheck != "ok") {
            QFile::remove(work);
            outcome.detail = copyCheck;
            return outcome;
        }
        if (!Maintenance::replaceAtomically(work, path)) {
            QFile::remove(work);
            outcome.detail = "o arquivo não pôde ser substituído";
            return outcome;
        }
        try {
            guard.rollback();
        } catch (const DbError&) {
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
