#include "shell/tools/DamagedFileOffer.h"

#include "core/RestoreSteps.h"
#include "data/DbError.h"
#include "shell/common/Dialogs.h"

namespace zelvora {

DamagedFileOffer::DamagedFileOffer(QString folder) : folder_(std::move(folder)) {
    repair_ = [folder = folder_](const QString& file) {
        return DataFileRepair(folder).treat(file);
    };
}

QString DamagedFileOffer::question(const QString& file) {
    return QString(
               "O arquivo %1 está danificado. Deseja repará-lo agora?\n\nO reparo guarda os "
               "registros que ainda podem ser lidos. Sem o reparo, o programa não abre esta pasta.")
        .arg(file);
}

QString DamagedFileOffer::repairedText(const RepairOutcome& outcome) {
    return QString("O arquivo %1 foi reparado.\n%2").arg(outcome.file, outcome.listText());
}

QString DamagedFileOffer::notRepairedText(const RepairOutcome& outcome) {
    return QString(
               "O arquivo %1 está danificado e não pôde ser reparado (%2). O programa não vai "
               "abrir esta pasta: restaure o arquivo de uma cópia de segurança. %3")
        .arg(outcome.file, outcome.reason(), restoreSteps({outcome.file}));
}

QString DamagedFileOffer::inUseText(const QString& file) {
    return QString(
               "O arquivo %1 está em uso em outra estação (um reparo ou uma cópia de segurança, "
               "por exemplo). O programa espera e tenta o reparo de novo.")
        .arg(file);
}

QString DamagedFileOffer::stopText(const QString& file) {
    return QString(
               "O arquivo %1 está danificado. O programa não vai abrir esta pasta até que o "
               "arquivo seja reparado ou restaurado de uma cópia de segurança. %2")
        .arg(file, restoreSteps({file}));
}

void DamagedFileOffer::beforeAsking() const {
    if (beforeAsking_) beforeAsking_();
}

bool DamagedFileOffer::run(const std::function<void()>& work) {
    for (;;) {
        QString file;
        try {
            work();
            return true;
        } catch (const DbError& error) {
            if (!error.isDamaged() || error.file().isEmpty()) throw;
            file = error.file();
        }
        beforeAsking();
        const QString key = file.toLower();
        // A file its repair could not make sound is not offered again.
        if (repaired_.contains(key)) {
            showMessage(stopText(file), {}, Dialogs::Icon::Critical);
            return false;
        }
        // Asked once: a repair that found the file in use goes on trying without asking again.
        if (!accepted_.contains(key)) {
            if (!askYesNo(question(file))) {
                showMessage(stopText(file), {}, Dialogs::Icon::Critical);
                return false;
            }
            accepted_.insert(key);
        }
        const RepairOutcome outcome = repair_(file);
        if (outcome.status == RepairOutcome::Status::Busy) {
            // Another station holds the file (its own repair of it, a backup, a long write): the
            // files are read again, which goes on when that station repaired it meanwhile, and
            // the repair is tried again when it is still damaged. Said once.
            if (!toldInUse_.contains(key)) {
                showMessage(inUseText(file), {}, Dialogs::Icon::Information);
                toldInUse_.insert(key);
            }
            continue;
        }
        if (!outcome.repaired()) {
            showMessage(notRepairedText(outcome), {}, Dialogs::Icon::Critical);
            return false;
        }
        repaired_.insert(file.toLower());
        QString said = repairedText(outcome);
        if (note_)
            if (const QString line = note_(file); !line.isEmpty()) said += "\n" + line;
        showMessage(said, {}, Dialogs::Icon::Information);
    }
}

}  // namespace zelvora
