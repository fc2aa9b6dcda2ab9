#include "shell/tools/DataBackup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <optional>
#include <utility>
#include <vector>

#include "core/FileCopy.h"
#include "data/DbError.h"
#include "data/FileTurn.h"
#include "data/Maintenance.h"
#include "repair/DataFileRepair.h"
#include "repair/RepairTurn.h"

namespace zelvora {

namespace {
// The new copy is built here, beside the day's folder, and the earlier copy waits here until the
// new one has taken its place.
constexpr const char* kBuildingSuffix = " (em andamento)";
constexpr const char* kEarlierSuffix = " (anterior)";

bool holdsSubfolder(const QString& path) {
    return !QDir(path)
                .entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
                .isEmpty();
}

// What backups that stopped (their station's turn is free) left in the program folder, on any
// day: a copy half built "(em andamento)", cleared; a day's copy moved aside "(anterior)" while
// the folders were swapped, put back as that day's folder when the day's folder is missing (it is
// then the day's complete copy), else cleared. Only run while holding the backups' turn.
void clearStoppedBackups(const QString& programFolder) {
    static const QRegularExpression leftover(
        QString("^(Backup [0-9]{2}\\.[0-9]{2}\\.[0-9]{4})(%1|%2)$")
            .arg(QRegularExpression::escape(kBuildingSuffix),
                 QRegularExpression::escape(kEarlierSuffix)));
    const QDir folder(programFolder);
    const QStringList names =
        folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        const QRegularExpressionMatch match = leftover.match(name);
        if (!match.hasMatch()) continue;
        const QString path = folder.filePath(name);
        const QString day = folder.filePath(match.captured(1));
        // An earlier copy is never cleared while it is the only copy of its day.
        if (match.captured(2) == kEarlierSuffix && !QFileInfo::exists(day)) {
            QDir().rename(path, day);
            continue;
        }
        QDir(path).removeRecursively();
    }
}
}  // namespace

DataBackup::DataBackup(QString programFolder) : folder_(std::move(programFolder)) {}

QString DataBackup::copyingText() {
    return "Copiando os arquivos de dados...";
}

QString DataBackup::waitingForBackupText() {
    return "Outra estação está fazendo o backup desta pasta.\nEsta estação aguarda o fim dele e "
           "faz o seu em seguida.";
}

QString DataBackup::waitingForRepairText(const QString& fileName) {
    return QString(
               "O arquivo %1 está sendo reparado em outra estação.\nO backup aguarda o fim do "
               "reparo e copia o arquivo reparado.")
        .arg(fileName);
}

QString DataBackup::folderFor(const QDate& date) const {
    return QDir(folder_).filePath("Backup " + date.toString("dd.MM.yyyy"));
}

bool DataBackup::isLeftOut(const QString& name) {
    return name == "DT.MDB" || name == "DT.ldb";
}

bool DataBackup::isJournal(const QString& name) {
    static const QRegularExpression journal("-(journal|wal|shm|mj[0-9a-f]+)$",
                                            QRegularExpression::CaseInsensitiveOption);
    return journal.match(name).hasMatch();
}

BackupResult DataBackup::run(const QDate& date, const std::function<void(int)>& onCounted,
                             const std::function<void(const QString&)>& onDoing) const {
    BackupResult result;
    result.folder = folderFor(date);
    bool waited = false;
    auto waitingFor = [&](const QString& text) {
        return [&, text] {
            waited = true;
            if (onDoing) onDoing(text);
        };
    };
    auto goOn = [&] {
        if (std::exchange(waited, false) && onDoing) onDoing(copyingText());
    };

    // The backup's turn, kept to the end: the folders below are touched by one backup at a time.
    QString why;
    bool busy = false;
    const std::optional<FileTurn> turn =
        FileTurn::take(QDir(folder_).filePath(kTurnFile), turnWaitMs_, &why, &busy,
                       waitingFor(waitingForBackupText()));
    if (!turn) {
        result.error = busy ? QString(
                                  "Outra estação está fazendo o backup desta pasta; tente de "
                                  "novo quando ele terminar.")
                            : QString("Não foi possível começar o backup: %1.").arg(why);
        return result;
    }
    goOn();

    const QString building = result.folder + kBuildingSuffix;
    const QString earlier = result.folder + kEarlierSuffix;
    auto fail = [&](const QString& error) {
        QDir(building).removeRecursively();
        result.error = error;
        return result;
    };

    clearStoppedBackups(folder_);

    const bool replacing = QFileInfo::exists(result.folder);
    if (replacing && !QFileInfo(result.folder).isDir())
        return fail(QString("Existe um arquivo com o nome da pasta %1.")
                        .arg(QDir::toNativeSeparators(result.folder)));
    if (replacing && holdsSubfolder(result.folder))
        return fail(QString("A pasta %1 contém subpastas e não pode ser substituída.")
                        .arg(QDir::toNativeSeparators(result.folder)));
    if (!QDir().mkdir(building))
        return fail(
            QString("Não foi possível criar a pasta %1.").arg(QDir::toNativeSeparators(building)));

    // Files directly in the program folder, hidden and system files left out, in name order.
    QFileInfoList files = QDir(folder_).entryInfoList(QDir::Files, QDir::Name);
    files.removeIf([](const QFileInfo& file) { return file.fileName() == kTurnFile; });
    auto copied = [](const QFileInfo& file) {
        // A repair's work files are its own, half written while it runs.
        return !isLeftOut(file.fileName()) && !isJournal(file.fileName()) &&
               !DataFileRepair::isWorkFile(file.fileName());
    };
    // The data files are held still together for the whole copy.
    DataSnapshot snapshot;
    QStringList dataFiles;
    for (const QFileInfo& file : files)
        if (copied(file) && file.fileName().endsWith(".mdb", Qt::CaseInsensitive))
            dataFiles << file.filePath();
    // A file a repair is at work on (here or at another station) is copied once it is repaired:
    // the backup waits for the repair's turn, as a second repair does, and keeps every file's
    // turn until the copy is done, so no repair starts on a file meanwhile. The turns are taken
    // in name order, as every backup takes them; a repair has only its own file's.
    std::vector<RepairTurn> turns;
    for (const QString& path : dataFiles) {
        const QString name = QFileInfo(path).fileName();
        std::optional<RepairTurn> repair = RepairTurn::take(path, turnWaitMs_, &why, nullptr,
                                                            waitingFor(waitingForRepairText(name)));
        if (!repair)
            return fail(QString("O arquivo %1 não pôde ser copiado íntegro: %2.").arg(name, why));
        goOn();
        turns.push_back(std::move(*repair));
    }
    try {
        snapshot.take(dataFiles);
    } catch (const DbError& error) {
        return fail(error.description());
    }
    for (const QFileInfo& file : files) {
        if (copied(file)) {
            const QString target = QDir(building).filePath(file.fileName());
            QString error;
            const bool done = copy_ ? copy_(file.filePath(), target, &error)
                              : snapshot.holds(file.filePath())
                                  ? snapshot.copyTo(file.filePath(), target, &error)
                                  : copyFile(file.filePath(), target, &error);
            if (!done)
                return fail(QString("Não foi possível copiar o arquivo %1: %2.")
                                .arg(file.fileName(), error));
        }
        ++result.counted;
        if (onCounted) onCounted(result.counted);
    }
    snapshot.release();

    // Every file is copied: the new folder takes the day's name.
    if (replacing && !QDir().rename(result.folder, earlier))
        return fail(QString("Não foi possível substituir a pasta %1.")
                        .arg(QDir::toNativeSeparators(result.folder)));
    if (!QDir().rename(building, result.folder)) {
        if (replacing) QDir().rename(earlier, result.folder);
        return fail(QString("Não foi possível criar a pasta %1.")
                        .arg(QDir::toNativeSeparators(result.folder)));
    }
    if (replacing) QDir(earlier).removeRecursively();
    result.ok = true;
    return result;
}

}  // namespace zelvora
