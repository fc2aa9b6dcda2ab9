/*
 * Plays two stations working on the same bill and checks that the later write is refused when the
 * bill changed or vanished in between. Each case opens the bill for B, lets A open and write it,
 * then runs B's write with its older read. The refusal text, the bill's row and the cash book are
 * compared afterwards, since a settlement touches both the bills file and the cash file.
 */
#include "payables/BillFixture.h"
#include "payables/BillStore.h"
#include "support/TwoStations.h"

namespace zelvora {
namespace {

using namespace test;

// Two stations on one bills file: B opened a bill, A wrote it since, B's write comes second.
class BillTwoStations : public ZelvoraTest {
  protected:
    // Must stay the same day as the QDate that settle passes to the store.
    static constexpr const char* kToday = "15/03/2026";

    // Three open bills to pay: 000001 and 000002 of 100,00, 000004 of 400,00.
    static void storeBills() {
        exec("Contas.Mdb", "DELETE FROM CADA");
        // Cash entries of an earlier case would otherwise show up in cashAmounts.
        exec("Caixa.Mdb", "DELETE FROM Cada");
        for (const auto& [code, amount] :
             {std::pair{"000001", "100,00"}, {"000002", "100,00"}, {"000004", "400,00"}})
            storeBill({.code = code,
                       .due = "2026-03-10",
                       .document = "NF-" + QString(code),
                       .amount = amount});
    }

    static BillStore::Opened opened(const QString& code) {
        auto bill = BillStore::open(code);
        EXPECT_TRUE(bill) << code.toStdString();
        // ASSERT_TRUE cannot be used in a function that returns a value, so a missing bill is
        // reported above and an empty Opened goes back instead of dereferencing an empty optional.
        return bill.value_or(BillStore::Opened{});
    }
    static void changeAmount(const BillStore::Opened& shown, const QString& amount) {
        // A copy, so the amount is the only field that differs from what the station opened; the
        // read is passed on as it was taken.
        BillRecord bill = shown.bill;
        bill.amount = amount;
        BillStore::change(bill, shown.read);
    }
    static void settle(const BillStore::Opened& shown) {
        BillRecord bill = shown.bill;
        // Pays the amount as this station saw it, which is out of date once the other station has
        // corrected it.
        bill.paid = bill.amount;
        bill.paymentDate = kToday;
        BillStore::settle(bill, shown.read, QDate(2026, 3, 15));
    }
    static void remove(const BillStore::Opened& shown) {
        BillStore::remove(shown.bill.code, shown.read);
    }
    static QString cashAmounts() {
        QStringList amounts;
        // The fixed order makes the joined text comparable; a second settlement that slipped
        // through would show as an extra amount.
        for (const Row& row : select("Caixa.Mdb", "SELECT A5 FROM Cada ORDER BY codigo"))
            amounts << row.value("A5");
        return amounts.join(" ");
    }
};

TEST_F(BillTwoStations, AWriteOverABillChangedOrDeletedElsewhereIsRefusedAndWritesNothing) {
    using Write = std::function<void(const BillStore::Opened&)>;
    const Write nothing = [](const BillStore::Opened&) {};
    const Write corrects = [](const BillStore::Opened& b) { changeAmount(b, "200,00"); };
    const Write changes = [](const BillStore::Opened& b) { changeAmount(b, "150,00"); };
    const Write settles = [](const BillStore::Opened& b) { settle(b); };
    const Write deletes = [](const BillStore::Opened& b) { remove(b); };
    const QString changed = "foi alterada em outra estação; nada foi gravado.";
    const QString deleted = "foi excluída em outra estação; nada foi gravado.";
    struct Case {
        const char* name;
        QString code;
        Write byA;
        Write byB;
        QString said;    // "" for none, else after "A conta <code> "
        QString amount;  // the bill's amount afterwards, "<no bill>" when it is gone
        QString status;
        QString cash;  // the cash book's amounts afterwards
    };
    // The first row is the control: with no write by A, B's settlement must go through, giving
    // status F and one cash entry of 100,00. In the others B is refused, so the expected values
    // are those A left.
    const Case cases[] = {
        {"nobody else wrote: B settles", "000002", nothing, settles, "", "100,00", "F", "100,00"},
        {"A corrects the amount, B settles", "000002", corrects, settles, changed, "200,00", "A",
         ""},
        {"A settles, B changes the amount", "000001", settles, changes, changed, "100,00", "F",
         "100,00"},
        {"A settles, B deletes", "000004", settles, deletes, changed, "400,00", "F", "400,00"},
        {"A corrects the amount, B deletes", "000002", corrects, deletes, changed, "200,00", "A",
         ""},
        {"A deletes, B settles", "000002", deletes, settles, deleted, "<no bill>", "<no bill>", ""},
        {"A deletes, B changes", "000002", deletes, changes, deleted, "<no bill>", "<no bill>", ""},
        {"A deletes, B deletes", "000002", deletes, deletes, deleted, "<no bill>", "<no bill>", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeBills();
        // B has to open before A writes; opened later, its read would already include A's change
        // and nothing would be refused. A opens its own copy, so its write is up to date.
        const BillStore::Opened atB = opened(c.code);
        c.byA(opened(c.code));
        // Gives the refusal's text, or an empty string when the write goes through.
        const QString said = refusalOf([&] { c.byB(atB); });
        EXPECT_EQ(said, c.said.isEmpty() ? QString() : "A conta " + c.code + " " + c.said);
        EXPECT_EQ(billField(c.code, "D5"), c.amount);
        EXPECT_EQ(billField(c.code, "BX"), c.status);
        EXPECT_EQ(cashAmounts(), c.cash);
    }
}

}  // namespace
}  // namespace zelvora
