#include <QFile>
#include <QListWidget>

#include "app/StartupFiles.h"
#include "data/DataFileCheck.h"
#include "data/Database.h"
#include "shell/tools/DamagedFileOffer.h"
#include "shell/tools/RepairWindow.h"
#include "support/ZelvoraTest.h"

namespace zelvora::test {
namespace {

class RestoreStepsTest : public ZelvoraTest {};

// A file put back from a backup beside the journal a stopped station left of the file it
// replaced is damaged by the next start, which plays that journal into it. So every message that
// sends the operator to a backup says how to restore: every station closed, the files copied
// from the backup's folder, and each one's "-journal" deleted.
TEST_F(RestoreStepsTest, EveryMessageThatSendsToABackupSaysHowToRestore) {
    RepairOutcome notRepaired;
    notRepaired.file = "Caixa.Mdb";
    notRepaired.status = RepairOutcome::Status::Damaged;
    QString missing;
    try {
        QFile::remove(file("Caixa.Mdb"));
        DataFileCheck::open(file("Caixa.Mdb"));
    } catch (const DbError& e) {
        missing = e.description();
    }
    const std::pair<const char*, QString> messages[] = {
        {"damaged file not repaired at the start", DamagedFileOffer::notRepairedText(notRepaired)},
        {"damaged file the start does not open", DamagedFileOffer::stopText("Caixa.Mdb")},
        {"missing file question", StartupFiles::missingQuestion({"Caixa.Mdb"}, folder())},
        {"missing file refused", StartupFiles::missingStopText({"Caixa.Mdb"}, folder())},
        {"missing file without a terminal",
         StartupFiles::missingWithoutTerminalText({"Caixa.Mdb"}, folder())},
        {"file missing from its folder", missing},
        {"no data file", DataFileCheck::unreadableText("Caixa.Mdb", DbError::Kind::Open)},
    };
    for (const auto& [what, text] : messages) {
        SCOPED_TRACE(what);
        EXPECT_TRUE(text.contains("cópia de segurança")) << text.toStdString();
        EXPECT_TRUE(text.contains("feche o programa em todas as estações")) << text.toStdString();
        EXPECT_TRUE(text.contains("\"Backup dd.mm.aaaa\"")) << text.toStdString();
        EXPECT_TRUE(text.contains("apague o arquivo Caixa.Mdb-journal")) << text.toStdString();
    }
    // Several files: each one's journal.
    EXPECT_TRUE(StartupFiles::missingStopText({"CADA.mdb", "Caixa.Mdb"}, folder())
                    .endsWith("copie CADA.mdb e Caixa.Mdb da pasta \"Backup dd.mm.aaaa\" para a "
                              "pasta do programa e apague os arquivos CADA.mdb-journal e "
                              "Caixa.Mdb-journal, se houver."));
}

// "Manutenção" that finds another program's file under a data file's name sends the operator to
// a backup, saying how to restore it.
TEST_F(RestoreStepsTest, TheRepairOfAnotherProgramsFileSaysHowToRestore) {
    QFile::remove(file("Caixa.Mdb"));
    Database::create(file("Caixa.Mdb")).execute("CREATE TABLE fotos (nome TEXT)");
    auto* window = qobject_cast<RepairWindow*>(open("REPARA"));
    ASSERT_NE(window, nullptr);
    auto* list = control<QListWidget>(window, "File1");
    const QList<QListWidgetItem*> found = list->findItems("Caixa.Mdb", Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    found.first()->setSelected(true);
    window->treatChosen();
    EXPECT_TRUE(dialogs.lastText().endsWith(
        "restaure-o de uma cópia de segurança.\r\nPara restaurar: feche o programa em todas as "
        "estações, copie Caixa.Mdb da pasta \"Backup dd.mm.aaaa\" para a pasta do programa e "
        "apague o arquivo Caixa.Mdb-journal, se houver."))
        << dialogs.lastText().toStdString();
}

}  // namespace
}  // namespace zelvora::test
