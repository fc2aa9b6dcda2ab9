#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTranslator>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/Installation.h"
#include "app/QtTranslations.h"
#include "app/StartupFiles.h"
#include "app/Wiring.h"
#include "core/ProgramFolder.h"
#include "data/DataFileCheck.h"
#include "data/DbError.h"
#include "repair/DataFilePages.h"
#include "shell/common/WindowRegistry.h"
#include "shell/company/CompanyRecord.h"

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <termios.h>
#include <unistd.h>
#endif

using namespace zelvora;

namespace {

// Reads a line from the terminal without echoing it.
QString askOnTerminal(const QString& prompt) {
    if (!isatty(fileno(stdin))) return QString();
    std::cout << prompt.toStdString() << std::flush;
#ifndef _WIN32
    termios old{};
    tcgetattr(fileno(stdin), &old);
    termios quiet = old;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    tcsetattr(fileno(stdin), TCSANOW, &quiet);
#endif
    std::string line;
    std::getline(std::cin, line);
#ifndef _WIN32
    tcsetattr(fileno(stdin), TCSANOW, &old);
#endif
    std::cout << std::endl;
    return QString::fromStdString(line);
}

QString firstOf(const QString& option, const char* env, const QString& prompt) {
    if (!option.isEmpty()) return option;
    const QString fromEnv = qEnvironmentVariable(env);
    if (!fromEnv.isEmpty()) return fromEnv;
    return askOnTerminal(prompt);
}

// Puts a yes/no question on the terminal: the answer ("s" or "sim" is yes), or nothing when the
// program was not started from a terminal.
std::optional<bool> askYesNoOnTerminal(const QString& question) {
    if (!isatty(fileno(stdin))) return std::nullopt;
    std::cout << question.toStdString() << "\n[s/N] " << std::flush;
    std::string line;
    if (!std::getline(std::cin, line)) return std::nullopt;
    const QString answer = QString::fromStdString(line).trimmed().toLower();
    return answer == "s" || answer == "sim";
}

bool asksOnlyToInstall(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--install" || arg.startsWith("--install=")) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Installing a folder needs no display.
    std::unique_ptr<QCoreApplication> application(asksOnlyToInstall(argc, argv)
                                                      ? new QCoreApplication(argc, argv)
                                                      : new QApplication(argc, argv));
    QCoreApplication& app = *application;
    QCoreApplication::setApplicationName("Zelvora");
    QCoreApplication::setOrganizationName("Zelvora");
    // Qt's own dialogs (save file, print, printer choice) speak the program's language.
    QTranslator qtTexts;
    if (loadQtPortuguese(qtTexts)) QCoreApplication::installTranslator(&qtTexts);

    QCommandLineParser parser;
    parser.setApplicationDescription("Zelvora: estacionamento e lava-rápido");
    parser.addHelpOption();
    const QCommandLineOption dirOption("dir", "Pasta do programa (arquivos de dados).", "DIR");
    const QCommandLineOption installOption("install",
                                           "Instala os arquivos que faltam em DIR e sai.", "DIR");
    const QCommandLineOption adminOption("admin-password",
                                         "Senha do primeiro operador (instalação).", "SENHA");
    const QCommandLineOption deletionOption("deletion-password",
                                            "Senha das exclusões (instalação).", "SENHA");
    const QCommandLineOption createMissingOption(
        "create-missing",
        "Cria vazios, sem perguntar, os arquivos de dados que faltam numa pasta que tem os "
        "outros.");
    parser.addOptions({dirOption, installOption, adminOption, deletionOption, createMissingOption});
    parser.process(app);

    // A data file whose beginning was overwritten is recognised by its pages: the start names it
    // as damaged and offers its repair.
    DataFileCheck::setRecogniser(DataFilePages::holdsTablesOf);

    const bool installOnly = parser.isSet(installOption);
    const QString folder =
        ProgramFolder::resolve(installOnly ? parser.value(installOption) : parser.value(dirOption));

    // The files are read and brought up to date before any window opens, with the wait pointer
    // and a progress window while it lasts; a file another station holds is waited for.
    StartupFiles startup(!installOnly);
    startup.setTerminalQuestion(askYesNoOnTerminal);
    startup.setCreateMissing(parser.isSet(createMissingOption));
    // A folder that lacks files is installed; "--install" also stores a deletion password that an
    // existing folder lacks. Only the passwords the installation needs are asked for.
    // On the screen a damaged data file is offered for repair; one that was not repaired stops the
    // start, and so does a data file missing among the others that is not to be created empty
    // (the screen or the terminal said why).
    InstallPlan plan;
    try {
        const std::optional<InstallPlan> planned = startup.plan(folder);
        if (!planned) return 1;
        plan = *planned;
    } catch (const DbError& e) {
        startup.stop(QString("Falha ao ler os arquivos de %1: %2")
                         .arg(QDir::toNativeSeparators(folder), e.description()));
        return 1;
    }
    if (plan.createsSomething() || (installOnly && plan.lacksDeletionPassword)) {
        InstallOptions options;
        if (plan.needsAdminPassword()) {
            options.adminPassword = firstOf(parser.value(adminOption), "ZELVORA_ADMIN_PASSWORD",
                                            "Senha do primeiro operador: ");
            // Started without a terminal, the screen asks.
            if (options.adminPassword.isEmpty())
                options.adminPassword = startup.askFirstOperatorPassword();
        }
        if (plan.lacksDeletionPassword)
            options.deletionPassword = firstOf(
                parser.value(deletionOption), "ZELVORA_DELETION_PASSWORD", "Senha das exclusões: ");
        if (!startup.install(folder, options)) return 1;
    }
    // Files of an earlier version are brought up to date; it cannot be cancelled (an interrupted
    // upgrade goes on at the next start, but the program needs it done).
    try {
        if (!startup.upgrade(folder)) return 1;
    } catch (const std::exception& e) {
        startup.stop(QString("Falha ao atualizar os arquivos de %1: %2")
                         .arg(QDir::toNativeSeparators(folder), QString::fromStdString(e.what())));
        return 1;
    }
    // An operators' file left with no operator gets its first operator, as a new one does.
    try {
        if (!startup.keepsAnOperator(folder, [&] {
                return firstOf(parser.value(adminOption), "ZELVORA_ADMIN_PASSWORD",
                               "Senha do primeiro operador: ");
            }))
            return 1;
    } catch (const std::exception& e) {
        startup.stop(QString("Falha ao ler os arquivos de %1: %2")
                         .arg(QDir::toNativeSeparators(folder), QString::fromStdString(e.what())));
        return 1;
    }
    startup.finish();
    if (installOnly) {
        std::cout << "Instalação pronta em " << folder.toStdString() << std::endl;
        return 0;
    }

    ProgramFolder::set(folder);
    wireWindows();
    QWidget* main = nullptr;
    try {
        // The main window cannot open without the company record: a damaged one is offered for
        // repair before the window reads it.
        if (!startup.repairing(folder, [&folder] {
                DataFileCheck::check(QDir(folder).filePath(CompanyRecord::kFile));
                CompanyRecord::read();
            }))
            return 1;
        main = WindowRegistry::instance().load("ini");
    } catch (const DbError& e) {
        // Without the company record the program cannot start: say why and end. The check's
        // failures name the file in the operator's words; the engine's own are not shown.
        startup.stop(e.file().isEmpty() || e.isBusy()
                         ? DataFileCheck::unreadableText(CompanyRecord::kFile, e.kind())
                         : e.description());
        return 1;
    }
    if (!main) {
        startup.stop("A janela principal do programa não pôde ser aberta.");
        return 1;
    }
    main->show();
    return QApplication::exec();
}
