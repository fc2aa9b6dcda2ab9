/*
 * Drives the main window's login against an operators' file on disk, a5us.Mdb, and checks who ends
 * up logged in, with which rights, and what the operator is told. The fixture opens the main
 * window and finds its password box and button; tests then call the login directly or send keys
 * and clicks, which brings in the focus handling. Between logins they save operators or damage,
 * empty or delete the file, and the next login has to notice. Messages gather in dialogs and
 * requests to quit in desktop.quitCount, so the loops over damaged files reset both before each
 * case's login. The last test follows the same logins through the shared Session.
 */
#include <gtest/gtest.h>
#include <sodium.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <functional>

#include "app/Installation.h"
#include "core/PasswordHash.h"
#include "core/ProgramFolder.h"
#include "core/RestoreSteps.h"
#include "core/Settings.h"
#include "data/Database.h"
#include "shell/MainWindow.h"
#include "shell/common/Session.h"
#include "shell/common/WindowRegistry.h"
#include "shell/navigation/Navigation.h"
#include "shell/operators/FirstOperator.h"
#include "shell/operators/OperatorStore.h"
#include "shell/operators/PermissionLabels.h"
#include "shell/tools/DamagedFileOffer.h"
#include "support/ZelvoraTest.h"

using namespace zelvora;

namespace {

// Makes one right per label of permission::all(), in that order, so the order of granted does not
// matter. A label in granted that all() does not have is dropped without notice; a test that needs
// one sets rights itself.
OperatorRecord operatorWith(const QString& name, const QStringList& granted) {
    OperatorRecord record;
    record.name = name;
    for (const QString& label : permission::all())
        record.rights << OperatorRight{label, granted.contains(label) ? "Sim" : "Não"};
    return record;
}

class LoginTest : public test::ZelvoraTest {
  protected:
    // The base class is set up first, then the window is opened. ASSERT_NE leaves SetUp when the
    // window is missing or of another type, before its controls are looked up.
    void SetUp() override {
        ZelvoraTest::SetUp();
        main = qobject_cast<MainWindow*>(open("ini"));
        ASSERT_NE(main, nullptr);
        box = test::control<QLineEdit>(main, "A1");
        logar = test::control<QPushButton>(main, "Command7");
    }

    // Calls the window's login directly, without focus or key events, so tests of rights and files
    // do not depend on how the box is left. The tests of Enter, Tab and clicks do not use it for
    // the login they examine.
    void login(const QString& password) {
        box->setText(password);
        main->login();
    }
    QString operatorShown() const { return test::control<QLabel>(main, "nomeuse")->text(); }
    // Counts whole texts that are equal, not texts that contain the words, so a longer message
    // with the same phrase is not counted.
    int messages(const QString& text) const { return int(dialogs.texts().count(text)); }

    // These three pointers are borrowed: the fixture never deletes them, and they must not be used
    // once the window has been unloaded.
    MainWindow* main = nullptr;
    QLineEdit* box = nullptr;
    QPushButton* logar = nullptr;
};

TEST_F(LoginTest, InstalledOperatorHoldsEveryLabelAndItsPasswordIsKeptOnlyAsHash) {
    Database db = Database::open("a5us.Mdb");
    // An operator takes one row per label, with the name and the password hash repeated in each.
    // Sorting by rowid gives the order of writing, which lets row i be compared with label i
    // below.
    const auto rows = db.select("SELECT a1, a2, p4, p5 FROM a1 ORDER BY rowid");
    ASSERT_EQ(rows.size(), 13u);
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].value("a1"), Settings::value(Settings::kAdminName));
        EXPECT_EQ(rows[i].value("p4"), permission::all().at(int(i)));
        EXPECT_EQ(rows[i].value("p5"), "Sim");
        EXPECT_EQ(rows[i].value("a2"), rows[0].value("a2"));
        EXPECT_FALSE(rows[i].value("a2").contains(test::kAdminPassword));
    }
    // The raw bytes are searched too, because the query above reads only four columns of one table
    // and would miss the password left anywhere else in the file.
    QFile file(this->file("a5us.Mdb"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains(test::kAdminPassword));
}

TEST_F(LoginTest, InstallationWithoutFirstOperatorPasswordMakesNoOperatorsFile) {
    QTemporaryDir other;
    EXPECT_THROW(Installation::install(other.path(), InstallOptions{"", "x"}), std::exception);
    EXPECT_FALSE(QFile::exists(other.filePath("a5us.Mdb")));
    // Sets the program folder back to the test's own, whatever the refused installation left it
    // at, before the temporary folder is deleted.
    ProgramFolder::set(folder());
}

// The three logins run on the same window, so each also shows that logging in again as the same
// operator does not add the labels twice.
TEST_F(LoginTest, PasswordInAnyLetterCaseLogsInWithEveryGrantedLabel) {
    for (const QString& typed : {QString("segredo"), QString("SEGREDO"), QString("SeGrEdO")}) {
        SCOPED_TRACE(typed.toStdString());
        login(typed);
        EXPECT_EQ(operatorShown(), "ADMINISTRADOR");
        EXPECT_EQ(main->operatorName(), "ADMINISTRADOR");
        EXPECT_EQ(main->grantedLabels(), permission::all());
    }
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(LoginTest, RightsListHoldsOnlyTheLabelsAtSimInFileOrder) {
    // The labels are given as cash book, gate, receipt but saved in the order of
    // permission::all(), which is why the list expected below starts with the gate and ends with
    // the cash book.
    OperatorRecord clerk =
        operatorWith("JOSÉ", {permission::kCashBook, permission::kGate, permission::kReceipt});
    ASSERT_EQ(OperatorStore::save(clerk, "caixa1"), OperatorStore::SaveResult::Saved);
    login("caixa1");
    EXPECT_EQ(operatorShown(), "JOSÉ");
    EXPECT_EQ(main->grantedLabels(),
              QStringList({permission::kGate, permission::kReceipt, permission::kCashBook}));
    QTableWidget* grid = main->rightsList();
    EXPECT_FALSE(grid->isVisible());
    for (int row = 0; row < grid->rowCount(); ++row) EXPECT_EQ(grid->item(row, 1)->text(), "Sim");
}

// Having no rights is not a failed login: the password alone decides who is logged in, so the name
// is shown and no message appears.
TEST_F(LoginTest, OperatorWhoseRowsGrantNothingLogsInWithAnEmptyList) {
    ASSERT_EQ(OperatorStore::save(operatorWith("ANA", {}), "ana"),
              OperatorStore::SaveResult::Saved);
    login("ana");
    EXPECT_EQ(operatorShown(), "ANA");
    EXPECT_TRUE(main->grantedLabels().isEmpty());
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(LoginTest, OnlySimExactlyGrantsAndUnknownLabelsAreGrantedAsStored) {
    OperatorRecord odd = operatorWith("BETO", {});
    // Replaces the rights made by operatorWith. Of the four, "sim" and "SIM" grant nothing, since
    // the value is compared with its letter case, unlike the password; the other two are granted
    // in stored order.
    odd.rights = {
        {"Caixa", "sim"}, {"Recibo", "SIM"}, {"Etiqueta especial", "Sim"}, {"Movimento", "Sim"}};
    ASSERT_EQ(OperatorStore::save(odd, "beto"), OperatorStore::SaveResult::Saved);
    login("beto");
    EXPECT_EQ(main->grantedLabels(), QStringList({"Etiqueta especial", "Movimento"}));
}

// A wrong password must not leave the previous operator's name or rights in place, or the next
// person would work under them.
TEST_F(LoginTest, FailedLoginAfterASuccessLeavesNobodyAndSaysSo) {
    login("segredo");
    ASSERT_EQ(operatorShown(), "ADMINISTRADOR");
    login("errada");
    EXPECT_EQ(operatorShown(), "");
    EXPECT_TRUE(main->grantedLabels().isEmpty());
    EXPECT_EQ(dialogs.texts(), QStringList({"Senha não cadastrada."}));
}

TEST_F(LoginTest, NewLoginReplacesTheOperator) {
    ASSERT_EQ(OperatorStore::save(operatorWith("CAIO", {permission::kCarWash}), "lava"),
              OperatorStore::SaveResult::Saved);
    login("segredo");
    // Saved as "lava" and typed as "LAVA". The list must hold only the new operator's one label,
    // with none left over from the administrator.
    login("LAVA");
    EXPECT_EQ(operatorShown(), "CAIO");
    EXPECT_EQ(main->grantedLabels(), QStringList({permission::kCarWash}));
}

TEST_F(LoginTest, EnterInThePasswordBoxLogsInOnceAndEnterOnLogarAgain) {
    test::focus(box);
    test::typeInto(box, "nada");
    // Leaving the box logs in by itself, as the Tab test further down shows, and Enter also moves
    // the focus to the button. The count of 1 makes sure that these together give one login, not
    // two.
    test::press(box, Qt::Key_Return);
    EXPECT_EQ(messages("Senha não cadastrada."), 1);
    EXPECT_TRUE(logar->hasFocus());
    EXPECT_EQ(box->text(), "nada");  // the typed password stays in the box
    // The focus is already on the button, so this Enter is a new request and the count goes from 1
    // to 2.
    test::press(logar, Qt::Key_Return);
    EXPECT_EQ(messages("Senha não cadastrada."), 2);
}

TEST_F(LoginTest, AClickOnLogarWhileTypingLogsInOnce) {
    test::focus(box);
    test::typeInto(box, "nada");
    // One click both takes the focus from the box and presses the button, and each of these can
    // log in. Only one message may come of it; the second click, with no box to leave, adds the
    // second.
    QTest::mouseClick(logar, Qt::LeftButton);
    test::settle();
    EXPECT_EQ(messages("Senha não cadastrada."), 1);
    EXPECT_TRUE(logar->hasFocus());
    QTest::mouseClick(logar, Qt::LeftButton);
    test::settle();
    EXPECT_EQ(messages("Senha não cadastrada."), 2);
}

TEST_F(LoginTest, AHashWithOlderParametersStillLogsInAndIsRenewed) {
    // The administrator's password as an older installation stored it: other work factors.
    char older[crypto_pwhash_STRBYTES];
    // The password is case-folded before hashing, as the login must do with what is typed; a hash
    // of the unfolded text would match only one way of writing it.
    const QByteArray folded = QString(test::kAdminPassword).toCaseFolded().toUtf8();
    // The call returns 0 on success and fails, for instance, when the memory for the hash cannot
    // be had. The buffer then holds a null-terminated ASCII string, so it can be read as Latin-1.
    ASSERT_EQ(crypto_pwhash_str_alg(older, folded.constData(), folded.size(),
                                    crypto_pwhash_OPSLIMIT_MIN + 1, crypto_pwhash_MEMLIMIT_MIN * 2,
                                    crypto_pwhash_ALG_ARGON2ID13),
              0);
    // There is no WHERE because the hash is repeated in each of the operator's rows, and the
    // installed administrator is the only operator here.
    Database::open("a5us.Mdb").execute("UPDATE a1 SET a2 = ?", {QString::fromLatin1(older)});
    // Makes sure the hash really counts as outdated; otherwise the login would have nothing to
    // renew and the test would prove nothing.
    ASSERT_TRUE(PasswordHash::needsRehash(QString::fromLatin1(older)));

    login("SEGREDO");
    EXPECT_EQ(operatorShown(), "ADMINISTRADOR");
    Database db = Database::open("a5us.Mdb");
    // The renewed hash must be made once and written to all the rows. Hashing anew for each row
    // would give a different salt, and so a different text, each time.
    EXPECT_EQ(db.scalar("SELECT count(DISTINCT a2) FROM a1").toInt(), 1);
    const QString renewed = db.scalar("SELECT a2 FROM a1").toString();
    EXPECT_NE(renewed, QString::fromLatin1(older));
    EXPECT_FALSE(PasswordHash::needsRehash(renewed));
    // Typed in another letter case than before, to show that the renewed hash was made from the
    // folded password and not from "SEGREDO" as typed.
    login("segredo");
    EXPECT_EQ(operatorShown(), "ADMINISTRADOR");
}

TEST_F(LoginTest, EnterWithTheRightPasswordLogsIn) {
    test::focus(box);
    test::typeInto(box, "Segredo");
    test::press(box, Qt::Key_Return);
    EXPECT_EQ(operatorShown(), "ADMINISTRADOR");
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

// An empty box is looked up like any other password when the focus leaves it: the operator logged
// in before is dropped and the message appears once.
TEST_F(LoginTest, EmptyBoxThatLosesTheFocusFindsNobody) {
    login("segredo");
    test::focus(box);
    box->clear();
    test::press(box, Qt::Key_Tab);
    EXPECT_EQ(operatorShown(), "");
    EXPECT_EQ(messages("Senha não cadastrada."), 1);
}

TEST_F(LoginTest, MissingOperatorsFileIsReportedAndEndsTheProgram) {
    login("segredo");
    // The file goes after a good login, so the second login must look at the disk again. A missing
    // file has a message of its own, since calling the password unknown would mislead the
    // operator.
    ASSERT_TRUE(QFile::remove(file("a5us.Mdb")));
    login("segredo");
    EXPECT_EQ(operatorShown(), "");
    EXPECT_TRUE(main->grantedLabels().isEmpty());
    EXPECT_EQ(dialogs.texts().size(), 1);
    EXPECT_FALSE(dialogs.texts().contains("Senha não cadastrada."));
    EXPECT_EQ(desktop.quitCount, 1);
}

// An operators' file the login finds damaged (cut short) is offered for repair, as at the start:
// repaired, the login reads it again and the program goes on; not repaired, the program ends.
TEST_F(LoginTest, ADamagedOperatorsFileIsOfferedForRepair) {
    QFile original(file("a5us.Mdb"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray sound = original.readAll();
    original.close();
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Sim" : "Não");
        QFile cut(file("a5us.Mdb"));
        ASSERT_TRUE(cut.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Integer division keeps the cut at a multiple of 4096, at about half the file: 61440
        // bytes give 15, then 7, so 28672 bytes are kept. Both rounds cut from the sound bytes
        // read before the loop, not from what the previous round left.
        cut.write(sound.left(sound.size() / 4096 / 2 * 4096));
        cut.close();
        dialogs.clear();
        desktop.quitCount = 0;
        yes ? dialogs.answerYes() : dialogs.answerNo();
        login("segredo");
        // Checked with ASSERT because at(0) and at(1) below need two texts. Only the refused
        // repair is held to exactly two.
        ASSERT_GE(dialogs.texts().size(), 2);
        EXPECT_EQ(dialogs.texts().at(0), DamagedFileOffer::question("a5us.Mdb"));
        if (yes) {
            EXPECT_TRUE(dialogs.texts().at(1).startsWith("O arquivo a5us.Mdb foi reparado.\n"))
                << dialogs.texts().at(1).toStdString();
            EXPECT_EQ(desktop.quitCount, 0);
            EXPECT_EQ(Database::open("a5us.Mdb").scalar("PRAGMA integrity_check").toString(), "ok");
        } else {
            EXPECT_EQ(dialogs.texts().at(1), DamagedFileOffer::stopText("a5us.Mdb"));
            EXPECT_EQ(dialogs.texts().size(), 2);
            EXPECT_EQ(operatorShown(), "");
            EXPECT_EQ(desktop.quitCount, 1);
        }
    }
}

// An operators' file that SQLite opens but that is not the program's (0 bytes after a failed
// copy, another program's database) is told at the login as at the start, never with the engine's
// own text ("no such table: a1"): the empty one is named as damaged and its repair offered;
// another program's file is no data file, and the program ends.
TEST_F(LoginTest, AnOperatorsFileThatIsNotTheProgramsIsToldAsAtTheStart) {
    const QString path = file("a5us.Mdb");
    struct Case {
        const char* what;
        std::function<void()> spoil;
        QStringList said;
    };
    const Case cases[] = {
        {"0 bytes",
         [&] {
             QFile empty(path);
             ASSERT_TRUE(empty.open(QIODevice::WriteOnly | QIODevice::Truncate));
         },
         {DamagedFileOffer::question("a5us.Mdb"), DamagedFileOffer::stopText("a5us.Mdb")}},
        {"another program's database",
         [&] {
             // The old file is removed first so that the new database holds the table clientes
             // alone, without the program's own tables.
             QFile::remove(path);
             Database::create(path).execute("CREATE TABLE clientes (id INTEGER, nome TEXT)");
         },
         {"O arquivo a5us.Mdb não pôde ser lido: não é um arquivo de dados ou está danificado. "
          "O programa não vai abrir esta pasta até que o arquivo possa ser lido (restaure-o de "
          "uma cópia de segurança, se preciso). " +
          restoreSteps({"a5us.Mdb"})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case replaces the file's whole content, so nothing has to be restored between them.
        c.spoil();
        dialogs.clear();
        desktop.quitCount = 0;
        // Only the empty file leads to a question; for the other program's database the single
        // expected text shows that no repair is offered.
        dialogs.answerNo();
        login("segredo");
        // The joined texts check number, order and wording at once, and a failure prints all that
        // was said.
        EXPECT_EQ(dialogs.texts().join(" | ").toStdString(), c.said.join(" | ").toStdString());
        EXPECT_EQ(operatorShown(), "");
        EXPECT_EQ(desktop.quitCount, 1);
    }
}

// An operators' file whose repair at the login keeps no operator (0 bytes, a file without its
// table) would leave nobody able to log in, now or after a restart: the repair's message says no
// operator could be kept, the first operator is set up with the password asked for and is logged
// in with every right. Without a password the program ends, saying why.
TEST_F(LoginTest, ARepairThatKeepsNoOperatorSetsUpTheFirstOperator) {
    const QString path = file("a5us.Mdb");
    QFile original(path);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray sound = original.readAll();
    original.close();
    struct Case {
        const char* what;
        std::function<void()> spoil;
        const char* password;  // typed in the box ("": cancelled)
    };
    const Case cases[] = {
        {"0 bytes",
         [&] {
             QFile empty(path);
             ASSERT_TRUE(empty.open(QIODevice::WriteOnly | QIODevice::Truncate));
         },
         "nova"},
        {"without its table", [] { Database::open("a5us.Mdb").execute("DROP TABLE a1"); }, "outra"},
        {"0 bytes, no password given",
         [&] {
             QFile empty(path);
             ASSERT_TRUE(empty.open(QIODevice::WriteOnly | QIODevice::Truncate));
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil();
        dialogs.clear();
        desktop.quitCount = 0;
        dialogs.answerYes();
        // Set before the login because the password is asked for while the login is still running.
        dialogs.type(c.password);
        login("segredo");
        const QStringList texts = dialogs.texts();
        ASSERT_GE(texts.size(), 3) << texts.join(" | ").toStdString();
        EXPECT_EQ(texts.at(0), DamagedFileOffer::question("a5us.Mdb"));
        EXPECT_TRUE(texts.at(1).startsWith("O arquivo a5us.Mdb foi reparado.\n"));
        EXPECT_TRUE(texts.at(1).endsWith("\n" + FirstOperator::repairedNote()))
            << texts.at(1).toStdString();
        EXPECT_EQ(texts.at(2), FirstOperator::passwordPrompt());
        // An empty password is a pointer to the terminating zero, so this is false for the
        // cancelled case only.
        if (*c.password) {
            EXPECT_EQ(texts.size(), 3) << texts.join(" | ").toStdString();
            EXPECT_EQ(desktop.quitCount, 0);
            EXPECT_FALSE(operatorShown().isEmpty());
            EXPECT_EQ(main->grantedLabels().size(), permission::all().size());
            // The next login finds the operator with the new password.
            login(QString(c.password).toUpper());
            // The password was given in lower case and is typed here in capitals, "nova" as
            // "NOVA", so the first operator's hash must be made from the folded text too.
            EXPECT_FALSE(operatorShown().isEmpty());
            EXPECT_EQ(messages("Senha não cadastrada."), 0);
        } else {
            // The four texts are the question, the repair's result, the password prompt and the
            // reason for ending.
            EXPECT_EQ(texts.size(), 4);
            EXPECT_EQ(texts.at(3), FirstOperator::stopText());
            EXPECT_EQ(operatorShown(), "");
            EXPECT_EQ(desktop.quitCount, 1);
        }
        // Clears away any file of this name left beside the operators' file and writes the sound
        // bytes back, so the next case starts from the installed operators and not from the last
        // repair.
        QFile::remove(path + ".danificado");
        QFile restore(path);
        ASSERT_TRUE(restore.open(QIODevice::WriteOnly | QIODevice::Truncate));
        restore.write(sound);
    }
}

TEST_F(LoginTest, EmptyOperatorsFileLeavesNobodyAbleToLogIn) {
    // The table stays and only its rows go, so the file is still a valid one: the login answers as
    // for an unknown password.
    Database::open("a5us.Mdb").execute("DELETE FROM a1");
    login("segredo");
    EXPECT_EQ(operatorShown(), "");
    EXPECT_EQ(messages("Senha não cadastrada."), 1);
}

}  // namespace

// The other windows read who is logged in, their rights and the company header from the session:
// the login and the main window's load fill it, an unknown password empties it, and it ends with
// the main window.
TEST_F(LoginTest, TheSessionFollowsTheLoginAndTheMainWindow) {
    Session& session = Session::current();
    // The company is there before any login, since the main window was loaded in SetUp. ASSERT
    // guards the dereferences below.
    ASSERT_TRUE(session.company().has_value());
    EXPECT_EQ(session.company()->name, main->companyName());
    EXPECT_EQ(session.company()->phoneLine, main->companyPhoneLine());
    EXPECT_EQ(session.company()->cnpj, main->companyCnpj());
    EXPECT_EQ(session.company()->address, main->companyAddress());
    EXPECT_TRUE(session.operatorName().isEmpty());
    EXPECT_FALSE(navigation::isGranted(permission::kGate));

    ASSERT_EQ(OperatorStore::save(operatorWith("JOSÉ", {permission::kGate}), "caixa1"),
              OperatorStore::SaveResult::Saved);
    login("caixa1");
    EXPECT_EQ(session.operatorName(), "JOSÉ");
    EXPECT_TRUE(navigation::isGranted(permission::kGate));
    EXPECT_FALSE(navigation::isGranted(permission::kCashBook));

    login("nada");
    EXPECT_EQ(session.operatorName(), "");
    EXPECT_FALSE(navigation::isGranted(permission::kGate));

    // Logs in again so that the unloading has an operator and a right to clear; after the failed
    // login above, the checks below would hold anyway.
    login("caixa1");
    WindowRegistry::instance().unloadAll();
    // The window must not be used after the unloading, so from here on only the session is read.
    main = nullptr;
    EXPECT_EQ(session.operatorName(), "");
    EXPECT_FALSE(navigation::isGranted(permission::kGate));
    EXPECT_FALSE(session.company().has_value());
}
