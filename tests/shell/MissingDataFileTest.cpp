#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>

#include "app/Installation.h"
#include "app/StartupFiles.h"
#include "core/Settings.h"
#include "data/Database.h"
#include "shell/operators/FirstOperator.h"
#include "shell/operators/OperatorLogin.h"
#include "shell/operators/OperatorStore.h"
#include "support/OrdinaryUser.h"
#include "support/SmallDisk.h"
#include "support/ZelvoraTest.h"

using namespace zelvora;

namespace {

// Every entry of a folder with its bytes.
std::map<QString, QByteArray> snapshot(const QString& folder) {
    std::map<QString, QByteArray> entries;
    for (const QFileInfo& info :
         QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        QFile file(info.filePath());
        entries[info.fileName()] =
            info.isDir() ? QByteArray("<dir>")
                         : (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    return entries;
}

// What the program writes to the terminal's error stream while it lives.
class TerminalErrors {
  public:
    TerminalErrors() : before_(std::cerr.rdbuf(text_.rdbuf())) {}
    ~TerminalErrors() { std::cerr.rdbuf(before_); }
    QString text() const { return QString::fromStdString(text_.str()).trimmed(); }

  private:
    std::ostringstream text_;
    std::streambuf* before_;
};

class MissingDataFileTest : public test::ZelvoraTest {
  protected:
    QTemporaryDir scratch_;
    void removeAll(const QStringList& files) {
        for (const QString& name : files)
            ASSERT_TRUE(QFile::remove(file(name))) << name.toStdString();
    }
};

// A data file missing from a folder that holds the others (deleted by mistake, a copy that
// skipped it) is named at the start before anything is written: "Não" stops the start with the
// folder as it was; "Sim" goes on, and the installation then makes the file, empty (the operators'
// file with its first operator). The cash book is not silently made again from nothing.
TEST_F(MissingDataFileTest, TheStartAsksBeforeMakingAMissingFileAgain) {
    const QStringList cases[] = {{"Caixa.Mdb"}, {OperatorStore::kFile}, {"CADA.mdb", "Caixa.Mdb"}};
    for (const QStringList& missing : cases) {
        for (const bool yes : {false, true}) {
            SCOPED_TRACE((missing.join(", ") + (yes ? ": Sim" : ": Não")).toStdString());
            exec("Caixa.Mdb",
                 "INSERT INTO Cada (codigo, A1, A2, A5) VALUES ('0000001', '2026-03-01', "
                 "'Crédito', '245,75')");
            removeAll(missing);
            const auto before = snapshot(folder());
            dialogs.clear();
            yes ? dialogs.answerYes() : dialogs.answerNo();
            std::optional<InstallPlan> plan;
            {
                TerminalErrors terminal;
                StartupFiles startup(true);
                plan = startup.plan(folder());
                startup.finish();
            }
            ASSERT_FALSE(dialogs.texts().isEmpty());
            EXPECT_EQ(dialogs.texts().first().toStdString(),
                      StartupFiles::missingQuestion(missing, folder()).toStdString());
            EXPECT_EQ(dialogs.shown().first().buttons, Dialogs::Buttons::YesNo);
            if (!yes) {
                EXPECT_FALSE(plan);
                EXPECT_EQ(dialogs.texts().mid(1),
                          QStringList{StartupFiles::missingStopText(missing, folder())});
                EXPECT_EQ(snapshot(folder()), before);
            } else {
                ASSERT_TRUE(plan);
                EXPECT_EQ(dialogs.texts().size(), 1);
                EXPECT_EQ(plan->lost, missing);
                Installation::install(folder(), {"nova", ""});
                for (const QString& name : missing) EXPECT_TRUE(QFile::exists(file(name)));
                if (missing.contains("Caixa.Mdb")) EXPECT_EQ(count("Caixa.Mdb", "Cada"), 0);
                if (missing.contains(OperatorStore::kFile))
                    EXPECT_EQ(OperatorLogin::check("nova").name, "ADMINISTRADOR");
            }
            // The folder complete again, the cash book empty, for the next case.
            Installation::install(folder(), {"segredo", ""});
            exec("Caixa.Mdb", "DELETE FROM Cada");
        }
    }
}

// The question, as the operator reads it.
TEST_F(MissingDataFileTest, TheQuestionNamesTheFileTheFolderAndBothWaysOn) {
    const QString shown = QDir::toNativeSeparators(folder());
    EXPECT_EQ(StartupFiles::missingQuestion({"Caixa.Mdb"}, folder()).toStdString(),
              QString("O arquivo Caixa.Mdb não está na pasta %1, que tem os outros arquivos de "
                      "dados do programa.\n\nDeseja criá-lo vazio agora?\n\nSim: o arquivo é "
                      "criado sem nenhum registro; o que ele guardava não volta.\nNão: o "
                      "programa não abre e nada é gravado; restaure o arquivo de uma cópia de "
                      "segurança. Para restaurar: feche o programa em todas as estações, copie "
                      "Caixa.Mdb da pasta \"Backup dd.mm.aaaa\" para a pasta do programa e "
                      "apague o arquivo Caixa.Mdb-journal, se houver.")
                  .arg(shown)
                  .toStdString());
    EXPECT_EQ(StartupFiles::missingStopText({"CADA.mdb", "Caixa.Mdb"}, folder()).toStdString(),
              QString("O programa não vai abrir a pasta %1 sem os arquivos CADA.mdb e Caixa.Mdb, e "
                      "nada foi gravado: restaure-os de uma cópia de segurança e abra o programa "
                      "de novo. Para restaurar: feche o programa em todas as estações, copie "
                      "CADA.mdb e Caixa.Mdb da pasta \"Backup dd.mm.aaaa\" para a pasta do "
                      "programa e apague os arquivos CADA.mdb-journal e Caixa.Mdb-journal, se "
                      "houver.")
                  .arg(shown)
                  .toStdString());
    EXPECT_TRUE(StartupFiles::missingQuestion({"a5us.Mdb"}, folder())
                    .contains("criado só com o primeiro operador"));
}

// Nothing is asked when nothing that was kept is missing: a first installation into an empty
// folder, a work file that holds nothing (made again, empty), or files the person starting chose
// to create beforehand (--create-missing).
TEST_F(MissingDataFileTest, NothingIsAskedWhenNothingKeptIsMissing) {
    struct Case {
        const char* what;
        QStringList missing;  // every data file when empty
        bool createMissing;
    };
    const Case cases[] = {
        {"a first installation", {}, false},
        {"a work file", {"TMP6.MDB", "Rela2.MDB", "gestor12.Mdb"}, false},
        {"created on request", {"Caixa.Mdb", "t1.MDB"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir scratch;
        QString target = folder();
        if (c.missing.isEmpty())
            target = QDir(scratch.path()).filePath("nova");
        else
            removeAll(c.missing);
        dialogs.clear();
        StartupFiles startup(true);
        startup.setCreateMissing(c.createMissing);
        const std::optional<InstallPlan> plan = startup.plan(target);
        startup.finish();
        ASSERT_TRUE(plan);
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" | ").toStdString();
        EXPECT_EQ(plan->newFiles.size(),
                  c.missing.isEmpty() ? Installation::dataFiles().size() : c.missing.size());
        EXPECT_EQ(plan->lost, c.createMissing ? c.missing : QStringList());
        Installation::install(folder(), {"segredo", ""});
    }
}

// Without a screen (zelvora --install) the same question goes to the terminal; without a terminal
// the start stops naming the file and how to go on. Nothing is written unless the answer is yes.
TEST_F(MissingDataFileTest, WithoutAScreenTheTerminalIsAskedOrTheStartStopsSayingHowToGoOn) {
    struct Case {
        const char* what;
        std::optional<bool> answer;  // nothing: no terminal
        bool goesOn;
        QString said;
    };
    const QStringList missing{"Caixa.Mdb"};
    const Case cases[] = {
        {"no terminal", std::nullopt, false,
         StartupFiles::missingWithoutTerminalText(missing, folder())},
        {"answered no", false, false, StartupFiles::missingStopText(missing, folder())},
        {"answered yes", true, true, QString()},
    };
    EXPECT_TRUE(
        StartupFiles::missingWithoutTerminalText(missing, folder()).contains("--create-missing"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        removeAll(missing);
        const auto before = snapshot(folder());
        QStringList asked;
        std::optional<InstallPlan> plan;
        TerminalErrors terminal;
        {
            StartupFiles startup(false);
            startup.setTerminalQuestion([&](const QString& question) {
                asked << question;
                return c.answer;
            });
            plan = startup.plan(folder());
        }
        EXPECT_EQ(asked, QStringList{StartupFiles::missingQuestion(missing, folder())});
        EXPECT_EQ(bool(plan), c.goesOn);
        EXPECT_EQ(terminal.text().toStdString(), c.said.toStdString());
        EXPECT_EQ(snapshot(folder()), before);
        Installation::install(folder(), {"segredo", ""});
    }
}

// A program folder the system does not let the program write (its mode, the program run by an
// ordinary user), with a file to make again: a work file missing, a data file missing that the
// person starting chose to create, the settings. The start stops naming the file by its own name,
// what failed and the system's refusal in the operator's words; the folder is left as it was. On
// the screen (a plain start) and on the terminal (--install), each in its own words.
TEST_F(MissingDataFileTest, AFileTheSystemDoesNotLetBeMadeIsNamedWithTheRefusal) {
    const QString shown = QDir::toNativeSeparators(folder());
    const QString saved = QDir(scratch_.path()).filePath("copia");
    QDir().mkpath(saved);
    const QStringList names{"TMP6.MDB", "c15.mdb", Settings::kFileName};
    for (const QString& name : names) QFile::copy(file(name), QDir(saved).filePath(name));
    for (const QString& missing : names) {
        for (const bool onScreen : {true, false}) {
            SCOPED_TRACE((missing + (onScreen ? " (tela)" : " (terminal)")).toStdString());
            test::OrdinaryUser::openToAll(folder());
            QFile::remove(file(missing));
            ASSERT_TRUE(QFile::setPermissions(folder(), QFile::ReadOwner | QFile::ExeOwner |
                                                            QFile::ReadGroup | QFile::ExeGroup |
                                                            QFile::ReadOther | QFile::ExeOther));
            const auto before = snapshot(folder());
            dialogs.clear();
            TerminalErrors terminal;
            {
                test::OrdinaryUser user;
                if (!user.available()) GTEST_SKIP() << "no ordinary user to run as";
                StartupFiles startup(onScreen);
                EXPECT_FALSE(startup.install(folder(), {"segredo", "Apagar1"}));
            }
            const QString reason =
                QString("o arquivo %1 não pôde ser criado (o sistema não permitiu gravar na pasta)")
                    .arg(missing);
            const QString said =
                onScreen ? QString(
                               "O programa não vai abrir a pasta %1, e nada foi gravado nela: "
                               "%2.")
                               .arg(shown, reason)
                         : StartupFiles::installFailureText(folder(), reason);
            EXPECT_EQ(terminal.text().toStdString(), said.toStdString());
            if (onScreen) {
                ASSERT_EQ(dialogs.texts().size(), 1);
                EXPECT_EQ(dialogs.texts().first().toStdString(), said.toStdString());
                EXPECT_EQ(dialogs.shown().first().icon, Dialogs::Icon::Critical);
            }
            EXPECT_EQ(snapshot(folder()), before);
            test::OrdinaryUser::openToAll(folder());
            QFile::copy(QDir(saved).filePath(missing), file(missing));
        }
    }
}

// The operators' file holds no operator and the folder is one the system does not let the program
// write: setting up the first operator is refused, and the start says that it could not write
// the operators' file, naming it, instead of a failure to read the files.
TEST_F(MissingDataFileTest, AFirstOperatorTheSystemDoesNotLetBeWrittenIsSaidSo) {
    exec(OperatorStore::kFile, "DELETE FROM a1");
    test::OrdinaryUser::openToAll(folder());
    ASSERT_TRUE(QFile::setPermissions(folder(), QFile::ReadOwner | QFile::ExeOwner |
                                                    QFile::ReadGroup | QFile::ExeGroup |
                                                    QFile::ReadOther | QFile::ExeOther));
    dialogs.clear();
    bool goesOn = true;
    {
        TerminalErrors terminal;
        test::OrdinaryUser user;
        if (!user.available()) GTEST_SKIP() << "no ordinary user to run as";
        StartupFiles startup(true);
        goesOn = startup.keepsAnOperator(folder(), [] { return QString("segredo"); });
    }
    test::OrdinaryUser::openToAll(folder());
    EXPECT_FALSE(goesOn);
    ASSERT_EQ(dialogs.texts().size(), 2) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(dialogs.texts().first(), FirstOperator::foundText());
    EXPECT_EQ(dialogs.texts().last().toStdString(),
              QString("O primeiro operador não pôde ser cadastrado no arquivo %1: o sistema não "
                      "permite gravar na pasta do arquivo %1. O programa não vai abrir esta pasta "
                      "sem um operador: peça a quem administra este computador a permissão de "
                      "gravar na pasta.")
                  .arg(OperatorStore::kFile)
                  .toStdString());
    EXPECT_EQ(count(OperatorStore::kFile, "a1"), 0);
}

// A disk too full for a file the start makes again, or for a new installation, is said as the
// other refusals are, in the operator's words, never in the engine's English.
TEST_F(MissingDataFileTest, AFullDiskIsSaidInTheOperatorsWords) {
    qint64 bytes = 0;
    for (const QFileInfo& info : QDir(folder()).entryInfoList(QDir::Files)) bytes += info.size();
    test::SmallDisk disk(QDir(scratch_.path()).filePath("disco"), bytes + (1 << 20));
    if (!disk.mounted()) GTEST_SKIP() << "no small disk can be mounted here";
    const QString full = QDir(scratch_.path()).filePath("disco/pasta");
    QDir().mkpath(full);
    for (const QFileInfo& info : QDir(folder()).entryInfoList(QDir::Files)) {
        if (info.fileName() != "TMP6.MDB") {
            ASSERT_TRUE(QFile::copy(info.filePath(), QDir(full).filePath(info.fileName())));
        }
    }
    disk.fill();

    for (const bool onScreen : {true, false}) {
        SCOPED_TRACE(onScreen ? "tela" : "terminal");
        dialogs.clear();
        TerminalErrors terminal;
        {
            StartupFiles startup(onScreen);
            EXPECT_FALSE(startup.install(full, {"segredo", "Apagar1"}));
        }
        EXPECT_TRUE(terminal.text().contains(
            "o arquivo TMP6.MDB não pôde ser criado (não há espaço livre no disco)"))
            << terminal.text().toStdString();
        EXPECT_FALSE(QFileInfo::exists(QDir(full).filePath("TMP6.MDB")));
    }

    // A new folder on the full disk: whatever file comes first is refused for the same reason.
    const QString fresh = QDir(scratch_.path()).filePath("disco/nova");
    try {
        Installation::install(fresh, {"segredo", "Apagar1"});
        FAIL() << "a folder was installed on a full disk";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromStdString(e.what()).endsWith("(não há espaço livre no disco)"))
            << e.what();
    }
}

}  // namespace
