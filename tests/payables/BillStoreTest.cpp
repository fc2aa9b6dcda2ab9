/*
 * Checks what BillStore writes to the bills table: the number a new bill gets, the form its dates
 * are stored in, and the columns a change leaves alone. Changes and deletions hand back the read
 * that came with the opened bill, and one that no longer fits the stored row is refused with
 * ChangedElsewhere.
 */
#include "payables/BillFixture.h"
#include "payables/BillStore.h"

namespace zelvora {
namespace {

using namespace test;

// Dates are dd/mm/yyyy and the amount has a decimal comma; the code stays unset because add picks
// it.
BillRecord bill(const QString& description) {
    BillRecord b;
    b.operation = "Pagar";
    b.issueDate = "05/03/2026";
    b.dueDate = "31/03/2026";
    b.document = "NF-1";
    b.amount = "12,50";
    b.description = description;
    b.supplier = "Alfa";
    return b;
}

class BillStoreTest : public ZelvoraTest {};

TEST_F(BillStoreTest, ANewBillIsStoredOpenWithIsoDates) {
    EXPECT_EQ(BillStore::add(bill("Luz")), "000001");
    EXPECT_EQ(billField("000001", "BX"), "A");
    EXPECT_EQ(billField("000001", "D2"), "2026-03-05");
    EXPECT_EQ(billField("000001", "D3"), "2026-03-31");
    EXPECT_EQ(billField("000001", "D8"), "<null>");
    EXPECT_EQ(billField("000001", "D10"), "<null>");
    const auto read = BillStore::find("000001");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->dueDate, "31/03/2026");
    EXPECT_EQ(read->amount, "12,50");
}

TEST_F(BillStoreTest, ControlNumbersFollowTheHighestByValue) {
    struct Case {
        QStringList stored;
        QString next;
    };
    const QList<Case> cases = {
        {{}, "000001"},
        {{"000001", "000002", "000010"}, "000011"},
        {{"999999"}, "1000000"},
        {{"999999", "1000000"}, "1000001"},
    };
    for (const Case& c : cases) {
        // Rows left by the previous case would raise the highest number.
        Database::open("Contas.Mdb").execute("DELETE FROM CADA");
        for (const QString& code : c.stored) storeBill({.code = code, .due = "2026-03-15"});
        // Ranked as text, "999999" would stand above "1000000" and 1000000 would be given out
        // twice; by value the next is 1000001.
        EXPECT_EQ(BillStore::add(bill("x")), c.next) << c.stored.join(",").toStdString();
    }
}

TEST_F(BillStoreTest, TheCodeOfADeletedHighestBillComesBack) {
    BillStore::add(bill("a"));
    BillStore::add(bill("b"));
    const RecordRead read = BillStore::open("000002")->read;
    BillStore::remove("000002", read);
    // The read is refused the second time because its row is gone. That leaves 000001 as the
    // highest, so the next add gives 000002 again.
    EXPECT_THROW(BillStore::remove("000002", read), ChangedElsewhere);
    EXPECT_EQ(BillStore::add(bill("c")), "000002");
}

TEST_F(BillStoreTest, AChangeKeepsTheStatusAndThePayment) {
    storeBill({.code = "000001", .due = "2026-03-15", .amount = "10,00", .status = "F"});
    // The record passed to change carries no payment, so writing its payment fields too would
    // blank these columns.
    Database::open("Contas.Mdb").execute("UPDATE CADA SET VP = '10,00', PG = '2026-03-14'");
    BillRecord changed = bill("Nova");
    changed.code = "000001";
    BillStore::change(changed, BillStore::open("000001")->read);
    EXPECT_EQ(billField("000001", "D6"), "Nova");
    EXPECT_EQ(billField("000001", "BX"), "F");
    EXPECT_EQ(billField("000001", "VP"), "10,00");
    EXPECT_EQ(billField("000001", "PG"), "2026-03-14");
    // A bill no window found is never written, nor created.
    changed.code = "000009";
    EXPECT_FALSE(BillStore::open("000009"));
    EXPECT_THROW(BillStore::change(changed, RecordRead()), ChangedElsewhere);
    EXPECT_EQ(billField("000009", "D6"), "<no bill>");
}

}  // namespace
}  // namespace zelvora
