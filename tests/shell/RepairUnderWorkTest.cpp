#include <QFile>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "data/Database.h"
#include "data/DbError.h"
#include "data/Maintenance.h"
#include "ledger/CashBook.h"
#include "shell/tools/DataFileRepair.h"
#include "support/ZelvoraTest.h"

namespace zelvora::test {
namespace {

// Another station posting cash entries one after the other from a thread of its own, each through
// the program's own writer (its own open of the file, the program's busy timeout), from its
// construction until stop(). Each entry carries its own history, so it is found whatever number
// it got; the station notes which entries it was told were stored and which were refused.
class PostingStation {
  public:
    PostingStation() {
        thread_ = std::thread([this] {
            for (int n = 1; !stopped_; ++n) {
                CashEntryRecord e;
                e.date = QDate(2026, 3, 15);
                e.operation = CashBook::kDebit;
                e.amount = Money::fromReais(1);
                const QString history = QString("POSTO %1").arg(n);
                e.history = history;
                bool stored = false;
                try {
                    CashBook::append(e);
                    stored = true;
                } catch (const DbError&) {
                }
                std::lock_guard<std::mutex> lock(mutex_);
                (stored ? stored_ : refused_) << history;
                changed_.notify_all();
            }
        });
    }
    ~PostingStation() { stop(); }
    PostingStation(const PostingStation&) = delete;
    PostingStation& operator=(const PostingStation&) = delete;

    // Waits until `count` more entries were stored since the call.
    void waitForMore(int count) {
        std::unique_lock<std::mutex> lock(mutex_);
        const qsizetype target = stored_.size() + count;
        changed_.wait(lock, [&] { return stored_.size() >= target || stopped_; });
    }
    void stop() {
        stopped_ = true;
        if (thread_.joinable()) thread_.join();
    }
    // Read once stopped.
    const QStringList& stored() const { return stored_; }
    const QStringList& refused() const { return refused_; }

  private:
    std::atomic<bool> stopped_{false};
    std::mutex mutex_;
    std::condition_variable changed_;
    QStringList stored_;
    QStringList refused_;
    std::thread thread_;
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
        const int page = Database::openPath(path)
                             .scalar(
                                 "SELECT pageno FROM dbstat WHERE name = 'Cada' AND "
                                 "pagetype = 'leaf' ORDER BY path LIMIT 1 OFFSET 20")
                             .toInt();
        ASSERT_GT(page, 1);
        QFile data(path);
        ASSERT_TRUE(data.open(QIODevice::ReadWrite));
        const qint64 size = 4096;
        ASSERT_TRUE(data.seek((page - 1) * size + 8));
        data.write(QByteArray(int(size) - 8, char(0x5A)));
        data.close();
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

// A repair while another station posts: every entry the station was told was stored is in the
// repaired file, whether it went in before the repair, waited for it, or came after it; an entry
// refused (it waited past its busy timeout, or met the file the repair replaced) is not there, and
// no number was given twice.
TEST_F(RepairUnderWorkTest, EntriesAnotherStationPostsDuringTheRepairAreNeverLost) {
    damageTheCashBook();
    ProgramBusyTimeout realTimeout;
    PostingStation station;
    station.waitForMore(5);
    const RepairOutcome outcome = DataFileRepair(folder()).treat(CashBook::kFile);
    station.waitForMore(5);
    station.stop();
    ASSERT_TRUE(outcome.repaired()) << outcome.listText().toStdString();

    const QStringList kept = historiesIn();
    for (const QString& history : station.stored())
        EXPECT_TRUE(kept.contains(history)) << history.toStdString() << " was told stored";
    for (const QString& history : station.refused())
        EXPECT_FALSE(kept.contains(history)) << history.toStdString() << " was refused";
    Database db = Database::open(CashBook::kFile);
    EXPECT_EQ(db.scalar("SELECT count(*) - count(DISTINCT codigo) FROM Cada").toInt(), 0);
    EXPECT_EQ(Maintenance::integrityCheck(file(CashBook::kFile)), "ok");
}

}  // namespace
}  // namespace zelvora::test
