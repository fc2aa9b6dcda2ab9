#include <gtest/gtest.h>

#include <QSet>
#include <atomic>
#include <thread>

#include "data/Database.h"
#include "gate/TicketStore.h"
#include "support/ZelvoraTest.h"

namespace zelvora::test {
namespace {

// Two stations writing tickets into one program folder at the same moment, each on connections
// of its own with the busy timeout the program runs with: every ticket is written once, under a
// number of its own, and none is refused.
class ContentionTest : public ZelvoraTest {
  protected:
    void SetUp() override {
        ZelvoraTest::SetUp();
        testTimeout_ = Database::busyTimeoutMs();
        Database::setBusyTimeoutMs(5000);  // the program's own
    }
    void TearDown() override {
        Database::setBusyTimeoutMs(testTimeout_);
        ZelvoraTest::TearDown();
    }

  private:
    int testTimeout_ = 0;
};

TEST_F(ContentionTest, TwoStationsWritingTicketsAtOnceLoseNoneAndShareNoNumber) {
    constexpr int kPerStation = 25;
    std::atomic<int> failures{0};
    QStringList numbers[2];
    auto station = [&](int s) {
        for (int i = 0; i < kPerStation; ++i) {
            NewTicket ticket;
            ticket.plate = QString("ST%1A%2").arg(s).arg(i, 3, 10, QChar('0'));
            ticket.model = "GOL";
            ticket.colour = "PRATA";
            ticket.entryTime = "10:30";
            ticket.date = QDate(2026, 3, 15);
            ticket.operatorName = "MARIA";
            try {
                numbers[s] << TicketStore::write(ticket).number;
            } catch (const std::exception&) {
                ++failures;
            }
        }
    };
    std::thread first(station, 0);
    std::thread second(station, 1);
    first.join();
    second.join();

    EXPECT_EQ(failures.load(), 0);
    const QStringList all = numbers[0] + numbers[1];
    EXPECT_EQ(all.size(), 2 * kPerStation);
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), 2 * kPerStation);
    Database db = Database::open("CADA.mdb");
    EXPECT_EQ(db.scalar("SELECT count(*) FROM PEDIDO WHERE A1 LIKE 'ST%'").toInt(),
              2 * kPerStation);
}

}  // namespace
}  // namespace zelvora::test
