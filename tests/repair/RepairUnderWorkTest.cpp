#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <future>
#include <map>

#include "core/ProgramFolder.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Maintenance.h"
#include "ledger/CashBook.h"
#include "repair/DataFileRepair.h"
#include "support/DamagedPage.h"
#include "support/ZelvoraTest.h"

namespace zelvora::test {
namespace {

// How long a repairing station waits for a file another one holds: past any repair of the tests.
constexpr int kRepairStationsWaitMs = 120000;

// An entry another station posts, its history "POSTO n" (found so whatever number it gets): the
// number it was told.
QString postAsAStation(int n) {
    CashEntryRecord e;
    e.date = QDate(2026, 3, 15);
    e.operation = CashBook::kDebit;
    e.amount = Money::fromReais(1);
    e.history = QString("POSTO %1").arg(n);
    return CashBook::append(e);
}

// Another station, in a process of its own (this test program run again on the test below): it
// posts cash entries into the folder ZELVORA_STATION_FOLDER one after the other, each through
// the program's own writer with the program's busy timeout, until the file ZELVORA_STATION_STOP
// appears. Each entry carries its own history, so it is found whatever number it got; the
// station writes each one it was told was stored to ZELVORA_STATION_STORED, a line each.
TEST(RepairStation, DISABLED_PostsUntilToldToStop) {
    const QString folder = qEnvironmentVariable("ZELVORA_STATION_FOLDER");
    const QString stop = qEnvironmentVariable("ZELVORA_STATION_STOP");
    QFile stored(qEnvironmentVariable("ZELVORA_STATION_STORED"));
    ASSERT_FALSE(folder.isEmpty());
    ASSERT_TRUE(stored.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    ProgramFolder::set(folder);
    Database::setBusyTimeoutMs(Database::kProgramBusyTimeoutMs);
    for (int n = 1; !QFile::exists(stop); ++n) {
        try {
            postAsAStation(n);
            stored.write(QString("POSTO %1\n").arg(n).toUtf8());
        } catch (const DbError&) {
        }
    }
}

// Another station's repair, in a process of its own (this test program run again on the test
// below): it treats the file ZELVORA_REPAIR_FILE of the folder ZELVORA_STATION_FOLDER, waiting as
// long as it takes for a file another station holds, and writes its outcome's line to
// ZELVORA_REPAIR_OUTCOME.
TEST(RepairStation, DISABLED_RepairsOneFile) {
    const QString folder = qEnvironmentVariable("ZELVORA_STATION_FOLDER");
    ASSERT_FALSE(folder.isEmpty());
    ProgramFolder::set(folder);
    Database::setBusyTimeoutMs(kRepairStationsWaitMs);
    const RepairOutcome outcome =
        DataFileRepair(folder).treat(qEnvironmentVariable("ZELVORA_REPAIR_FILE"));
    QFile told(qEnvironmentVariable("ZELVORA_REPAIR_OUTCOME"));
    ASSERT_TRUE(told.open(QIODevice::WriteOnly));
    told.write(outcome.listText().toUtf8());
}

// The station above, started by a test, and the line of its outcome once it is done.
class RepairingStation {
  public:
    RepairingStation(const QString& folder, const QString& file) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZELVORA_STATION_FOLDER", folder);
        env.insert("ZELVORA_REPAIR_FILE", file);
        env.insert("ZELVORA_REPAIR_OUTCOME", dir_.filePath("outcome"));
        process_.setProcessEnvironment(env);
        process_.start(QCoreApplication::applicationFilePath(),
                       {"--gtest_also_run_disabled_tests",
                        "--gtest_filter=RepairStation.DISABLED_RepairsOneFile"});
        EXPECT_TRUE(process_.waitForStarted());
    }
    ~RepairingStation() { process_.waitForFinished(kRepairStationsWaitMs); }

    QString outcome() {
        process_.waitForFinished(kRepairStationsWaitMs);
        QFile file(dir_.filePath("outcome"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

  private:
    QTemporaryDir dir_;
    QProcess process_;
};

// The station above, started and stopped by a test.
class PostingStation {
  public:
    explicit PostingStation(const QString& folder) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZELVORA_STATION_FOLDER", folder);
        env.insert("ZELVORA_STATION_STOP", dir_.filePath("stop"));
        env.insert("ZELVORA_STATION_STORED", dir_.filePath("stored"));
        process_.setProcessEnvironment(env);
        process_.start(QCoreApplication::applicationFilePath(),
                       {"--gtest_also_run_disabled_tests",
                        "--gtest_filter=RepairStation.DISABLED_PostsUntilToldToStop"});
        EXPECT_TRUE(process_.waitForStarted());
    }
    ~PostingStation() { stop(); }

    QStringList stored() const {
        QFile file(dir_.filePath("stored"));
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    // Waits until `count` more entries were stored since the call.
    bool waitForMore(int count) {
        const qsizetype target = stored().size() + count;
        return QTest::qWaitFor([&] { return stored().size() >= target; }, 30000);
    }
    void stop() {
        if (process_.state() == QProcess::NotRunning) return;
        QFile(dir_.filePath("stop")).open(QIODevice::WriteOnly);
        process_.waitForFinished(30000);
    }

  private:
    QTemporaryDir dir_;
    QProcess process_;
};

class RepairUnderWorkTest : public ZelvoraTest {
  protected:
    // The cash book with a few thousand entries and one of its table's pages overwritten in the
    // middle: the repair rebuilds it, which takes a moment, while new entries still go to the end.
    void damageTheCashBook(int entries = 4000) {
        const QString path = file(CashBook::kFile);
        fillTheCashBook(entries);
        const QList<int> leaves = leafPages(path, "Cada");
        ASSERT_GT(leaves.size(), 20);
        ASSERT_TRUE(overwritePage(path, leaves.at(20), char(0x5A), 8));
        ASSERT_NE(Maintenance::integrityCheck(path), "ok");
    }

    void fillTheCashBook(int entries) {
        Database db = Database::openPath(file(CashBook::kFile));
        db.begin();
        for (int i = 0; i < entries; ++i)
            db.execute("INSERT INTO Cada (codigo, A1, A2, A5, A6) VALUES (?, ?, ?, ?, ?)",
                       {QString("%1").arg(i + 1, 7, 10, QChar('0')), "2026-03-01", "Crédito",
                        "2,50", QString("ANTIGO %1").arg(i)});
        db.commit();
    }

    // The cash book with a few thousand entries and the header string its first 16 bytes hold
    // zeroed: the engine refuses it, and no station can read or write it until its header is back.
    void loseTheCashBooksHeader() {
        fillTheCashBook(4000);
        QFile damaged(file(CashBook::kFile));
        ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
        ASSERT_EQ(damaged.write(QByteArray(16, '\0')), 16);
    }

    // A file of the folder that it did not hold when `before` was taken has appeared: another
    // station's repair is at work on the file it holds locked.
    bool waitForWorkBeside(const QStringList& before) {
        return QTest::qWaitFor(
            [&] {
                for (const QString& name : QDir(folder()).entryList(QDir::Files))
                    if (!before.contains(name) && !name.endsWith("-journal")) return true;
                return false;
            },
            30000);
    }

    QStringList historiesIn() {
        QStringList histories;
        Database db = Database::open(CashBook::kFile);
        db.forEach("SELECT A6 FROM Cada WHERE A6 LIKE 'POSTO %'", {}, [&](const Row& row) {
            histories << row.value("A6");
            return true;
        });
        return histories;
    }
};

// A repair while another station posts from a process of its own: every entry the station was
// told was stored is in the repaired file, whether it went in before the repair, waited for it,
// or came after it; an entry refused (it waited past its busy timeout, or met the file the repair
// replaced) is not there, and no number was given twice.
TEST_F(RepairUnderWorkTest, EntriesAnotherStationPostsDuringTheRepairAreNeverLost) {
    damageTheCashBook();
    ProgramBusyTimeout realTimeout;
    PostingStation station(folder());
    ASSERT_TRUE(station.waitForMore(5));
    const RepairOutcome outcome = DataFileRepair(folder()).treat(CashBook::kFile);
    ASSERT_TRUE(station.waitForMore(5));
    station.stop();
    ASSERT_TRUE(outcome.repaired()) << outcome.listText().toStdString();

    const QStringList kept = historiesIn();
    for (const QString& history : station.stored())
        EXPECT_TRUE(kept.contains(history)) << history.toStdString() << " was told stored";
    // Nothing else of the station's is there: an entry it was refused never went in.
    EXPECT_EQ(kept.size(), station.stored().size());
    Database db = Database::open(CashBook::kFile);
    EXPECT_EQ(db.scalar("SELECT count(*) - count(DISTINCT codigo) FROM Cada").toInt(), 0);
    EXPECT_EQ(Maintenance::integrityCheck(file(CashBook::kFile)), "ok");
}

// The same damaged book repaired at two stations at once (both answered "Sim" at the start): the
// second one waits for the first, then finds the file it waited for replaced by the first one's
// repair and treats the file now in place (sound: nothing to do) rather than putting a rebuild of
// the damaged one over it. Entries a third station posts once the first repair is done, while the
// second one is at work, are all kept, and both stations say the book was repaired.
TEST_F(RepairUnderWorkTest, TwoStationsRepairingTheSameFileLoseNoEntryAThirdPosts) {
    damageTheCashBook(20000);
    const QStringList before = QDir(folder()).entryList(QDir::Files);
    RepairingStation first(folder(), CashBook::kFile);
    ASSERT_TRUE(waitForWorkBeside(before));
    // The second station: it waits for the first as long as it takes.
    Database::setBusyTimeoutMs(kRepairStationsWaitMs);
    std::future<RepairOutcome> second = std::async(std::launch::async, [folder = folder()] {
        return DataFileRepair(folder).treat(CashBook::kFile);
    });
    const QString firstOutcome = first.outcome();
    // The third station posts as soon as the first repair is in place, the second at work.
    QStringList posted;
    for (int n = 1; n <= 3; ++n) {
        postAsAStation(n);
        posted << QString("POSTO %1").arg(n);
    }
    const RepairOutcome secondOutcome = second.get();
    Database::setBusyTimeoutMs(Database::kProgramBusyTimeoutMs);

    EXPECT_TRUE(firstOutcome.startsWith("Caixa.Mdb - REPARADO")) << firstOutcome.toStdString();
    EXPECT_TRUE(secondOutcome.repaired()) << secondOutcome.listText().toStdString();
    EXPECT_EQ(historiesIn(), posted);
    EXPECT_EQ(Maintenance::integrityCheck(file(CashBook::kFile)), "ok");
}

// Two damaged files repaired at once at two stations, the cash book at one and the tickets at the
// other: each treatment works on files of its own, and both are repaired with what they held.
TEST_F(RepairUnderWorkTest, TwoFilesRepairedAtOnceAtTwoStationsAreBothRepaired) {
    damageTheCashBook(20000);
    const QString tickets = file("CADA.mdb");
    exec("CADA.mdb",
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
         "INSERT INTO PEDIDO (Codigo, A1, A2, D) SELECT printf('%07d', i), printf('AAA%04d', i % "
         "10000), '10:00', '15/03/2026' FROM n");
    const QList<int> leaves = leafPages(tickets, "PEDIDO");
    ASSERT_GT(leaves.size(), 20);
    ASSERT_TRUE(overwritePage(tickets, leaves.at(leaves.size() / 2), char(0x5A), 8));
    ASSERT_NE(Maintenance::integrityCheck(tickets), "ok");

    const QStringList before = QDir(folder()).entryList(QDir::Files);
    RepairingStation cashStation(folder(), CashBook::kFile);
    ASSERT_TRUE(waitForWorkBeside(before));
    const RepairOutcome ticketsOutcome = DataFileRepair(folder()).treat("CADA.mdb");

    EXPECT_TRUE(cashStation.outcome().startsWith("Caixa.Mdb - REPARADO"))
        << cashStation.outcome().toStdString();
    EXPECT_TRUE(ticketsOutcome.repaired()) << ticketsOutcome.listText().toStdString();
    for (const char* name : {CashBook::kFile, "CADA.mdb"})
        EXPECT_EQ(Maintenance::integrityCheck(file(name)), "ok") << name;
    // Each file holds its own rows, all but those of its damaged page.
    EXPECT_GT(count(CashBook::kFile, "Cada"), 19000);
    EXPECT_GT(count("CADA.mdb", "PEDIDO"), 19000);
    EXPECT_EQ(count(CashBook::kFile, "Cada WHERE A6 LIKE 'ANTIGO %'"),
              count(CashBook::kFile, "Cada"));
    for (const QString& name : QDir(folder()).entryList(QDir::Files))
        EXPECT_FALSE(DataFileRepair::isWorkFile(name)) << name.toStdString();
}

// A station that opened the file before the repair (a screen about to read it) and reads it after
// the repaired file took its place never takes the journal of another station's write for a
// journal of its own file, even while that write is writing into the file (its journal then reads
// as one a crash left): the write commits whole, its journal untouched until then.
TEST_F(RepairUnderWorkTest, AConnectionOpenedBeforeTheRepairLeavesAnotherStationsJournalAlone) {
    damageTheCashBook();
    const QString path = file(CashBook::kFile);
    sqlite3* early = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &early, SQLITE_OPEN_READWRITE,
                              nullptr),
              SQLITE_OK);
    const RepairOutcome outcome = DataFileRepair(folder()).treat(CashBook::kFile);
    ASSERT_TRUE(outcome.repaired()) << outcome.listText().toStdString();

    // A long write whose pages no longer fit its cache: its journal is made whole on the disk and
    // the file is written before the commit.
    Database writer = Database::openPath(path);
    writer.execute("PRAGMA cache_size = 10");
    writer.begin();
    for (int n = 0; n < 2000; ++n)
        writer.execute(
            "INSERT INTO Cada (codigo, A1, A2, A5, A6) VALUES (?, '2026-03-15', "
            "'Débito', '1,00', ?)",
            {QString("9%1").arg(n, 6, 10, QChar('0')),
             QString("POSTO DEPOIS %1 ").arg(n).repeated(8)});
    QFile journal(path + "-journal");
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    const QByteArray started = journal.read(8);
    journal.close();
    ASSERT_NE(started, QByteArray(8, '\0')) << "the write did not reach the file";

    const int read = sqlite3_exec(early, "SELECT count(*) FROM Cada", nullptr, nullptr, nullptr);
    EXPECT_TRUE(read == SQLITE_OK || read == SQLITE_BUSY) << sqlite3_errmsg(early);
    sqlite3_close_v2(early);
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly)) << "the journal of a write under way was taken";
    EXPECT_EQ(journal.read(8), started);
    journal.close();
    writer.commit();
    EXPECT_EQ(count(CashBook::kFile, "Cada WHERE A6 LIKE 'POSTO DEPOIS %'"), 2000);
    EXPECT_EQ(Maintenance::integrityCheck(path), "ok");
}

// Two stations repairing the same file whose beginning the engine refuses (no station can hold
// it) take turns: both say it was repaired, neither removes the other's work files, and the file
// keeps every entry.
TEST_F(RepairUnderWorkTest, TwoRepairsOfAFileWhoseHeaderIsLostTakeTurns) {
    const QString path = file(CashBook::kFile);
    exec(CashBook::kFile,
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
         "INSERT INTO Cada (codigo, A1, A2, A5, A6) SELECT printf('%07d', i), '2026-03-01', "
         "'Crédito', '2,50', 'ANTIGO ' || i FROM n");
    {
        QFile damaged(path);
        ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
        damaged.write(QByteArray(16, '\0'));
    }
    auto treat = [folder = folder()] { return DataFileRepair(folder).treat(CashBook::kFile); };
    std::future<RepairOutcome> first = std::async(std::launch::async, treat);
    std::future<RepairOutcome> second = std::async(std::launch::async, treat);
    for (std::future<RepairOutcome>* outcome : {&first, &second}) {
        const RepairOutcome done = outcome->get();
        EXPECT_TRUE(done.repaired()) << done.listText().toStdString();
    }
    EXPECT_EQ(Maintenance::integrityCheck(path), "ok");
    EXPECT_EQ(count(CashBook::kFile, "Cada WHERE A6 LIKE 'ANTIGO %'"), 20000);
    for (const QString& name : QDir(folder()).entryList(QDir::Files))
        EXPECT_FALSE(DataFileRepair::isWorkFile(name)) << name.toStdString();
}

// The moments of a treatment at which another station's commit goes in, the file not held by the
// treatment, and the damage the treatment repairs.
struct CommitMeanwhile {
    const char* name;
    bool headerLost;  // else a page of the entries is overwritten
    DataFileRepair::Moment moment;
    friend void PrintTo(const CommitMeanwhile& c, std::ostream* out) { *out << c.name; }
};

class CommitMeanwhileTest : public RepairUnderWorkTest,
                            public ::testing::WithParamInterface<CommitMeanwhile> {};

// Runs at the treatment's moments while it lives.
class MomentHook {
  public:
    explicit MomentHook(std::function<void(DataFileRepair::Moment)> hook) {
        DataFileRepair::setMomentHook(std::move(hook));
    }
    ~MomentHook() { DataFileRepair::setMomentHook({}); }
    MomentHook(const MomentHook&) = delete;
    MomentHook& operator=(const MomentHook&) = delete;
};

// Another station posts entries at a moment the treatment does not hold the file: once a lost
// header is written back and before the treatment holds the file, or while it gives its lock back
// to write the repaired copy in. The treatment sees the commits and starts over on the file as it
// now is: every entry the station was told stored is in the repaired book under the number it was
// given, and the next entry gets a number of its own.
TEST_P(CommitMeanwhileTest, EntriesStoredWhileTheFileIsNotHeldKeepTheirNumbers) {
    const CommitMeanwhile& c = GetParam();
    if (c.headerLost)
        loseTheCashBooksHeader();
    else
        damageTheCashBook();
    std::map<QString, QString> told;  // the history of each entry told stored, and its number
    int reached = 0;
    MomentHook hook([&](DataFileRepair::Moment moment) {
        if (moment != c.moment || reached++ > 0) return;
        for (int n = 1; n <= 5; ++n) told[QString("POSTO %1").arg(n)] = postAsAStation(n);
    });
    const RepairOutcome outcome = DataFileRepair(folder()).treat(CashBook::kFile);
    ASSERT_GT(reached, 0) << "the moment never came";
    ASSERT_TRUE(outcome.repaired()) << outcome.listText().toStdString();

    for (const auto& [history, number] : told)
        EXPECT_EQ(
            scalar(CashBook::kFile, "SELECT group_concat(A6) FROM Cada WHERE codigo = ?", {number})
                .toString()
                .toStdString(),
            history.toStdString())
            << "entry " << number.toStdString() << " was told stored";
    EXPECT_EQ(historiesIn().size(), qsizetype(told.size()));
    EXPECT_EQ(scalar(CashBook::kFile, "SELECT count(*) - count(DISTINCT codigo) FROM Cada").toInt(),
              0);
    const QString next = postAsAStation(6);
    for (const auto& [history, given] : told) EXPECT_NE(next, given) << history.toStdString();
    EXPECT_EQ(Maintenance::integrityCheck(file(CashBook::kFile)), "ok");
}

INSTANTIATE_TEST_SUITE_P(Moments, CommitMeanwhileTest,
                         ::testing::Values(CommitMeanwhile{"HeaderLostCommitAfterItsRestore", true,
                                                           DataFileRepair::Moment::HeaderRestored},
                                           CommitMeanwhile{"HeaderLostCommitBeforeTheWrite", true,
                                                           DataFileRepair::Moment::LockGivenBack},
                                           CommitMeanwhile{"PageDamagedCommitBeforeTheWrite", false,
                                                           DataFileRepair::Moment::LockGivenBack}),
                         [](const ::testing::TestParamInfo<CommitMeanwhile>& info) {
                             return info.param.name;
                         });

// Two stations repairing the same damaged book at once while a third posts entry after entry: both
// say the book was repaired, every entry the posting station was told was stored is in the book
// once, no number went to two entries, and the rows the first repair lost stay in the copy it kept
// of the damaged book.
TEST_F(RepairUnderWorkTest, TwoRepairsAtOnceWhileAStationPostsLoseNothingItWasToldStored) {
    damageTheCashBook(20000);
    ProgramBusyTimeout realTimeout;
    PostingStation station(folder());
    ASSERT_TRUE(station.waitForMore(5));
    RepairingStation first(folder(), CashBook::kFile);
    RepairingStation second(folder(), CashBook::kFile);
    const QString firstOutcome = first.outcome();
    const QString secondOutcome = second.outcome();
    ASSERT_TRUE(station.waitForMore(5));
    station.stop();
    for (const QString& outcome : {firstOutcome, secondOutcome})
        EXPECT_TRUE(outcome.startsWith("Caixa.Mdb - REPARADO")) << outcome.toStdString();

    const QStringList kept = historiesIn();
    for (const QString& history : station.stored())
        EXPECT_EQ(kept.count(history), 1) << history.toStdString() << " was told stored";
    EXPECT_EQ(kept.size(), station.stored().size());
    Database db = Database::open(CashBook::kFile);
    EXPECT_EQ(db.scalar("SELECT count(*) - count(DISTINCT codigo) FROM Cada").toInt(), 0);
    EXPECT_EQ(Maintenance::integrityCheck(file(CashBook::kFile)), "ok");
    EXPECT_TRUE(QFile::exists(file(CashBook::kFile) + ".danificado"));
    for (const QString& name : QDir(folder()).entryList(QDir::Files))
        EXPECT_FALSE(DataFileRepair::isWorkFile(name)) << name.toStdString();
}

}  // namespace
}  // namespace zelvora::test
