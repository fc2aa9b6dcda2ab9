#include "shell/tools/DataFileRepair.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "data/Database.h"
#include "data/Maintenance.h"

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
    return repaired() ? file : file + " - NÃO REPARADO: " + reason();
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
        Database guard = Database::openPath(path);
        guard.execute("BEGIN IMMEDIATE");

        const QString check = Maintenance::integrityCheck(path);
        if (check != "ok") {
            outcome.status = RepairOutcome::Status::Damaged;
            outcome.detail = check;
            return outcome;
        }

        compacting = true;
        // A work file left by an interrupted treatment is only ever a copy: the file it was made
        // from stayed in place.
        if (QFile::exists(work) && !QFile::remove(work)) {
            outcome.detail =
                QString("o arquivo de trabalho %1 não pôde ser apagado").arg(kWorkFile);
            return outcome;
        }
        Maintenance::compactInto(path, work);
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
        guard.rollback();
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
