#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "shell/tools/BackupWindow.h"
#include "shell/tools/DataBackup.h"
#include "support/ZelvoraTest.h"

namespace zelvora::test {
namespace {

void writeText(const QString& path, const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

QByteArray readText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList filesIn(const QString& path) {
    return QDir(path).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

class BackupTest : public ZelvoraTest {
  protected:
    QString today() const { return file("Backup 15.03.2026"); }
    // Files of the program folder a backup copies: every plain file but DT.MDB and DT.ldb.
    QStringList expectedCopies() const {
        QStringList names = QDir(folder()).entryList(QDir::Files, QDir::Name);
        names.removeAll("DT.MDB");
        names.removeAll("DT.ldb");
        return names;
    }
    // Folders of the program folder (backups and anything left over).
    QStringList folders() const {
        return QDir(folder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                                        QDir::Name);
    }
};

TEST_F(BackupTest, CopiesEveryFileButTheLeftOutNamesAndCountsThemAll) {
    writeText(file("DT.MDB"), "fora");
    writeText(file("DT.ldb"), "fora");
    writeText(file("dt.mdb"), "dentro");  // another letter case: copied
    writeText(file(".oculto"), "x");
    QDir(folder()).mkdir("Backup 14.03.2026");
    writeText(file("Backup 14.03.2026/antigo.txt"), "ontem");

    QList<int> counts;
    const BackupResult result =
        DataBackup(folder()).run(QDate(2026, 3, 15), [&counts](int n) { counts << n; });
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.folder, today());
    EXPECT_EQ(filesIn(today()), expectedCopies());
    EXPECT_TRUE(filesIn(today()).contains("dt.mdb"));
    EXPECT_FALSE(filesIn(today()).contains("DT.MDB"));
    EXPECT_FALSE(filesIn(today()).contains(".oculto"));
    EXPECT_EQ(readText(today() + "/c15.mdb"), readText(file("c15.mdb")));
    // Every plain file is counted, the two left-out names included, one at a time.
    const int plainFiles = int(QDir(folder()).entryList(QDir::Files).size());
    EXPECT_EQ(result.counted, plainFiles);
    ASSERT_EQ(counts.size(), plainFiles);
    EXPECT_EQ(counts.last(), plainFiles);
    // Yesterday's backup is left as it was and nothing else is copied into today's.
    EXPECT_EQ(readText(file("Backup 14.03.2026/antigo.txt")), "ontem");
    EXPECT_EQ(folders(), (QStringList{"Backup 14.03.2026", "Backup 15.03.2026"}));
}

TEST_F(BackupTest, SecondBackupOfTheDayRebuildsTheFolder) {
    writeText(file("apagado.txt"), "vai sumir");
    ASSERT_TRUE(DataBackup(folder()).run(QDate(2026, 3, 15)).ok);
    ASSERT_TRUE(QFile::exists(today() + "/apagado.txt"));

    QFile::remove(file("apagado.txt"));
    writeText(file("novo.txt"), "chegou");
    const BackupResult second = DataBackup(folder()).run(QDate(2026, 3, 15));
    ASSERT_TRUE(second.ok) << second.error.toStdString();
    EXPECT_EQ(filesIn(today()), expectedCopies());
    EXPECT_FALSE(QFile::exists(today() + "/apagado.txt"));
    EXPECT_EQ(folders(), QStringList{"Backup 15.03.2026"});
}

TEST_F(BackupTest, FailedSecondBackupKeepsTheEarlierCopy) {
    ASSERT_TRUE(DataBackup(folder()).run(QDate(2026, 3, 15)).ok);
    const QStringList earlier = filesIn(today());
    writeText(file("novo.txt"), "chegou");

    DataBackup failing(folder());
    int copied = 0;
    failing.setCopyFile([&copied](const QString& source, const QString& target, QString* error) {
        if (++copied == 3) {
            *error = "o arquivo está em uso";
            return false;
        }
        return QFile::copy(source, target);
    });
    const BackupResult result = failing.run(QDate(2026, 3, 15));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains("o arquivo está em uso"));
    EXPECT_EQ(result.counted, 2);
    EXPECT_EQ(filesIn(today()), earlier);
    EXPECT_EQ(folders(), QStringList{"Backup 15.03.2026"});  // no half-built copy left behind
}

TEST_F(BackupTest, TodaysFolderHoldingASubfolderIsNotReplaced) {
    QDir(folder()).mkpath("Backup 15.03.2026/guardado");
    writeText(file("Backup 15.03.2026/guardado/nota.txt"), "meu");
    const BackupResult result = DataBackup(folder()).run(QDate(2026, 3, 15));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(readText(file("Backup 15.03.2026/guardado/nota.txt")), "meu");

    // The window says why and shows neither the closing message nor the question.
    QWidget* window = open("AUTO");
    ASSERT_NE(window, nullptr);
    QTest::mouseClick(control<QPushButton>(window, "Command1"), Qt::LeftButton);
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.lastText().startsWith("O backup não foi concluído. A pasta "));
    EXPECT_EQ(control<QLabel>(window, "Label4")->text(), "");
}

TEST_F(BackupTest, EmptyFolderOfTodayIsReplacedWithoutFailure) {
    QDir(folder()).mkdir("Backup 15.03.2026");
    const BackupResult result = DataBackup(folder()).run(QDate(2026, 3, 15));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(filesIn(today()), expectedCopies());
}

TEST_F(BackupTest, WindowCountsAcrossRunsShowsTheFolderAndOpensItOnYes) {
    auto* window = qobject_cast<BackupWindow*>(open("AUTO"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(control<QLineEdit>(window, "Text1")->text(), "15/03/2026");
    EXPECT_EQ(control<QLineEdit>(window, "Text2")->text(), "10:30");
    QLabel* counter = control<QLabel>(window, "QTDE");
    EXPECT_EQ(counter->text(), "");

    const int plainFiles = int(QDir(folder()).entryList(QDir::Files).size());
    dialogs.answerNo();
    QTest::mouseClick(control<QPushButton>(window, "Command1"), Qt::LeftButton);
    EXPECT_EQ(counter->text(), QString::number(plainFiles));
    EXPECT_EQ(control<QLabel>(window, "Label4")->text(), QDir::toNativeSeparators(today()));
    ASSERT_EQ(dialogs.texts().size(), 2);
    EXPECT_EQ(dialogs.texts().at(0),
              "Operação realizada com sucesso.\r\n"
              "Backup realizado no computador, porém é importante que se faça uma cópia da pasta "
              "toda do backup em um,\r\n"
              "PENDRIVE ou CD, para que não seja perdida nenhuma informação em caso de problemas "
              "com o computador.");
    EXPECT_EQ(dialogs.texts().at(1), "Deseja abrir a pasta de backup de hoje?");
    EXPECT_TRUE(desktop.urls.isEmpty());

    // A second run while the window stays open adds to the counter, and Yes opens the folder.
    dialogs.answerYes();
    QTest::mouseClick(control<QPushButton>(window, "Command1"), Qt::LeftButton);
    EXPECT_EQ(counter->text(), QString::number(2 * plainFiles));
    ASSERT_EQ(desktop.urls.size(), 1);
    EXPECT_EQ(desktop.urls.first(), QUrl::fromLocalFile(today()));
}

}  // namespace
}  // namespace zelvora::test
