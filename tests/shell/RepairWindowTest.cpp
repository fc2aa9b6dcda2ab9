/*
 * Drives the repair window through its file list and its two commands, then checks the result list
 * and the exact dialog texts. Files are prepared before the window opens, as its list and its
 * cleanup are judged by what the folder held then. Answers are queued before a command runs,
 * because the question comes up in the middle of it. A lock on the cash book serves two purposes:
 * held throughout, it forces a refusal; released midway, it makes a treatment last long enough to
 * watch its progress window.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <functional>

#include "core/ProgramFolder.h"
#include "data/Database.h"
#include "ledger/CashBook.h"
#include "repair/DataFileRepair.h"
#include "shell/tools/RepairWindow.h"
#include "support/HeldLock.h"
#include "support/LooseFile.h"
#include "support/ProgressWatch.h"
#include "support/ZelvoraTest.h"

namespace zelvora::test {
namespace {

// Replaces any existing content, and the file is closed on return. The ASSERT leaves only this
// helper, so the calling test carries on after a failed open.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QStringList itemsOf(QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
    return items;
}

// The REPARA window, driven as the operator uses it.
class RepairWindowTest : public ZelvoraTest {
  protected:
    // The test:: qualifier is needed: without it the name would find this member, which would call
    // itself without end.
    QString makeDamagedFile(const QString& name) { return test::makeDamagedFile(file(name)); }
    // Gives null when the opened widget is of another class, so callers check before use.
    RepairWindow* openWindow() { return qobject_cast<RepairWindow*>(open("REPARA")); }
    QListWidget* files(QWidget* w) { return control<QListWidget>(w, "File1"); }
    QListWidget* done(QWidget* w) { return control<QListWidget>(w, "List1"); }
};

TEST_F(RepairWindowTest, EmptyFolderAsksNothing) {
    QTemporaryDir empty;
    // Set before the window opens, so that its list starts out empty.
    ProgramFolder::set(empty.path());
    RepairWindow* window = openWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(files(window)->count(), 0);
    window->treatAll();
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(RepairWindowTest, TreatAllCountsEveryFilePassesOverTheSkippedAndReportsEachOutcome) {
    writeBytes(file("natu.mdb"), "não é um banco");
    makeDamagedFile("danificado.mdb");
    RepairWindow* window = openWindow();
    ASSERT_NE(window, nullptr);
    const QStringList listed = itemsOf(files(window));
    ASSERT_TRUE(listed.contains("a5us.Mdb"));
    ASSERT_TRUE(listed.contains("natu.mdb"));

    // No: nothing changes.
    dialogs.answerNo();
    window->treatAll();
    // The question counts every listed file, including those that will be passed over: with 10
    // listed it says 10, while the result list ends with 8.
    EXPECT_EQ(dialogs.lastText(),
              QString("Deseja reparar os %1 Bancos de Dados existentes?").arg(listed.size()));
    EXPECT_EQ(done(window)->count(), 0);

    // Yes, with one file held busy by another program.
    Database other = Database::open("Caixa.Mdb");
    other.begin();
    // The uncommitted delete keeps Caixa.Mdb locked during the whole of treatAll; the rollback
    // afterwards leaves its rows as they were.
    other.execute("DELETE FROM Cada");
    // Keeps the question from the No run out of the checks on the Yes run.
    dialogs.clear();
    dialogs.answerYes();
    window->treatAll();
    other.rollback();

    const QStringList treated = itemsOf(done(window));
    EXPECT_EQ(treated.size(), listed.size() - 2);  // a5us.Mdb and natu.mdb passed over
    EXPECT_FALSE(treated.filter("a5us", Qt::CaseInsensitive).size());
    EXPECT_FALSE(treated.filter("natu", Qt::CaseInsensitive).size());
    EXPECT_TRUE(treated.contains("c15.mdb - REPARADO"));
    EXPECT_TRUE(treated.contains(
        QString("Caixa.Mdb - NÃO REPARADO: arquivo em uso por outra estação ou outro programa")));
    EXPECT_TRUE(treated.contains(QString("danificado.mdb - REPARADO: registros perdidos em notas")))
        << treated.join(" | ").toStdString();
    // The damaged original stays beside the repaired file under this name.
    EXPECT_TRUE(QFile::exists(file("danificado.mdb.danificado")));
    EXPECT_FALSE(dialogs.wasShown("Operação realizada com sucesso."));
    // One refused file is enough to replace the plain success message. A file repaired with lost
    // records counts as repaired, so danificado.mdb is not named here.
    EXPECT_EQ(dialogs.lastText(),
              "Operação realizada, mas os Bancos de Dados abaixo não foram reparados:\r\n"
              "Caixa.Mdb: arquivo em uso por outra estação ou outro programa.");
}

TEST_F(RepairWindowTest, SecondRunListsOnlyItsOwnFilesAndAllGoodIsSuccess) {
    RepairWindow* window = openWindow();
    ASSERT_NE(window, nullptr);
    const int listed = files(window)->count();
    // One answer for each run, as treatAll asks every time.
    dialogs.answerYes(2);
    window->treatAll();
    window->treatAll();
    // Results start afresh with each run: with 10 files listed, two runs leave 9 lines, not 18.
    EXPECT_EQ(done(window)->count(), listed - 1);  // all but a5us.Mdb, once
    EXPECT_EQ(dialogs.lastText(), "Operação realizada com sucesso.");
}

TEST_F(RepairWindowTest, DoubleClickTreatsTheChosenFileEvenOnTheSkipList) {
    RepairWindow* window = openWindow();
    ASSERT_NE(window, nullptr);
    // Nothing is selected yet, so this only brings up the prompt, the first of the two dialogs
    // counted at the end.
    window->treatChosen();
    EXPECT_EQ(dialogs.lastText(), "Selecione o Banco de dados a ser reparado.");

    QListWidget* list = files(window);
    const auto found = list->findItems("a5us.Mdb", Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    // An item scrolled out of view has its rectangle outside the viewport, and the clicks would
    // miss it.
    list->scrollToItem(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(found.first()).center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                       list->visualItemRect(found.first()).center());
    settle();
    // Passing over a5us.Mdb belongs to treatAll alone; a file chosen by hand is treated.
    EXPECT_EQ(itemsOf(done(window)), QStringList{"a5us.Mdb - REPARADO"});
    EXPECT_EQ(dialogs.lastText(), "Banco de Dados reparado com sucesso.");
    EXPECT_TRUE(dialogs.pendingAnswers() == 0);
    EXPECT_EQ(dialogs.shown().size(), 2);  // no question before a double click's treatment
}

// A long treatment, from either command, shows the progress window the start's repair shows,
// naming the file, under the wait pointer, and keeps it painted until the file is done: here the
// cash book, held by another station until the window names it.
TEST_F(RepairWindowTest, ATreatmentShowsTheProgressWindowNamingTheFile) {
    struct Case {
        const char* command;
        std::function<void(RepairWindow*)> run;
    };
    const Case cases[] = {
        {"double click",
         [this](RepairWindow* window) {
             QListWidget* list = files(window);
             const auto found = list->findItems(CashBook::kFile, Qt::MatchExactly);
             // Leaves only the lambda; the test then fails on the progress text that never
             // appeared.
             ASSERT_EQ(found.size(), 1);
             list->setCurrentItem(found.first());
             window->treatChosen();
         }},
        {"Repara",
         [this](RepairWindow* window) {
             dialogs.answerYes();
             window->treatAll();
         }},
    };
    ProgramBusyTimeout realTimeout;
    RepairWindow* window = openWindow();
    ASSERT_NE(window, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        dialogs.clear();
        const QString naming = DataFileRepair::repairingText(CashBook::kFile);
        // Taken before the command starts, so the treatment has to wait. Declared before the
        // watch, whose callback refers to it.
        HeldLock other(file(CashBook::kFile), HeldLock::Hold::Writes);
        ProgressWatch watch([&](const QString& text) {
            // The lock goes only once the window has named the file, so the treatment can't finish
            // before the text was seen.
            if (text == naming) other.release();
        });
        c.run(window);
        watch.stop();
        // Frees the file for the next case even if the text never came up; when it did, this is a
        // second release of the same lock.
        other.release();

        EXPECT_TRUE(watch.shown.contains(naming)) << watch.shown.join(" | ").toStdString();
        // Without at least one tick the next check would pass as 0 == 0. With 7 ticks, all 7 must
        // have seen the wait pointer.
        EXPECT_GT(watch.ticks, 0);
        EXPECT_EQ(watch.waitPointer, watch.ticks);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // Matches the whole line, so "NÃO REPARADO" with its reason can't pass for it.
        EXPECT_TRUE(itemsOf(done(window)).contains("Caixa.Mdb - REPARADO"))
            << itemsOf(done(window)).join(" | ").toStdString();
        EXPECT_FALSE(dialogs.lastText().contains("NÃO")) << dialogs.lastText().toStdString();
    }
}

// What a treatment cut off left beside a data file goes when the window opens, its data file
// being free.
TEST_F(RepairWindowTest, OpeningTheWindowRemovesWhatACutOffTreatmentLeft) {
    const QStringList leftovers{DataFileRepair::workFileOf(CashBook::kFile),
                                DataFileRepair::heldCopyOf(CashBook::kFile),
                                DataFileRepair::kEarlierWorkFile};
    // Any content will do, but the files must exist before the window opens, since opening it is
    // what removes them.
    for (const QString& name : leftovers) writeBytes(file(name), "restos");
    RepairWindow* window = openWindow();
    ASSERT_NE(window, nullptr);
    for (const QString& name : leftovers) {
        EXPECT_FALSE(QFile::exists(file(name))) << name.toStdString();
        // The list is checked as well, because one filled before the removal would still offer
        // files that are gone.
        EXPECT_TRUE(files(window)->findItems(name, Qt::MatchExactly).isEmpty());
    }
}

}  // namespace
}  // namespace zelvora::test
