#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <atomic>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <thread>

#include "data/Database.h"
#include "data/FileTurn.h"
#include "data/Maintenance.h"
#include "repair/RepairTurn.h"
#include "shell/tools/BackupWindow.h"
#include "shell/tools/DataBackup.h"
#include "support/DamagedPage.h"
#include "support/ProgressWatch.h"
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
    // Files of the program folder a backup copies: every plain file but DT.MDB, DT.ldb and the
    // journals of the data files.
    QStringList expectedCopies() const {
        QStringList names = QDir(folder()).entryList(QDir::Files, QDir::Name);
        names.removeAll("DT.MDB");
        names.removeAll("DT.ldb");
        names.removeIf([](const QString& name) {
            return name.endsWith("-journal") || name.contains("-mj") || name.contains(".reparo");
        });
        return names;
    }
    // Folders of the program folder (backups and anything left over).
    QStringList folders() const {
        return QDir(folder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                                        QDir::Name);
    }
    // Today's copy holds every file the backup copies, each as it is in the program folder.
    void expectTodaysCopyWhole() const {
        EXPECT_EQ(filesIn(today()), expectedCopies());
        for (const QString& name : expectedCopies())
            EXPECT_EQ(readText(today() + "/" + name), readText(file(name))) << name.toStdString();
    }
    // Another station's backup holding the backups' turn, as long as the object lives.
    std::optional<FileTurn> anotherStationsBackup() const {
        return FileTurn::take(file(DataBackup::kTurnFile), 0);
    }
};

TEST_F(BackupTest, CopiesEveryFileButTheLeftOutNamesAndCountsThemAll) {
    writeText(file("DT.MDB"), "fora");
    writeText(file("DT.ldb"), "fora");
    writeText(file("dt.mdb"), "dentro");  // another letter case: copied
    writeText(file(".oculto"), "x");
    // The names a crash leaves behind: a journal and the journal of a commit over several files.
    writeText(file("Caixa.Mdb-journal"), "");
    writeText(file("CADA.mdb-mj1A2B3C4D"), "CADA.mdb");
    // The work files of a repair running at another station.
    writeText(file("Caixa.Mdb.reparo"), "meio escrito");
    writeText(file("Caixa.Mdb.reparo-original"), "meio copiado");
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
    EXPECT_FALSE(filesIn(today()).contains("Caixa.Mdb-journal"));
    EXPECT_FALSE(filesIn(today()).contains("CADA.mdb-mj1A2B3C4D"));
    EXPECT_FALSE(filesIn(today()).contains("Caixa.Mdb.reparo"));
    EXPECT_FALSE(filesIn(today()).contains("Caixa.Mdb.reparo-original"));
    EXPECT_EQ(readText(today() + "/c15.mdb"), readText(file("c15.mdb")));
    EXPECT_EQ(readText(today() + "/Caixa.Mdb"), readText(file("Caixa.Mdb")));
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

// Stations keep writing while the backup runs: each of its copies is the data as it stood at one
// moment across every file, never a commit seen in one file and not in another.
TEST_F(BackupTest, BackupTakenWhileAStationWritesHoldsWholeEntriesOnly) {
    const ProgramBusyTimeout programBusyTimeout;
    std::atomic<bool> stop{false};
    std::atomic<int> written{0};
    std::atomic<int> failures{0};
    // A station's entry: the ticket and its cash row, committed together across the two files.
    std::thread station([&] {
        for (int n = 1; !stop.load(); ++n) {
            try {
                Database db = Database::open("CADA.mdb");
                db.attach("Caixa.Mdb", "caixa");
                Transaction transaction(db);
                const QString number = QString("%1").arg(n, 5, 10, QChar('0'));
                db.execute(
                    "INSERT INTO PEDIDO (Codigo, A1, A2, A4, A11, D) "
                    "VALUES (?, 'BKP1234', '10:30', '', '0', '15/03/2026')",
                    {number});
                db.execute(
                    "INSERT INTO caixa.Cada (codigo, A1, A2, A3, A5, A6) "
                    "VALUES (?, '2026-03-15', 'Crédito', ?, '5,00', 'BKP1234')",
                    {QString("%1").arg(n, 7, 10, QChar('0')), number});
                transaction.commit();
                ++written;
            } catch (const std::exception&) {
                ++failures;
            }
        }
    });

    QStringList results;
    for (int run = 0; run < 6; ++run) {
        const int before = written.load();
        const BackupResult result = DataBackup(folder()).run(QDate(2026, 3, 15));
        EXPECT_TRUE(result.ok) << result.error.toStdString();
        if (!result.ok) continue;
        EXPECT_FALSE(filesIn(today()).join(" ").contains("-journal"));
        Database tickets = Database::openPath(today() + "/CADA.mdb");
        tickets.execute("ATTACH DATABASE ? AS caixa", {today() + "/Caixa.Mdb"});
        const qint64 copied = tickets.scalar("SELECT count(*) FROM PEDIDO").toLongLong();
        EXPECT_GE(copied, before);
        EXPECT_EQ(tickets.scalar("SELECT count(*) FROM caixa.Cada").toLongLong(), copied);
        EXPECT_EQ(tickets
                      .scalar("SELECT count(*) FROM PEDIDO p WHERE NOT EXISTS "
                              "(SELECT 1 FROM caixa.Cada c WHERE c.A3 = p.Codigo)")
                      .toLongLong(),
                  0);
        for (const char* name : {"CADA.mdb", "Caixa.Mdb"})
            EXPECT_EQ(Maintenance::integrityCheck(today() + "/" + name), "ok") << name;
        results << QString::number(copied);
    }
    stop = true;
    station.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_GT(written.load(), 0);
    // The station went on writing between the copies.
    EXPECT_GT(results.size(), 1);
    EXPECT_NE(results.first(), results.last()) << results.join(" ").toStdString();
}

// A backup that meets a data file under repair (a station's repair has the file's turn) waits for
// the repair and copies the repaired file, never the damaged one it replaces; a repair that lasts
// past the wait stops the backup, naming the file it could not copy sound, and no copy is made.
TEST_F(BackupTest, AFileUnderRepairIsCopiedOnceRepaired) {
    const QString cash = file("Caixa.Mdb");
    exec("Caixa.Mdb",
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000) "
         "INSERT INTO Cada (codigo, A1, A2, A5, A6) SELECT printf('%07d', i), '2026-03-01', "
         "'Crédito', '2,50', 'ANTIGO ' || i FROM n");
    QFile sound(cash);
    ASSERT_TRUE(sound.open(QIODevice::ReadOnly));
    const QByteArray repaired = sound.readAll();
    sound.close();
    const QList<int> leaves = leafPages(cash, "Cada");
    ASSERT_GT(leaves.size(), 10);
    ASSERT_TRUE(overwritePage(cash, leaves.at(10), char(0x5A), 8));

    std::optional<RepairTurn> repair = RepairTurn::take(cash, 0);
    ASSERT_TRUE(repair);
    DataBackup impatient(folder());
    impatient.setWaitMs(50);
    const BackupResult refused = impatient.run(QDate(2026, 3, 15));
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.error.toStdString(),
              "O arquivo Caixa.Mdb não pôde ser copiado íntegro: o arquivo está sendo reparado "
              "em outra estação.");
    EXPECT_FALSE(QFileInfo::exists(today()));

    QStringList doing;  // what the backup told, read once it ended
    std::future<BackupResult> backup = std::async(std::launch::async, [folder = folder(), &doing] {
        return DataBackup(folder).run(QDate(2026, 3, 15), {},
                                      [&doing](const QString& text) { doing << text; });
    });
    EXPECT_EQ(backup.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    // The repair puts the repaired file in place, then its turn ends.
    writeText(cash, repaired);
    repair.reset();
    const BackupResult result = backup.get();
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(readText(today() + "/Caixa.Mdb"), repaired);
    EXPECT_EQ(Maintenance::integrityCheck(today() + "/Caixa.Mdb"), "ok");
    EXPECT_EQ(doing, (QStringList{DataBackup::waitingForRepairText("Caixa.Mdb"),
                                  DataBackup::copyingText()}));
}

// Two stations press "Realiza BACKUP" a moment apart, the day's copy made already: the second
// waits while the first copies, then makes its own; both end well and the day's folder holds
// every file.
TEST_F(BackupTest, TwoBackupsAtOnceTakeTurnsAndTheDaysCopyStaysWhole) {
    ASSERT_TRUE(DataBackup(folder()).run(QDate(2026, 3, 15)).ok);
    writeText(file("novo.txt"), "chegou");

    // The second backup starts once the first has copied three files; the first goes on once
    // the second waits (or, where it does not wait, has ended).
    std::promise<void> secondWaitsOrEnded;
    std::once_flag told;
    auto tell = [&] { std::call_once(told, [&] { secondWaitsOrEnded.set_value(); }); };
    QStringList secondDoing;  // read once the second backup ended
    std::future<BackupResult> second;
    bool secondTold = false;
    const BackupResult first = DataBackup(folder()).run(QDate(2026, 3, 15), [&](int counted) {
        if (counted != 3) return;
        second = std::async(std::launch::async, [&, folder = folder()] {
            const BackupResult result =
                DataBackup(folder).run(QDate(2026, 3, 15), {}, [&](const QString& text) {
                    secondDoing << text;
                    if (text == DataBackup::waitingForBackupText()) tell();
                });
            tell();
            return result;
        });
        // Bounded only so that a second backup that neither waits nor ends cannot hang the test.
        secondTold = secondWaitsOrEnded.get_future().wait_for(std::chrono::seconds(20)) ==
                     std::future_status::ready;
    });
    ASSERT_TRUE(second.valid());
    const BackupResult then = second.get();
    EXPECT_TRUE(secondTold);

    EXPECT_TRUE(first.ok) << first.error.toStdString();
    EXPECT_TRUE(then.ok) << then.error.toStdString();
    EXPECT_EQ(secondDoing,
              (QStringList{DataBackup::waitingForBackupText(), DataBackup::copyingText()}));
    EXPECT_TRUE(filesIn(today()).contains("novo.txt"));
    expectTodaysCopyWhole();
    EXPECT_EQ(folders(), QStringList{"Backup 15.03.2026"});
}

// What a backup cut off left beside the day's folder (its copy "(em andamento)", the day's copy
// moved aside "(anterior)") is cleared only once its station has let go of the backups' turn;
// while the station still holds it, its backup goes on and this one is refused, touching nothing.
TEST_F(BackupTest, AnUnfinishedBackupIsClearedOnlyOnceItsStationLetGo) {
    struct Case {
        const char* name;
        bool stationHoldsTheTurn;
        bool daysCopyMovedAside;
    };
    const Case cases[] = {
        {"its station copies", true, false},
        {"its station swaps the folders", true, true},
        {"its station stopped while copying", false, false},
        {"its station stopped while swapping the folders", false, true},
    };
    const QString building = today() + " (em andamento)";
    const QString earlier = today() + " (anterior)";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(DataBackup(folder()).run(QDate(2026, 3, 15)).ok);
        const QStringList daysCopy = filesIn(today());
        ASSERT_TRUE(QDir().mkdir(building));
        writeText(building + "/c15.mdb", "metade");
        if (c.daysCopyMovedAside) ASSERT_TRUE(QDir().rename(today(), earlier));
        std::optional<FileTurn> other;
        if (c.stationHoldsTheTurn) other = anotherStationsBackup();
        ASSERT_EQ(other.has_value(), c.stationHoldsTheTurn);

        DataBackup backup(folder());
        backup.setWaitMs(0);
        const BackupResult result = backup.run(QDate(2026, 3, 15));
        if (c.stationHoldsTheTurn) {
            EXPECT_FALSE(result.ok);
            EXPECT_EQ(result.error.toStdString(),
                      "Outra estação está fazendo o backup desta pasta; tente de novo quando ele "
                      "terminar.");
            EXPECT_EQ(readText(building + "/c15.mdb"), "metade");
            EXPECT_EQ(filesIn(c.daysCopyMovedAside ? earlier : today()), daysCopy);
            EXPECT_EQ(QFileInfo::exists(today()), !c.daysCopyMovedAside);
        } else {
            EXPECT_TRUE(result.ok) << result.error.toStdString();
            expectTodaysCopyWhole();
            EXPECT_EQ(folders(), QStringList{"Backup 15.03.2026"});
        }
        other.reset();
        QDir(building).removeRecursively();
        if (QFileInfo::exists(earlier) && !QFileInfo::exists(today()))
            QDir().rename(earlier, today());
    }
}

// What backups cut off on earlier days left (no station holds the backups' turn any more) is
// cleared by the next backup, whatever its day: a half-built copy goes; a day's copy moved aside
// "(anterior)" takes its day's name again where that folder is missing, for it is the day's
// complete copy, and goes where the day's folder is there. Other folders are left alone.
TEST_F(BackupTest, WhatBackupsCutOffOnEarlierDaysLeftIsClearedByTheNextOne) {
    struct Case {
        const char* day;
        QStringList left;    // folders the cut-off backups left for that day
        QString daysFolder;  // the one whose copy is that day's folder afterwards ("" for none)
    };
    const Case cases[] = {
        {"10.03.2026", {" (em andamento)"}, ""},
        {"11.03.2026", {"", " (anterior)", " (em andamento)"}, ""},
        {"12.03.2026", {" (anterior)"}, " (anterior)"},
        {"13.03.2026", {" (anterior)", " (em andamento)"}, " (anterior)"},
        {"16.03.2026", {"", " (em andamento)"}, ""},
    };
    for (const Case& c : cases)
        for (const QString& suffix : c.left) {
            const QString path = file(QString("Backup %1%2").arg(c.day, suffix));
            ASSERT_TRUE(QDir().mkdir(path));
            writeText(path + "/c15.mdb", (QString(c.day) + suffix).toUtf8());
        }
    const QStringList others{"Backup 14.03.2026 (cópia)", "Fotos (anterior)"};
    for (const QString& name : others) ASSERT_TRUE(QDir().mkdir(file(name)));

    DataBackup backup(folder());
    backup.setWaitMs(0);
    const BackupResult result = backup.run(QDate(2026, 3, 15));

    ASSERT_TRUE(result.ok) << result.error.toStdString();
    expectTodaysCopyWhole();
    QStringList expected = others;
    expected << "Backup 15.03.2026";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        const QString day = file(QString("Backup %1").arg(c.day));
        const bool kept = c.left.contains("") || c.left.contains(" (anterior)");
        EXPECT_EQ(QFileInfo::exists(day), kept);
        if (!kept) continue;
        expected << QFileInfo(day).fileName();
        EXPECT_EQ(readText(day + "/c15.mdb"), (QString(c.day) + c.daysFolder).toUtf8());
    }
    expected.sort();
    EXPECT_EQ(folders(), expected);
}

// A backup that waits for another station's backup says so in its window, and makes its copy
// once the other one has ended.
TEST_F(BackupTest, TheWindowSaysItWaitsForAnotherStationsBackup) {
    std::optional<FileTurn> other = anotherStationsBackup();
    ASSERT_TRUE(other);
    QWidget* window = open("AUTO");
    ASSERT_NE(window, nullptr);
    ProgressWatch watch([&](const QString& text) {
        if (text == DataBackup::waitingForBackupText()) other.reset();
    });
    dialogs.answerNo();
    QTest::mouseClick(control<QPushButton>(window, "Command1"), Qt::LeftButton);
    watch.stop();

    EXPECT_TRUE(watch.shown.contains(DataBackup::waitingForBackupText()))
        << watch.shown.join(" | ").toStdString();
    EXPECT_FALSE(other);
    ASSERT_EQ(dialogs.texts().size(), 2);
    EXPECT_TRUE(dialogs.texts().at(0).startsWith("Operação realizada com sucesso."));
    expectTodaysCopyWhole();
}

// A copy that fails says why in the operator's words, whichever side failed, and the day's earlier
// copy stays as it was.
TEST_F(BackupTest, AFailedCopySaysWhyInTheOperatorsWords) {
    writeText(file("zz.txt"), "por último");
    struct Case {
        const char* name;
        std::function<void()> meanwhile;  // after the first file is copied
        QString reasonEnd;
    };
    const Case cases[] = {
        {"the new copy's folder removed",
         [this] { QDir(today() + " (em andamento)").removeRecursively(); },
         ": a cópia não pôde ser gravada (a pasta não existe mais)."},
        {"a file removed", [this] { QFile::remove(file("zz.txt")); },
         "zz.txt: o arquivo não pôde ser lido (ele não existe mais)."},
    };
    ASSERT_TRUE(DataBackup(folder()).run(QDate(2026, 3, 15)).ok);
    const QStringList daysCopy = filesIn(today());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BackupResult result = DataBackup(folder()).run(QDate(2026, 3, 15), [&](int counted) {
            if (counted == 1) c.meanwhile();
        });
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.error.startsWith("Não foi possível copiar o arquivo "))
            << result.error.toStdString();
        EXPECT_TRUE(result.error.endsWith(c.reasonEnd)) << result.error.toStdString();
        EXPECT_EQ(filesIn(today()), daysCopy);
        EXPECT_EQ(folders(), QStringList{"Backup 15.03.2026"});
    }
}

}  // namespace
}  // namespace zelvora::test
