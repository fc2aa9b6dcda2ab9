#include "app/StartupFiles.h"

#include <iostream>

#include "shell/common/WorkProgress.h"

namespace zelvora {

StartupFiles::StartupFiles(bool onScreen) {
    // It cannot be cancelled: an interrupted upgrade goes on at the next start, but the program
    // needs it done.
    if (onScreen) progress_ = std::make_unique<WorkProgress>(readingText(), nullptr, false);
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

InstallPlan StartupFiles::plan(const QString& folder) {
    return Installation::plan(folder, working(), waiting());
}

void StartupFiles::upgrade(const QString& folder) {
    Installation::upgrade(
        folder,
        [this](int done, int total, const QString& file) {
            if (!progress_) return;
            progress_->setText(upgradingText(file));
            progress_->step(done, total);
        },
        working(), waiting());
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
