#include "data/Database.h"
#include "gate/PlateLookup.h"
#include "monthly/MonthlyRegister.h"
#include "shell/common/Guard.h"
#include "support/ZelvoraTest.h"

namespace zelvora {
namespace {

using namespace test;

MonthlyCustomerRecord customer(const QString& name) {
    MonthlyCustomerRecord r;
    r.name = name;
    r.company = "Padaria";
    r.phone1 = "3333-0000";
    r.dueDay = "05";
    r.plate = "ABC1234";
    r.model = "GOL";
    r.fee = "150";
    r.status = "ATIVO";
    r.note = "linha 1\nlinha 2";
    return r;
}

FeeInstallmentRecord due(const QString& due, const QString& number = {}) {
    return {number, due, "150,00", FeeInstallmentRecord::kOpen};
}

struct LedgerRow {
    QString cd, nome, data, refe, valor, status;
    bool operator==(const LedgerRow&) const = default;
};

QList<LedgerRow> ledger() {
    QList<LedgerRow> rows;
    Database db = Database::open("mensa2.MDB");
    for (const Row& r :
         db.select("SELECT cd, nome, data, refe, valor, status FROM cada ORDER BY rowid"))
        rows << LedgerRow{r["cd"], r["nome"], r["data"], r["refe"], r["valor"], r["status"]};
    return rows;
}

QStringList numbersOf(const QList<FeeInstallmentRecord>& rows) {
    QStringList numbers;
    for (const auto& r : rows) numbers << r.number;
    return numbers;
}

class MonthlyRegisterTest : public ZelvoraTest {};

TEST_F(MonthlyRegisterTest, SaveAndLoadAcrossTheThreeFiles) {
    const auto outcome =
        MonthlyRegister::save(customer("Ana Souza"), {{"ABC1234", "GOL"}, {"XYZ9876", "UNO"}},
                              {due("05/04/2026"), due("05/05/2026")});
    EXPECT_EQ(outcome.result, MonthlyRegister::SaveResult::Added);
    EXPECT_EQ(numbersOf(outcome.installments), (QStringList{"000001", "000002"}));

    EXPECT_EQ(MonthlyRegister::find("ANA SOUZA"), customer("Ana Souza"));
    EXPECT_EQ(MonthlyRegister::plates("ana souza"),
              (QList<CustomerPlateRecord>{{"ABC1234", "GOL"}, {"XYZ9876", "UNO"}}));
    EXPECT_EQ(MonthlyRegister::installments("Ana Souza"), outcome.installments);
    // The ledger keeps the due date as an ISO date and the reference in the shown form.
    EXPECT_EQ(ledger().first(), (LedgerRow{"000001", "Ana Souza", "2026-04-05",
                                           "Mensalidade mês: 05/04/2026", "150,00", "Em aberto"}));
    EXPECT_EQ(Database::open("CADA.mdb").scalar("SELECT a7 FROM CADA").toString(), "");
    // The gate finds the customer through the plate rows and reads the open installments.
    EXPECT_EQ(PlateLookup::monthlyPlate("XYZ9876")->customerName, "Ana Souza");
    EXPECT_EQ(PlateLookup::openInstallments("Ana Souza", QDate(2026, 4, 10)).size(), 2);
}

TEST_F(MonthlyRegisterTest, SavingUnderAnotherLetterCaseUpdatesTheOneCustomer) {
    MonthlyRegister::save(customer("Ana Souza"), {{"ABC1234", "GOL"}}, {});
    MonthlyCustomerRecord changed = customer("ANA SOUZA");
    changed.city = "Curitiba";
    changed.fee = "";
    EXPECT_EQ(MonthlyRegister::save(changed, {{"QWE1111", "KA"}}, {}).result,
              MonthlyRegister::SaveResult::Changed);
    EXPECT_EQ(MonthlyRegister::names(), QStringList{"ANA SOUZA"});
    EXPECT_EQ(MonthlyRegister::find("ana souza")->city, "Curitiba");
    // An existing customer saved with an empty fee keeps it empty.
    EXPECT_EQ(MonthlyRegister::find("ana souza")->fee, "");
    EXPECT_EQ(MonthlyRegister::plates("Ana Souza"),
              (QList<CustomerPlateRecord>{{"QWE1111", "KA"}}));
    EXPECT_FALSE(PlateLookup::monthlyPlate("ABC1234"));
}

TEST_F(MonthlyRegisterTest, NewCustomerWithoutFeeIsStoredWithZero) {
    MonthlyCustomerRecord r = customer("O'Brien");
    r.fee = "";
    EXPECT_EQ(MonthlyRegister::save(r, {}, {}).result, MonthlyRegister::SaveResult::Added);
    EXPECT_EQ(MonthlyRegister::find("o'brien")->fee, "0");
    MonthlyRegister::remove("O'BRIEN");
    EXPECT_TRUE(MonthlyRegister::names().isEmpty());
}

TEST_F(MonthlyRegisterTest, KeptInstallmentsKeepTheirNumbersAndRemovedOnesGo) {
    MonthlyRegister::save(customer("Bruno"), {}, {due("01/01/2026"), due("01/02/2026")});
    const auto saved =
        MonthlyRegister::save(customer("Ana"), {},
                              {due("05/01/2026"), due("05/02/2026"), due("05/03/2026"),
                               due("05/04/2026"), due("05/05/2026")});
    EXPECT_EQ(numbersOf(saved.installments),
              (QStringList{"000003", "000004", "000005", "000006", "000007"}));
    // The receipt pays the second installment.
    Database::open("mensa2.MDB").execute("UPDATE cada SET status = 'Pago' WHERE cd = '000004'");
    MonthlyRegister::save(customer("Bruno"), {}, {due("01/03/2026")});  // Bruno's rows renumbered

    // Loaded, the first and the last removed, saved with one new installment.
    QList<FeeInstallmentRecord> grid = MonthlyRegister::installments("ana");
    ASSERT_EQ(grid.size(), 5);
    EXPECT_EQ(grid[1].status, "Pago");
    grid.removeFirst();
    grid.removeLast();
    grid << due("05/06/2026");
    const auto resaved = MonthlyRegister::save(customer("Ana"), {}, grid);
    EXPECT_EQ(numbersOf(resaved.installments),
              (QStringList{"000004", "000005", "000006", "000009"}));

    QList<LedgerRow> anas;
    for (const LedgerRow& r : ledger())
        if (r.nome == "Ana") anas << r;
    ASSERT_EQ(anas.size(), 4);
    EXPECT_EQ(anas[0].cd, "000004");
    EXPECT_EQ(anas[0].status, "Pago");
    EXPECT_EQ(anas[3].data, "2026-06-05");
    EXPECT_EQ(MonthlyRegister::installments("Ana"), resaved.installments);
}

TEST_F(MonthlyRegisterTest, ASaveDoesNotUndoAPaymentMadeMeanwhile) {
    const auto saved = MonthlyRegister::save(customer("Ana"), {}, {due("05/01/2026")});
    const QList<FeeInstallmentRecord> onScreen = saved.installments;  // still "Em aberto"
    Database::open("mensa2.MDB").execute("UPDATE cada SET status = 'Pago'");
    const auto resaved = MonthlyRegister::save(customer("Ana"), {}, onScreen);
    EXPECT_EQ(resaved.installments[0].status, "Pago");
    EXPECT_EQ(ledger()[0].status, "Pago");
}

TEST_F(MonthlyRegisterTest, UnknownNumbersAreNotTaken) {
    MonthlyRegister::save(customer("Bruno"), {}, {due("01/01/2026")});
    // A grid carrying a number that no row holds any more gets a new number.
    const auto ana = MonthlyRegister::save(customer("Ana"), {}, {due("05/02/2026", "777777")});
    EXPECT_EQ(numbersOf(ana.installments), QStringList{"000002"});
}

// Plates and installments read for one customer are never stored under another name: the save
// is refused in one sentence and nothing of it is written.
TEST_F(MonthlyRegisterTest, RowsReadForAnotherCustomerAreRefused) {
    const auto bruno =
        MonthlyRegister::save(customer("Bruno"), {{"BRU1111", "GOL"}}, {due("01/01/2026")});
    Database::open("mensa2.MDB").execute("UPDATE cada SET status = 'Pago'");
    const QList<FeeInstallmentRecord> brunos = MonthlyRegister::installments("Bruno");
    struct Case {
        const char* what;
        QString name;     // the record saved
        QString readFor;  // the customer the rows were read for
        QList<CustomerPlateRecord> plates;
        QList<FeeInstallmentRecord> installments;
        bool refused;
    };
    const QList<Case> cases = {
        {"rows read for Bruno saved as Ana", "Ana", "Bruno", {{"BRU1111", "GOL"}}, brunos, true},
        {"plates read for Bruno saved as Ana", "Ana", "Bruno", {{"BRU1111", "GOL"}}, {}, true},
        {"Bruno's installment numbers under Ana", "Ana", "Ana", {}, brunos, true},
        {"Bruno's installments in other capitals",
         "BRUNO",
         "bruno",
         {{"BRU1111", "GOL"}},
         brunos,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = ledger();
        try {
            MonthlyRegister::save(customer(c.name), c.plates, c.installments, c.readFor);
            EXPECT_FALSE(c.refused);
        } catch (const Refused& refused) {
            EXPECT_TRUE(c.refused);
            EXPECT_EQ(refused.message(), MonthlyRegister::kRowsOfAnotherCustomer);
        }
        if (c.refused) EXPECT_EQ(ledger(), before);
        EXPECT_EQ(ledger().size(), 1);
        EXPECT_EQ(ledger()[0].status, "Pago");
        EXPECT_FALSE(MonthlyRegister::find("Ana"));
        EXPECT_TRUE(MonthlyRegister::plates("Ana").isEmpty());
        EXPECT_EQ(MonthlyRegister::plates("Bruno"),
                  (QList<CustomerPlateRecord>{{"BRU1111", "GOL"}}));
        EXPECT_EQ(numbersOf(MonthlyRegister::installments("Bruno")), numbersOf(bruno.installments));
    }
    EXPECT_EQ(MonthlyRegister::find("bruno")->name, "BRUNO");
}

TEST_F(MonthlyRegisterTest, AnEmptyScheduleLeavesTheLedger) {
    MonthlyRegister::save(customer("Ana"), {}, {due("05/01/2026"), due("05/02/2026")});
    const auto before = ledger();
    MonthlyRegister::save(customer("Ana"), {}, {});
    EXPECT_EQ(ledger(), before);
}

TEST_F(MonthlyRegisterTest, NumbersWidenPastSixDigits) {
    Database::open("mensa2.MDB")
        .execute(
            "INSERT INTO cada (cd, nome, data, refe, valor, status) "
            "VALUES ('999999', 'Outro', '2026-01-01', '', '1,00', 'Pago')");
    const auto saved =
        MonthlyRegister::save(customer("Ana"), {}, {due("05/01/2026"), due("05/02/2026")});
    EXPECT_EQ(numbersOf(saved.installments), (QStringList{"1000000", "1000001"}));
}

TEST_F(MonthlyRegisterTest, AFailureInTheLedgerLeavesTheThreeFilesAsTheyWere) {
    MonthlyRegister::save(customer("Ana"), {{"ABC1234", "GOL"}}, {due("05/01/2026")});
    const auto record = MonthlyRegister::find("Ana");
    const auto plates = MonthlyRegister::plates("Ana");
    const auto rows = ledger();
    Database::open("mensa2.MDB")
        .executeScript(
            "CREATE TRIGGER refuse BEFORE INSERT ON cada "
            "BEGIN SELECT RAISE(ABORT, 'disco cheio'); END;");

    MonthlyCustomerRecord changed = customer("Ana");
    changed.city = "Outra";
    EXPECT_THROW(MonthlyRegister::save(changed, {{"NEW0001", "KA"}}, {due("05/02/2026")}), DbError);
    EXPECT_EQ(MonthlyRegister::find("Ana"), record);
    EXPECT_EQ(MonthlyRegister::plates("Ana"), plates);
    EXPECT_EQ(ledger(), rows);

    // A new customer is not half added either.
    EXPECT_THROW(MonthlyRegister::save(customer("Bia"), {{"BIA0001", "KA"}}, {due("05/02/2026")}),
                 DbError);
    EXPECT_FALSE(MonthlyRegister::find("Bia"));
    EXPECT_TRUE(MonthlyRegister::plates("Bia").isEmpty());
}

TEST_F(MonthlyRegisterTest, DeletionRemovesTheCustomerWithPlatesAndInstallmentsOnly) {
    MonthlyRegister::save(customer("Ana"), {{"ABC1234", "GOL"}}, {due("05/01/2026")});
    MonthlyRegister::save(customer("Bruno"), {{"ABC1234", "GOL"}}, {due("05/01/2026")});
    Database::open("mensa2.MDB").execute("UPDATE cada SET status = 'Pago' WHERE nome = 'Ana'");
    MonthlyRegister::remove("ANA");
    EXPECT_EQ(MonthlyRegister::names(), QStringList{"Bruno"});
    EXPECT_TRUE(MonthlyRegister::plates("Ana").isEmpty());
    EXPECT_TRUE(MonthlyRegister::installments("Ana").isEmpty());
    EXPECT_EQ(MonthlyRegister::plates("Bruno").size(), 1);
    EXPECT_EQ(MonthlyRegister::installments("Bruno").size(), 1);
}

TEST_F(MonthlyRegisterTest, EmptyingTheEntryCounts) {
    Database::open("mensa.MDB")
        .execute(
            "INSERT INTO cada (data, entrada, placa, qt) VALUES ('2026-03-01', '08:00', 'ABC1234', "
            "1)");
    EXPECT_EQ(PlateLookup::entriesThisMonth("ABC1234", QDate(2026, 3, 15)), 1);
    MonthlyRegister::clearEntryCounts();
    EXPECT_EQ(count("mensa.MDB", "cada"), 0);
}

}  // namespace
}  // namespace zelvora
