#include "app/StartupFiles.h"

#include <iostream>

#include "shell/common/WorkProgress.h"
#include "shell/tools/DamagedFileOffer.h"
#include "shell/tools/DataFileRepair.h"

namespace zelvora {

StartupFiles::StartupFiles(bool onScreen) : onScreen_(onScreen) {
    showProgress();
}

void StartupFiles::showProgress() {
    // It cannot be cancelled: an interrupted upgrade goes on at the next start, but the program
    // needs it done.
    if (onScreen_ && !progress_)
        progress_ = std::make_unique<WorkProgress>(readingText(), nullptr, false);
}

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

QString StartupFiles::repairingText(const QString& file) {
    return QString("Reparando o arquivo %1...").arg(file);
}

std::optional<InstallPlan> StartupFiles::plan(const QString& folder) {
    InstallPlan plan;
    if (!repairing(folder, [&] {
            showProgress();
            plan = Installation::plan(folder, working(), waiting());
        }))
        return std::nullopt;
    return plan;
}

bool StartupFiles::upgrade(const QString& folder) {
    return repairing(folder, [&] {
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

bool StartupFiles::repairing(const QString& folder, const std::function<void()>& read) {
    if (!onScreen_) {
        read();
        return true;
    }
    DamagedFileOffer offer(folder);
    offer.setBeforeAsking([this] { finish(); });
    // The repair of a long file lasts: it runs beside a window of its own.
    offer.setRepair([folder](const QString& file) {
        WorkProgress progress(repairingText(file), nullptr, false);
        return progress.runBeside([&] { return DataFileRepair(folder).treat(file); });
    });
    return offer.run(read);
}

void StartupFiles::finish() {
    progress_.reset();
}

Installation::Working StartupFiles::working() {
    if (!progress_) return {};
    return [this] {
        if (progress_) progress_->keepPainted();
    };
}

Installation::Waiting StartupFiles::waiting() {
    return [this](const QString& file) { say(waitingText(file)); };
}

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
