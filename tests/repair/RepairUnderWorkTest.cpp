#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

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
        CashEntryRecord e;
        e.date = QDate(2026, 3, 15);
        e.operation = CashBook::kDebit;
        e.amount = Money::fromReais(1);
        const QString history = QString("POSTO %1").arg(n);
        e.history = history;
        try {
            CashBook::append(e);
            stored.write((history + "\n").toUtf8());
        } catch (const DbError&) {
        }
    }
}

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
    void damageTheCashBook() {
        const QString path = file(CashBook::kFile);
        {
            Database db = Database::openPath(path);
            db.begin();
            for (int i = 0; i < 4000; ++i)
                db.execute("INSERT INTO Cada (codigo, A1, A2, A5, A6) VALUES (?, ?, ?, ?, ?)",
                           {QString("%1").arg(i + 1, 7, 10, QChar('0')), "2026-03-01", "Crédito",
                            "2,50", QString("ANTIGO %1").arg(i)});
            db.commit();
        }
        const QList<int> leaves = leafPages(path, "Cada");
        ASSERT_GT(leaves.size(), 20);
        ASSERT_TRUE(overwritePage(path, leaves.at(20), char(0x5A), 8));
        ASSERT_NE(Maintenance::integrityCheck(path), "ok");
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

}  // namespace
}  // namespace zelvora::test
