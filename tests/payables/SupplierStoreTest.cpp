/*
 * Exercises SupplierStore, which keeps suppliers in FORNEX.MDB and their contacts in forne2.MDB
 * and has to treat the two as one record. The tests cover saving, finding, numbering, stepping and
 * deleting, then what happens when the contacts file is busy or another station wrote first. For
 * the latter, a save or deletion is given the read taken when the supplier was loaded, and it must
 * be refused without touching either file if the supplier or its contacts changed since.
 */
#include "data/Database.h"
#include "data/RecordRead.h"
#include "payables/SupplierStore.h"
#include "support/TwoStations.h"
#include "support/ZelvoraTest.h"

namespace zelvora {
namespace {

using namespace test;

// An empty code makes save assign the next number and return it; a given code is used as it
// stands.
SupplierRecord supplier(const QString& code, const QString& name) {
    SupplierRecord r;
    r.code = code;
    r.name = name;
    r.phone1 = "(11)3333-4444";
    r.document = "11222333000181";
    r.registrationDate = "01/02/2026";
    // The line break is there to check that notes of several lines come back whole.
    r.notes = "linha 1\nlinha 2";
    return r;
}

class SupplierStoreTest : public ZelvoraTest {};

TEST_F(SupplierStoreTest, SaveAndLoadByCodeAndByNameInOtherLetterCase) {
    const std::vector<SupplierContact> contacts = {{"Ana", "ana@x.com.br", "05/03"},
                                                   {"Rui", "", ""}};
    const QString code = SupplierStore::save(supplier("", "Água Pura Ltda"), contacts);
    EXPECT_EQ(code, "000001");

    const auto byCode = SupplierStore::findByCode("000001");
    ASSERT_TRUE(byCode);
    EXPECT_EQ(byCode->record.name, "Água Pura Ltda");
    EXPECT_EQ(byCode->record.notes, "linha 1\nlinha 2");
    EXPECT_EQ(byCode->record.document, "11222333000181");
    // Comparing whole vectors also checks the order of the contacts and that Rui's empty fields
    // come back empty.
    EXPECT_EQ(byCode->contacts, contacts);

    const auto byName = SupplierStore::findByName("ÁGUA PURA LTDA");
    ASSERT_TRUE(byName);
    EXPECT_EQ(byName->record.code, "000001");
    EXPECT_EQ(byName->contacts, contacts);
    // Only the full name matches; the beginning of one finds nothing.
    EXPECT_FALSE(SupplierStore::findByName("Água"));
}

TEST_F(SupplierStoreTest, SavingAgainReplacesTheSupplierAndItsContacts) {
    SupplierStore::save(supplier("", "A"), {{"Ana", "", ""}, {"Bia", "", ""}});
    SupplierRecord changed = supplier("000001", "A changed");
    // Saved without a read, so there is no check for other stations' writes: the row under 000001
    // is simply replaced, and Caio takes the place of both Ana and Bia.
    SupplierStore::save(changed, {{"Caio", "", ""}});
    EXPECT_EQ(count("FORNEX.MDB", "CLI"), 1);
    EXPECT_EQ(SupplierStore::findByCode("000001")->record.name, "A changed");
    EXPECT_EQ(SupplierStore::contactsOf("000001"),
              (std::vector<SupplierContact>{{"Caio", "", ""}}));
    // An empty list means no contacts, not "leave them as they are", so the old ones must go.
    SupplierStore::save(changed, {});
    EXPECT_EQ(count("forne2.MDB", "CLI"), 0);
}

TEST_F(SupplierStoreTest, NewCodesFollowTheHighestByValueAndWiden) {
    struct Case {
        QStringList stored;
        QString next;
    };
    // Codes are compared as numbers: after "999999" and "1000000" comes 1000001, although "999999"
    // is the higher text. Past six digits the code grows instead of starting over.
    const QList<Case> cases = {
        {{}, "000001"},
        {{"000001", "000002", "000010"}, "000011"},
        {{"000009", "000100"}, "000101"},
        {{"999999"}, "1000000"},
        {{"999999", "1000000"}, "1000001"},
    };
    for (const Case& c : cases) {
        Database::open("FORNEX.MDB").execute("DELETE FROM CLI");
        // A code not on file yet is added under that code, which lets the case set up its own
        // gaps.
        for (const QString& code : c.stored) SupplierStore::save(supplier(code, "X"), {});
        EXPECT_EQ(SupplierStore::save(supplier("", "Novo"), {}), c.next)
            << c.stored.join(",").toStdString();
    }
}

TEST_F(SupplierStoreTest, OfSeveralSuppliersWithOneNameTheLowestCodeLoads) {
    SupplierStore::save(supplier("000007", "Mesmo Nome"), {});
    SupplierStore::save(supplier("000003", "mesmo nome"), {});
    SupplierStore::save(supplier("000005", "MESMO NOME"), {});
    // 000003 was neither the first nor the last one saved, so order of entry cannot produce this
    // result by chance.
    EXPECT_EQ(SupplierStore::findByName("Mesmo nome")->record.code, "000003");
    // Names that differ only in letter case stay separate entries.
    EXPECT_EQ(SupplierStore::names().size(), 3);
}

TEST_F(SupplierStoreTest, ABusyContactsFileLeavesBothFilesUnchanged) {
    SupplierStore::save(supplier("", "Antes"), {{"Ana", "", ""}});
    Database holder = Database::open("forne2.MDB");
    // The open transaction with an uncommitted insert keeps forne2.MDB locked for the store's own
    // connection until the rollback below.
    holder.begin();
    holder.execute("INSERT INTO CLI (CD, A1) VALUES ('999999', 'outro')");

    EXPECT_THROW(SupplierStore::save(supplier("000001", "Depois"), {{"Bia", "", ""}}), DbError);
    // Even a supplier without contacts needs the contacts file, so this save fails as well.
    EXPECT_THROW(SupplierStore::save(supplier("", "Terceiro"), {}), DbError);
    EXPECT_THROW(SupplierStore::remove("000001"), DbError);
    holder.rollback();

    EXPECT_EQ(SupplierStore::findByCode("000001")->record.name, "Antes");
    EXPECT_EQ(SupplierStore::contactsOf("000001"), (std::vector<SupplierContact>{{"Ana", "", ""}}));
    // A count of 2 would mean "Terceiro" had stayed in the supplier file although its save failed.
    EXPECT_EQ(count("FORNEX.MDB", "CLI"), 1);
}

TEST_F(SupplierStoreTest, DeletionTakesTheContactsAlong) {
    SupplierStore::save(supplier("", "A"), {{"Ana", "", ""}});
    SupplierStore::save(supplier("", "B"), {{"Bia", "", ""}});
    SupplierStore::remove("000001");
    EXPECT_FALSE(SupplierStore::findByCode("000001"));
    // The second argument is put into the query after FROM, so it can carry a WHERE clause.
    EXPECT_EQ(count("forne2.MDB", "CLI WHERE CD = '000001'"), 0);
    EXPECT_EQ(count("forne2.MDB", "CLI WHERE CD = '000002'"), 1);
}

// Every row of the two supplier files, to see that a refused write left them as they were.
QStringList everyRow() {
    return rowsOf({{"FORNEX.MDB", "CLI"}, {"forne2.MDB", "CLI"}});
}

// Station B read supplier 000001; another station wrote it since. B's save (a fax typed) and B's
// deletion are refused, name it and write nothing; a deleted supplier is never added again.
TEST_F(SupplierStoreTest, ASaveOrDeletionOfASupplierChangedAtAnotherStationWritesNothing) {
    const QString changed =
        "O fornecedor 000001 (Alfa) foi alterado em outra estação; nada foi "
        "gravado.";
    struct Case {
        const char* what;
        std::function<void()> otherStation;
        QString said;
    };
    // The first two cases must not be refused: a write to 000002 does not concern the read of
    // 000001. Contacts count as part of the supplier, so a change made only in forne2.MDB is
    // enough for a refusal.
    const QList<Case> cases = {
        {"nothing", [] {}, ""},
        {"another supplier changed",
         [] { exec("FORNEX.MDB", "UPDATE CLI SET a6 = '2222' WHERE a1 = '000002'"); }, ""},
        {"its second telephone",
         [] { exec("FORNEX.MDB", "UPDATE CLI SET a6 = '(11)2222-3333' WHERE a1 = '000001'"); },
         changed},
        {"a contact added",
         [] { exec("forne2.MDB", "INSERT INTO CLI (CD, A1) VALUES ('000001', 'Caio')"); }, changed},
        {"a contact's e-mail",
         [] { exec("forne2.MDB", "UPDATE CLI SET A2 = 'ana@y.com' WHERE CD = '000001'"); },
         changed},
        {"deleted", [] { SupplierStore::remove("000001"); },
         "O fornecedor 000001 (Alfa) foi excluído em outra estação; nada foi gravado."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With both files empty the saves below get 000001 and 000002, the codes written into the
        // cases' SQL.
        exec("FORNEX.MDB", "DELETE FROM CLI");
        exec("forne2.MDB", "DELETE FROM CLI");
        SupplierStore::save(supplier("", "Alfa"), {{"Ana", "ana@x.com", ""}});
        SupplierStore::save(supplier("", "Beta"), {});
        const SupplierWithContacts onScreen = *SupplierStore::findByCode("000001");
        c.otherStation();
        // Taken after the other station's write, so any later difference comes from this station.
        const QStringList before = everyRow();

        SupplierRecord typed = onScreen.record;
        typed.fax = "(11)5555-6666";
        // A separate copy, because a successful save brings it up to date; the deletion below
        // needs the read as it was when the supplier was loaded.
        RecordRead read = onScreen.read;
        EXPECT_EQ(refusalOf([&] { SupplierStore::save(typed, onScreen.contacts, read); }), c.said);
        if (c.said.isEmpty()) {
            EXPECT_EQ(SupplierStore::findByCode("000001")->record.fax, "(11)5555-6666");
            // The read now is of the rows stored: the window's next save goes through.
            typed.phone2 = "(11)7777-8888";
            EXPECT_EQ(refusalOf([&] { SupplierStore::save(typed, onScreen.contacts, read); }), "");
            continue;
        }
        EXPECT_EQ(everyRow(), before);
        // The refused save must not have refreshed anything: the deletion with the original read
        // gets the same message.
        EXPECT_EQ(refusalOf([&] { SupplierStore::remove("000001", onScreen.read); }), c.said);
        EXPECT_EQ(everyRow(), before);
    }
}

// A supplier typed under a free code that another station takes meanwhile is not overwritten.
TEST_F(SupplierStoreTest, ACodeTakenAtAnotherStationSinceItWasFreeIsNotOverwritten) {
    // A read of a code nobody uses is valid too: it records that there was no row, and a save with
    // it is refused once one exists.
    RecordRead free = SupplierStore::readOf("000005");
    EXPECT_FALSE(free.found());
    SupplierStore::save(supplier("000005", "Outra Estação"), {});
    const QStringList before = everyRow();
    // No name follows the code here, unlike the refusals for a supplier that had been loaded.
    EXPECT_EQ(refusalOf([&] { SupplierStore::save(supplier("000005", "Esta"), {}, free); }),
              "O fornecedor 000005 foi alterado em outra estação; nada foi gravado.");
    EXPECT_EQ(everyRow(), before);
}

TEST_F(SupplierStoreTest, WalkingStepsByCodeValueAcrossGaps) {
    // Saved out of order and with 000003 and 000004 missing, so neither order of entry nor adding
    // one to the code gives the right neighbour.
    for (const QString code : {"000005", "000001", "000002"})
        SupplierStore::save(supplier(code, "S" + code), {});
    EXPECT_EQ(SupplierStore::first()->record.code, "000001");
    EXPECT_EQ(SupplierStore::last()->record.code, "000005");
    EXPECT_EQ(SupplierStore::after("000002")->record.code, "000005");
    EXPECT_EQ(SupplierStore::before("000005")->record.code, "000002");
    // Stepping past either end finds nothing; it does not wrap round to the other end.
    EXPECT_FALSE(SupplierStore::before("000001"));
    EXPECT_FALSE(SupplierStore::after("000005"));
}

}  // namespace
}  // namespace zelvora
