/*
 * Checks how a monthly customer is kept across three databases: the record in CADA.mdb, the plates
 * in PLACA.MDB and the installments in mensa2.MDB, here called the ledger. Tests save through
 * MonthlyRegister, often change rows with plain SQL as another station would, then save or remove
 * again and compare what is stored. Load returns the rows together with a read value; passing that
 * to a later save or remove makes it refuse when the customer's rows have changed since, and
 * leaving it out skips that comparison. Customer names are matched without regard to letter case.
 */
#include "data/Database.h"
#include "data/RecordRead.h"
#include "gate/PlateLookup.h"
#include "monthly/FeeReceipts.h"
#include "monthly/MonthlyRegister.h"
#include "monthly/PaidAtTheDesk.h"
#include "shell/common/Guard.h"
#include "support/TwoStations.h"
#include "support/ZelvoraTest.h"

namespace zelvora {
namespace {

using namespace test;

// Gives a record with many fields filled and a note of two lines, so comparing it with what find
// returns shows a value lost on the way.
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

// Without a number the installment counts as new and the save gives it one; with a number it
// stands for a row already in the ledger, if there is one.
FeeInstallmentRecord due(const QString& due, const QString& number = {}) {
    return {number, due, "150,00", FeeInstallmentRecord::kOpen};
}

// Equality covers all six columns, so comparing two ledgers also catches a changed owner, number
// or status.
struct LedgerRow {
    QString cd, nome, data, refe, valor, status;
    bool operator==(const LedgerRow&) const = default;
};

QList<LedgerRow> ledger() {
    QList<LedgerRow> rows;
    Database db = Database::open("mensa2.MDB");
    // Rowid order puts rows stored later at the end, which the tests rely on when they take rows
    // by position.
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

// Every row of the customers' three files, to see that a refused write left them as they were.
QStringList everyRow() {
    return rowsOf({{"CADA.mdb", "CADA"}, {"PLACA.MDB", "PLACA"}, {"mensa2.MDB", "cada"}});
}

class MonthlyRegisterTest : public ZelvoraTest {};

// Station B read Ana, another station wrote one of her three files since: B's save (a second
// telephone typed) and B's deletion are refused, name her and write nothing.
TEST_F(MonthlyRegisterTest, ASaveOrDeletionOfACustomerChangedAtAnotherStationWritesNothing) {
    const QString changed =
        "O cliente mensalista Ana foi alterado em outra estação; nada foi gravado.";
    const QString deleted =
        "O cliente mensalista Ana foi excluído em outra estação; nada foi gravado.";
    // The otherStation step runs between Ana's load and her save. An empty said means the save
    // must go through.
    struct Case {
        const char* what;
        std::function<void()> otherStation;
        QString said;
    };
    const QList<Case> cases = {
        {"nothing", [] {}, ""},
        {"another customer changed",
         [] {
             MonthlyRegister::save(customer("Bruno"), {{"BRU1111", "UNO"}}, {due("01/05/2026")});
         },
         ""},
        {"her telephone",
         [] { exec("CADA.mdb", "UPDATE CADA SET a8 = '4444-0000' WHERE A1 = 'Ana'"); }, changed},
        {"a plate added",
         [] {
             exec("PLACA.MDB", "INSERT INTO PLACA (A1, A2, A3) VALUES ('Ana', 'NEW0001', 'KA')");
         },
         changed},
        {"a new schedule, its last installment paid",
         [] {
             // This save passes no read value, so it is not compared with an earlier load and
             // replaces her two open installments with three new ones.
             const auto made =
                 MonthlyRegister::save(customer("Ana"), {{"ABC1234", "GOL"}},
                                       {due("05/06/2026"), due("05/07/2026"), due("05/08/2026")});
             payAtTheDesk("Ana", made.installments.last(), "ABC1234");
         },
         changed},
        {"an installment paid",
         [] { exec("mensa2.MDB", "UPDATE cada SET status = 'Pago' WHERE data = '2026-02-05'"); },
         changed},
        {"deleted", [] { MonthlyRegister::remove("Ana"); }, deleted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec("CADA.mdb", "DELETE FROM CADA");
        exec("PLACA.MDB", "DELETE FROM PLACA");
        exec("mensa2.MDB", "DELETE FROM cada");
        MonthlyRegister::save(customer("Ana"), {{"ABC1234", "GOL"}},
                              {due("05/01/2026"), due("05/02/2026")});
        const MonthlyRegister::Loaded onScreen = MonthlyRegister::load("Ana");
        c.otherStation();
        // Taken after the other station's write, so the comparison shows that the refused save
        // neither added to that write nor undid it.
        const QStringList before = everyRow();

        MonthlyCustomerRecord typed = *onScreen.record;
        typed.phone2 = "9999-8888";
        // Plates and installments go back exactly as loaded; the telephone is the one thing typed.
        // A refusal therefore comes from the other station's change and not from the grid.
        EXPECT_EQ(refusalOf([&] {
                      MonthlyRegister::save(typed, onScreen.plates, onScreen.installments, "Ana",
                                            onScreen.read);
                  }),
                  c.said);
        if (c.said.isEmpty()) {
            EXPECT_EQ(MonthlyRegister::find("Ana")->phone2, "9999-8888");
            continue;
        }
        EXPECT_EQ(everyRow(), before);
        // The removal gets the same old read value as the save and must give the same sentence,
        // also when Ana is already deleted.
        EXPECT_EQ(refusalOf([&] { MonthlyRegister::remove("Ana", onScreen.read); }), c.said);
        EXPECT_EQ(everyRow(), before);
    }
}

// A name typed for a new customer that another station stores meanwhile is not stored twice; a
// window's own saves, each taking the rows it stored, follow one another.
TEST_F(MonthlyRegisterTest, ANewCustomerAddedAtAnotherStationIsNotOverwritten) {
    // Loading an unknown name gives no record but still a read value, which stands for a customer
    // with no rows.
    const MonthlyRegister::Loaded typed = MonthlyRegister::load("Eva");
    EXPECT_FALSE(typed.record);
    MonthlyRegister::save(customer("EVA"), {{"EVA1111", "UNO"}}, {});
    const QStringList before = everyRow();
    // EVA is the same customer as Eva, so the stored row conflicts with the empty read. The
    // sentence uses the name as typed now, not as stored.
    EXPECT_EQ(refusalOf([&] { MonthlyRegister::save(customer("Eva"), {}, {}, "Eva", typed.read); }),
              "O cliente mensalista Eva foi alterado em outra estação; nada foi gravado.");
    EXPECT_EQ(everyRow(), before);

    const MonthlyRegister::Loaded loaded = MonthlyRegister::load("eva");
    auto saved = MonthlyRegister::save(customer("EVA"), loaded.plates, {due("05/01/2026")}, "EVA",
                                       loaded.read);
    MonthlyCustomerRecord again = customer("EVA");
    again.phone2 = "1111-2222";
    // Uses the read value returned by the first save. The one from load predates the installment
    // that save added and would no longer match.
    saved = MonthlyRegister::save(again, loaded.plates, saved.installments, "EVA", saved.read);
    EXPECT_EQ(MonthlyRegister::find("Eva")->phone2, "1111-2222");
    EXPECT_EQ(saved.installments, MonthlyRegister::installments("Eva"));
}

// A paid installment is a payment the cash book holds: no save deletes it, reopens it or
// changes it, whatever the grid shows of it.
TEST_F(MonthlyRegisterTest, ASaveNeverDeletesOrChangesAPaidInstallment) {
    struct Case {
        const char* what;
        std::function<QList<FeeInstallmentRecord>(QList<FeeInstallmentRecord>)> grid;
    };
    const QList<Case> cases = {
        {"left out of the grid",
         [](QList<FeeInstallmentRecord> rows) {
             rows.removeAt(1);
             return rows;
         }},
        {"a new schedule built over it",
         [](const QList<FeeInstallmentRecord>&) {
             return QList<FeeInstallmentRecord>{due("05/09/2026"), due("05/10/2026")};
         }},
        {"shown open with another amount and date",
         [](QList<FeeInstallmentRecord> rows) {
             // The number still points to the paid row, but date, amount and status say otherwise;
             // the stored values win.
             rows[1] = {rows[1].number, "06/06/2026", "1,00", FeeInstallmentRecord::kOpen};
             return rows;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec("mensa2.MDB", "DELETE FROM cada");
        MonthlyRegister::save(customer("Ana"), {},
                              {due("05/01/2026"), due("05/02/2026"), due("05/03/2026")});
        const QString paidNumber = MonthlyRegister::installments("Ana")[1].number;
        exec("mensa2.MDB", "UPDATE cada SET status = 'Pago' WHERE cd = ?", {paidNumber});
        // Joining rowid with the columns helps to reveal a row that was deleted and inserted again
        // with the same contents.
        const QString paidRow =
            "SELECT rowid || cd || nome || data || refe || valor || status "
            "FROM cada WHERE cd = ?";
        const QString before = scalar("mensa2.MDB", paidRow, {paidNumber}).toString();

        const MonthlyRegister::Loaded loaded = MonthlyRegister::load("Ana");
        // The read value is fresh here, loaded after the payment, so the save is accepted;
        // protecting the paid row is up to the save itself.
        const auto saved = MonthlyRegister::save(customer("Ana"), {}, c.grid(loaded.installments),
                                                 "Ana", loaded.read);
        EXPECT_EQ(scalar("mensa2.MDB", paidRow, {paidNumber}).toString(), before);
        // The returned list is what is now stored, not what was passed in: it holds the paid row
        // even where the grid left it out.
        EXPECT_EQ(saved.installments, MonthlyRegister::installments("Ana"));
        EXPECT_EQ(std::count_if(saved.installments.cbegin(), saved.installments.cend(),
                                [](const FeeInstallmentRecord& i) {
                                    return i.status == FeeInstallmentRecord::kPaid;
                                }),
                  1);
    }
}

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
    // On 10 April both count as open, the one due on the 5th and the one not due until 5 May.
    EXPECT_EQ(PlateLookup::openInstallments("Ana Souza", QDate(2026, 4, 10)).size(), 2);
}

// No second customer appears: the record takes the new spelling, and the plate list is replaced as
// a whole, so ABC1234 no longer leads to her.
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
    // Only a new customer gets 0 for an empty fee. The apostrophe in the name also checks that it
    // survives the SQL of save, find and remove.
    r.fee = "";
    EXPECT_EQ(MonthlyRegister::save(r, {}, {}).result, MonthlyRegister::SaveResult::Added);
    EXPECT_EQ(MonthlyRegister::find("o'brien")->fee, "0");
    MonthlyRegister::remove("O'BRIEN");
    EXPECT_TRUE(MonthlyRegister::names().isEmpty());
}

TEST_F(MonthlyRegisterTest, KeptInstallmentsKeepTheirNumbersAndRemovedOnesGo) {
    // Numbers run over all customers: Bruno takes 000001 and 000002, Ana 000003 to 000007. Bruno's
    // second save drops his two rows and takes 000008, so Ana's new installment gets 000009, one
    // above the highest, and the gaps are not filled.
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
    // Takes out 000003 and 000007, both open; an open row missing from a grid that is not empty is
    // deleted from the ledger.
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
    // No read value is passed, so the save is not refused although the grid is out of date; the
    // paid status in the ledger outranks the open one on screen.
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
    // The second case has no installments, so the mismatch between name and readFor alone must
    // refuse it. In the third those two agree and only the ledger shows that the numbers are
    // Bruno's. The fourth differs in letter case alone and is allowed.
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
    // The one allowed case has renamed the customer to the capitals of its record.
    EXPECT_EQ(MonthlyRegister::find("bruno")->name, "BRUNO");
}

TEST_F(MonthlyRegisterTest, AnEmptyScheduleLeavesTheLedger) {
    MonthlyRegister::save(customer("Ana"), {}, {due("05/01/2026"), due("05/02/2026")});
    const auto before = ledger();
    // An empty list does not mean that all installments were removed: the open ones stay as well,
    // unlike with a shorter list that still holds some.
    MonthlyRegister::save(customer("Ana"), {}, {});
    EXPECT_EQ(ledger(), before);
}

TEST_F(MonthlyRegisterTest, NumbersWidenPastSixDigits) {
    // The row belongs to another name, since the next number is taken from the highest of all
    // customers. 999999 is followed by 1000000; compared as text, 1000000 would sort below 999999
    // and the second new row would not get 1000001.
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
    // Only inserts into the ledger fail, so the customer and plate changes of the same save have
    // nothing wrong with them and must still not remain.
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
    // Both customers have the same plate and due date, so a deletion that went by plate or date
    // would take Bruno's rows too.
    MonthlyRegister::save(customer("Bruno"), {{"ABC1234", "GOL"}}, {due("05/01/2026")});
    Database::open("mensa2.MDB").execute("UPDATE cada SET status = 'Pago' WHERE nome = 'Ana'");
    // A removal takes paid installments along, which a save does not. Passing no read value skips
    // the comparison with what was loaded.
    MonthlyRegister::remove("ANA");
    EXPECT_EQ(MonthlyRegister::names(), QStringList{"Bruno"});
    EXPECT_TRUE(MonthlyRegister::plates("Ana").isEmpty());
    EXPECT_TRUE(MonthlyRegister::installments("Ana").isEmpty());
    EXPECT_EQ(MonthlyRegister::plates("Bruno").size(), 1);
    EXPECT_EQ(MonthlyRegister::installments("Bruno").size(), 1);
}

TEST_F(MonthlyRegisterTest, EmptyingTheEntryCounts) {
    // Entry counts live in mensa.MDB, apart from the ledger in mensa2.MDB, though both tables are
    // called cada.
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
