/*
 * Runs the program's start over a data folder: plans what is missing, creates it, upgrades it and
 * makes sure an operator exists, telling the person why whenever a step stops. Planning and
 * upgrading go through repairing(), which on the screen offers to repair a damaged file and runs
 * the same read again. One progress window is shared by the steps; it is closed before a box opens
 * and reopened when work resumes. Without a screen there is no such window, and messages go to
 * standard error. The text builders at the top hold no state and word themselves for one file or
 * several.
 */
#include "app/StartupFiles.h"

#include <QDir>
#include <QFileInfo>
#include <iostream>

#include "core/PtBr.h"
#include "core/RestoreSteps.h"
#include "data/DbError.h"
#include "repair/DataFileRepair.h"
#include "shell/common/Dialogs.h"
#include "shell/common/WorkProgress.h"
#include "shell/operators/FirstOperator.h"
#include "shell/operators/OperatorStore.h"
#include "shell/tools/DamagedFileOffer.h"

namespace zelvora {

StartupFiles::StartupFiles(bool onScreen) : onScreen_(onScreen) {
    showProgress();
}

// Does nothing without a screen or while a window is already open, so a read that is run again can
// call it each time without stacking windows.
void StartupFiles::showProgress() {
    // It cannot be cancelled: an interrupted upgrade goes on at the next start, but the program
    // needs it done.
    if (onScreen_ && !progress_)
        progress_ = std::make_unique<WorkProgress>(readingText(), nullptr, false);
}

// Defined here because the header only forward-declares WorkProgress, and destroying the
// unique_ptr needs the complete type.
StartupFiles::~StartupFiles() = default;

QString StartupFiles::readingText() {
    return "Abrindo os arquivos de dados...";
}

QString StartupFiles::upgradingText(const QString& file) {
    return QString("Atualizando os arquivos de dados para esta versão do programa...\n%1")
        .arg(file);
}

QString StartupFiles::waitingText(const QString& file) {
    return QString(
               "Outra estação está atualizando os arquivos de dados desta pasta\n(o arquivo %1 "
               "está em uso).\nEsta estação aguarda e tenta de novo; o programa abre em seguida.")
        .arg(file);
}

QString StartupFiles::damagedWithoutScreenText(const QString& file) {
    return DamagedFileOffer::stopText(file) +
           QString(
               " Abra o programa nesta pasta (sem --install): ele oferece o reparo do arquivo %1, "
               "que guarda os registros que ainda podem ser lidos.")
               .arg(file);
}

QString StartupFiles::installFailureText(const QString& folder, const QString& reason) {
    return QString("Falha na instalação em %1: %2").arg(QDir::toNativeSeparators(folder), reason);
}

QString StartupFiles::notCreatedText(const QString& folder, const QString& reason) {
    return QString("O programa não vai abrir a pasta %1, e nada foi gravado nela: %2.")
        .arg(QDir::toNativeSeparators(folder), reason);
}

QString StartupFiles::operatorNotWrittenText(const QString& reason) {
    return QString(
               "O primeiro operador não pôde ser cadastrado no arquivo %1: %2. O programa não vai "
               "abrir esta pasta sem um operador: peça a quem administra este computador a "
               "permissão de gravar na pasta.")
        .arg(OperatorStore::kFile, reason);
}

namespace {

// "O arquivo Caixa.Mdb" or "Os arquivos Caixa.Mdb e a5us.Mdb".
QString named(const QStringList& files) {
    return (files.size() == 1 ? "O arquivo " : "Os arquivos ") + ptbr::listed(files);
}

QString shown(const QString& folder) {
    return QDir::toNativeSeparators(QDir(folder).absolutePath());
}

}  // namespace

QString StartupFiles::missingQuestion(const QStringList& files, const QString& folder) {
    const bool one = files.size() == 1;
    // The six values go in through one arg call, which replaces them in a single pass: a folder
    // name that happens to contain "%4" is kept as it is. With one file the sentence reads "O
    // arquivo X não está na pasta..."; with two, "Os arquivos X e Y não estão na pasta...".
    QString text = QString(
                       "%1 %2 na pasta %3, que tem os outros arquivos de dados do programa.\n\n"
                       "Deseja %4 agora?\n\nSim: %5 sem nenhum registro; o que %6 não volta.")
                       .arg(named(files), one ? "não está" : "não estão", shown(folder),
                            one ? "criá-lo vazio" : "criá-los vazios",
                            one ? "o arquivo é criado" : "os arquivos são criados",
                            one ? "ele guardava" : "eles guardavam");
    if (files.contains(QLatin1String(OperatorStore::kFile)))
        text += QString(
                    " O arquivo dos operadores, %1, é criado só com o primeiro operador, com "
                    "a senha pedida em seguida.")
                    .arg(OperatorStore::kFile);
    text += QString(
                "\nNão: o programa não abre e nada é gravado; restaure %1 de uma cópia de "
                "segurança. %2")
                .arg(one ? "o arquivo" : "os arquivos", restoreSteps(files));
    return text;
}

QString StartupFiles::missingStopText(const QStringList& files, const QString& folder) {
    // The fourth value completes the verb: one file gives "restaure-o", several give
    // "restaure-os".
    return QString(
               "O programa não vai abrir a pasta %1 sem %2 %3, e nada foi gravado: restaure-%4 "
               "de uma cópia de segurança e abra o programa de novo. %5")
        .arg(shown(folder), files.size() == 1 ? "o arquivo" : "os arquivos", ptbr::listed(files),
             files.size() == 1 ? "o" : "os", restoreSteps(files));
}

QString StartupFiles::missingWithoutTerminalText(const QStringList& files, const QString& folder) {
    const bool one = files.size() == 1;
    return QString(
               "%1 %2 na pasta %3, que tem os outros arquivos de dados do programa, e nada foi "
               "gravado. Restaure-%4 de uma cópia de segurança; ou, para %5, rode o programa de "
               "novo com a opção --create-missing (ou num terminal, que pergunta). %6")
        .arg(named(files), one ? "não está" : "não estão", shown(folder), one ? "o" : "os",
             one ? "criá-lo vazio" : "criá-los vazios", restoreSteps(files));
}

// Nothing is written here. The lambda may run more than once, when a repair lets the read be tried
// again, so it assigns the whole plan afresh and the last successful reading is the one judged
// below.
std::optional<InstallPlan> StartupFiles::plan(const QString& folder) {
    InstallPlan plan;
    if (!repairing(folder, [&] {
            showProgress();
            plan = Installation::plan(folder, working(), waiting());
        }))
        return std::nullopt;
    // A folder that a later version wrote, or that cannot be installed, stops with its own
    // message, asking nothing and writing nothing.
    if (!plan.newer.isEmpty()) {
        // Tested before the general problem so that the message stands alone, without the
        // installation failure heading that the next check puts in front.
        stop(plan.problem());
        return std::nullopt;
    }
    if (!plan.problem().isEmpty()) {
        stop(installFailureText(folder, plan.problem()));
        return std::nullopt;
    }
    // With createMissing_ set the question is skipped, and the lost files stay in the returned
    // plan as files to create.
    if (!plan.lost.isEmpty() && !createMissing_ && !createsLost(plan.lost, folder))
        return std::nullopt;
    return plan;
}

bool StartupFiles::createsLost(const QStringList& files, const QString& folder) {
    if (onScreen_) {
        // The progress window has to go before the box opens; it comes back only on a yes, since a
        // no ends the start.
        finish();
        if (askYesNo(missingQuestion(files, folder))) {
            showProgress();
            return true;
        }
        showMessage(missingStopText(files, folder), {}, Dialogs::Icon::Critical);
        std::cerr << missingStopText(files, folder).toStdString() << std::endl;
        return false;
    }
    // Three outcomes are kept apart: true creates the files, false gives the stop text, and no
    // value (no callback set, or no terminal to ask on) gives the text that explains
    // --create-missing.
    const std::optional<bool> answer =
        terminalQuestion_ ? terminalQuestion_(missingQuestion(files, folder)) : std::nullopt;
    if (answer && *answer) return true;
    std::cerr << (answer ? missingStopText(files, folder)
                         : missingWithoutTerminalText(files, folder))
                     .toStdString()
              << std::endl;
    return false;
}

QString StartupFiles::askFirstOperatorPassword() {
    return askPasswordOnScreen(
        QString("Senha do primeiro operador (o novo arquivo %1 é criado com ele):")
            .arg(OperatorStore::kFile));
}

QString StartupFiles::askPasswordOnScreen(const QString& prompt) {
    // Without a screen the result is empty, which keepsAnOperator treats the same as a cancelled
    // box.
    if (!onScreen_) return QString();
    finish();
    const QString password = askPassword(prompt);
    showProgress();
    return password;
}

bool StartupFiles::keepsAnOperator(const QString& folder, const std::function<QString()>& given) {
    const QString path = QDir(folder).filePath(OperatorStore::kFile);
    // An operators' file that does not exist passes as true: creating it belongs to the
    // installation, and only an existing file without an operator is handled here.
    if (!QFileInfo(path).isFile() || !FirstOperator::lacking(path)) return true;
    if (!operatorsLossTold_) {
        if (onScreen_) {
            finish();
            showMessage(FirstOperator::foundText(), {}, Dialogs::Icon::Warning);
        } else {
            std::cerr << FirstOperator::foundText().toStdString() << std::endl;
        }
    }
    // The given password comes first and the box is only the fallback. Without a screen the
    // fallback is empty too, so the start stops before anything is written.
    QString password = given ? given() : QString();
    if (password.isEmpty()) password = askPasswordOnScreen(FirstOperator::passwordPrompt());
    if (password.isEmpty()) {
        stop(FirstOperator::stopText());
        return false;
    }
    try {
        FirstOperator::setUp(folder, password);
    } catch (const DbError& e) {
        // A write the system refused is said so, naming the file; any other failure is the
        // caller's.
        if (!e.isNotPermitted()) throw;
        stop(operatorNotWrittenText(e.description()));
        return false;
    }
    return true;
}

bool StartupFiles::install(const QString& folder, const InstallOptions& options) {
    // Any standard exception ends as a message and false, so the caller has no failure of that
    // kind to catch.
    try {
        Installation::install(folder, options);
    } catch (const std::exception& e) {
        const QString reason = QString::fromStdString(e.what());
        stop(onScreen_ ? notCreatedText(folder, reason) : installFailureText(folder, reason));
        return false;
    }
    return true;
}

bool StartupFiles::upgrade(const QString& folder) {
    return repairing(folder, [&] {
        // Has to come before working() is called below: without a window working() returns an
        // empty function, and the pieces would then run with nothing keeping the screen painted.
        showProgress();
        Installation::upgrade(
            folder,
            [this](int done, int total, const QString& file) {
                if (!progress_) return;
                progress_->setText(upgradingText(file));
                progress_->step(done, total);
            },
            working(), waiting());
    });
}

// With no screen, read runs once. On the screen it may run again after a repair, so it must be
// repeatable and must open the progress window itself, because the offer closes it before asking.
bool StartupFiles::repairing(const QString& folder, const std::function<void()>& read) {
    if (!onScreen_) {
        try {
            read();
        } catch (const DbError& e) {
            // Only damage with a known file gets the repair advice; the new error keeps the kind
            // and the file names, so callers can still tell what happened.
            if (!e.isDamaged() || e.file().isEmpty()) throw;
            throw DbError(e.kind(), damagedWithoutScreenText(e.file()), e.file(), e.files());
        }
        return true;
    }
    DamagedFileOffer offer(folder);
    offer.setBeforeAsking([this] { finish(); });
    // An operators' file whose repair kept no operator gets its first operator again
    // (keepsAnOperator); the repair's outcome says so.
    offer.setRepairedNote([this, folder](const QString& file) {
        const QString path = QDir(folder).filePath(OperatorStore::kFile);
        // The note is empty unless the repaired file is the operators' file, in whatever letter
        // case, and it was left without an operator.
        if (file.compare(QLatin1String(OperatorStore::kFile), Qt::CaseInsensitive) != 0 ||
            !FirstOperator::lacking(path))
            return QString();
        // Remembered so that keepsAnOperator goes straight to the password instead of announcing
        // the same loss again.
        operatorsLossTold_ = true;
        return FirstOperator::repairedNote();
    });
    // The repair of a long file lasts: it runs beside a window of its own.
    offer.setRepair([folder](const QString& file) {
        WorkProgress progress(DataFileRepair::repairingText(file), nullptr, false);
        return progress.runBeside([&] { return DataFileRepair(folder).treat(file); });
    });
    if (offer.run(read)) return true;
    std::cerr << "Arquivo de dados danificado em " << folder.toStdString() << std::endl;
    return false;
}

void StartupFiles::finish() {
    progress_.reset();
}

void StartupFiles::stop(const QString& text) {
    finish();
    std::cerr << text.toStdString() << std::endl;
    if (onScreen_) showMessage(text, {}, Dialogs::Icon::Critical);
}

Installation::Working StartupFiles::working() {
    if (!progress_) return {};
    return [this] {
        // Checked again at each call, because the window may have been closed after this function
        // was handed out.
        if (progress_) progress_->keepPainted();
    };
}

Installation::Waiting StartupFiles::waiting() {
    return [this](const QString& file) { say(waitingText(file)); };
}

// Without a window only the first text is printed: a wait retried ten times, even on different
// files, leaves one line on the terminal.
void StartupFiles::say(const QString& text) {
    if (progress_) {
        progress_->setText(text);
        progress_->keepPainted();
    } else if (!toldTerminal_) {
        toldTerminal_ = true;
        std::cerr << text.toStdString() << std::endl;
    }
}

}  // namespace zelvora
