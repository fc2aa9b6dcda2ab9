/*
 * Checks the price of a stay, from the query to the amount, the table used and the prepaid mark.
 * SetUp writes the prices straight into the data files, StayPricing::price reads them, and each
 * case changes only the query. A fee paid at entry comes before everything else; after it the
 * customer type decides between the general table with the daily rate, a named table and an
 * agreement's table.
 */
#include "catalogues/StayPricing.h"
#include "data/Database.h"
#include "support/ZelvoraTest.h"

namespace zelvora {
namespace {

using test::ZelvoraTest;

// The one pricing of a stay against a small set of tables: the general table (02:15 costs 12,50,
// 03:00 holds a price that is not an amount), a daily rate of 20,00, an agreement priced from
// its special table and a named table.
class StayPricingTest : public ZelvoraTest {
  protected:
    // The base SetUp has to come first, since these statements change tables that must already
    // exist.
    void SetUp() override {
        ZelvoraTest::SetUp();
        exec("ddd.MDB", "UPDATE ddd SET ddd = '20,00'");
        exec("t1.MDB", "INSERT INTO a1 (a1, a2) VALUES ('02:15', '12,50'), ('03:00', 'doze')");
        exec("t2.MDB",
             "INSERT INTO a1 (a3, a1, a2) VALUES ('PARCEIROS', '02:15', '6,00'), "
             "('PARCEIROS', '03:00', 'seis'), ('NOTURNA', '02:15', '9,75')");
        exec("conveni.mdb", "INSERT INTO CADA (A1, X1) VALUES ('PADARIA', 'PARCEIROS')");
    }
};

TEST_F(StayPricingTest, OnePriceForEveryKindOfStay) {
    // The fee is the text of what was paid at entry. An empty table means that the general table
    // or the fee set the price.
    struct Case {
        const char* what;
        QString stay;
        qint64 days;
        QString type, fee, price, table;
        bool prepaid;
    };
    const std::vector<Case> cases{
        {"table row", "02:15", 0, "NORMAL", "", "12,50", "", false},
        {"no row, same day: the daily rate", "04:00", 0, "NORMAL", "", "20,00", "", false},
        {"price not an amount is no row", "03:00", 0, "NORMAL", "", "20,00", "", false},
        {"overnight: daily rate plus the row", "02:15", 1, "NORMAL", "", "32,50", "", false},
        {"days without a row", "50:15", 2, "NORMAL", "", "40,00", "", false},
        {"prepaid: the fee, nothing more", "02:15", 3, "NORMAL", "5,00", "5,00", "", true},
        {"prepaid whatever the type", "02:15", 0, "PADARIA", "5", "5,00", "", true},
        {"zero fee is no fee", "02:15", 0, "NORMAL", "0,00", "12,50", "", false},
        {"monthly plate", "02:15", 4, "MENSALISTA", "", "0,00", "MENSALISTA", false},
        {"agreement", "02:15", 0, "PADARIA", "", "6,00", "PARCEIROS", false},
        {"agreement, price not an amount", "03:00", 0, "PADARIA", "", "0,00", "PARCEIROS", false},
        {"named table", "02:15", 1, "NOTURNA", "", "9,75", "NOTURNA", false},
        {"unknown type", "02:15", 0, "OUTRO", "", "0,00", "OUTRO", false},
    };
    // One day with a row gives 20,00 + 12,50 = 32,50, and two days without a row give 2 x 20,00 =
    // 40,00. Named tables ignore the days: NOTURNA stays at 9,75 after one night.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StayQuery q;
        q.stay = c.stay;
        q.days = c.days;
        q.customerType = c.type;
        q.paidAtEntry = c.fee;
        const StayPrice p = StayPricing::price(q);
        EXPECT_EQ(p.price.format(), c.price);
        EXPECT_EQ(p.table, c.table);
        EXPECT_EQ(p.prepaid, c.prepaid);
    }
}

TEST_F(StayPricingTest, UnreadableFilesCountAsNoRow) {
    exec("t1.MDB", "DROP TABLE a1");
    exec("ddd.MDB", "DROP TABLE ddd");
    StayQuery q;
    q.stay = "02:15";
    // With neither a row nor a rate to read, the price falls to zero instead of an error.
    EXPECT_EQ(StayPricing::price(q).price, Money());
    EXPECT_FALSE(StayPricing::dailyRate());
    // A rate given in the query replaces the one from the file, so the stay costs 15,00 although
    // its table is gone.
    q.dailyRate = Money::fromReais(15);  // the desk's copy, when it has one
    EXPECT_EQ(StayPricing::price(q).price, Money::fromReais(15));
}

}  // namespace
}  // namespace zelvora
