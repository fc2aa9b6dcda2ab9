#include <gtest/gtest.h>

#include <QSet>
#include <atomic>
#include <thread>

#include "carwash/OrderPosting.h"
#include "carwash/ServiceOrderRecord.h"
#include "checkout/CheckoutService.h"
#include "data/Database.h"
#include "gate/TicketStore.h"
#include "support/ZelvoraTest.h"

namespace zelvora::test {
namespace {

// Two stations writing tickets into one program folder at the same moment, each on connections
// of its own with the busy timeout the program runs with: every ticket is written once, under a
// number of its own, and none is refused.
class ContentionTest : public ZelvoraTest {
  private:
    ProgramBusyTimeout programBusyTimeout_;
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

// The gate's checkout charging a car-wash order and the car-wash desk printing another order's
// exit slip, at the same moment: both write the cash book and the car-wash orders in one
// transaction each. Neither may wait on the other while holding what the other needs.
TEST_F(ContentionTest, CheckoutAndCarWashDeskPostingAtOnceBothGoThrough) {
    constexpr int kEach = 30;
    const QDate today(2026, 3, 15);
    {
        Database cada = Database::open("CADA.mdb");
        Database servi = Database::open("servi.Mdb");
        Transaction a(cada);
        Transaction b(servi);
        for (int i = 0; i < 2 * kEach; ++i) {
            const QString number = QString("%1").arg(i + 1, 4, 10, QChar('0'));
            servi.execute(
                "INSERT INTO servi (CODIGO, R2, R3, R5, R6, R10, R11) "
                "VALUES (?, '15/03/2026', 'CLIENTE', ?, 'GOL', 'ABERTA', '30,00')",
                {number, "CAR" + number});
            if (i < kEach)
                cada.execute(
                    "INSERT INTO PEDIDO (Codigo, A1, A2, A4, A10, A11, D) "
                    "VALUES (?, ?, '09:00', '', 'GOL', '0', '15/03/2026')",
                    {QString("%1").arg(i + 1, 5, 10, QChar('0')), "CAR" + number});
        }
        a.commit();
        b.commit();
    }
    std::atomic<int> failures{0};
    std::thread gate([&] {
        for (int i = 0; i < kEach; ++i) {
            CheckoutConfirmation r;
            r.ticket = QString("%1").arg(i + 1, 5, 10, QChar('0'));
            r.storedPlate = "CAR" + QString("%1").arg(i + 1, 4, 10, QChar('0'));
            r.plate = r.storedPlate;
            r.model = "GOL";
            r.entryTime = "09:00";
            r.exitTime = "10:30";
            r.entryDate = "15/03/2026";
            r.customerType = "NORMAL";
            r.price = "12,00";
            r.paymentForm = "DINHEIRO";
            r.carWashOrders = {
                {i + 1, Money::fromCents(3000), QString("%1").arg(i + 1, 4, 10, QChar('0'))}};
            r.operatorName = "MARIA";
            r.today = today;
            if (!CheckoutService::confirm(r).done) ++failures;
        }
    });
    std::thread desk([&] {
        for (int i = kEach; i < 2 * kEach; ++i) {
            ServiceOrderRecord order;
            order.number = QString("%1").arg(i + 1, 4, 10, QChar('0'));
            order.client = "CLIENTE";
            order.model = "GOL";
            order.value = "30,00";
            order.status = orderstatus::kOpen;
            try {
                if (!OrderPosting::postExitSlip(order, true, today).posted) ++failures;
            } catch (const std::exception&) {
                ++failures;
            }
        }
    });
    gate.join();
    desk.join();

    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(Database::open("Caixa.Mdb").scalar("SELECT count(*) FROM Cada").toInt(), 3 * kEach);
    EXPECT_EQ(Database::open("servi.Mdb")
                  .scalar("SELECT count(*) FROM servi WHERE R10 = 'FECHADA'")
                  .toInt(),
              2 * kEach);
}

}  // namespace
}  // namespace zelvora::test
