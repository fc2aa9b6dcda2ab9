/*
 * Checks how agreements are kept in conveni.mdb and how the window "convenio" edits them. One
 * suite calls Agreements directly and looks at what a save, lookup or deletion leaves in the
 * table. The other opens the window on one stored agreement and drives it by control name: leaving
 * the name box looks the agreement up, and menu actions save, delete or clear the form. Rows
 * written straight to the table between lookup and command play the other station, after which
 * message, table and screen are compared.
 */
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>

#include "catalogues/AgreementWindow.h"
#include "catalogues/Agreements.h"
#include "catalogues/PriceTables.h"
#include "data/Database.h"
#include "support/ZelvoraTest.h"

namespace zelvora {
namespace {

using namespace test;

// Contact, notes, CNPJ and settlement day stay unset, so a test that finds one of them filled
// knows it came from its own steps. The phone and the value are asserted literally by the window
// tests; change them here and there together.
AgreementRecord agreement(const QString& name, const QString& table) {
    AgreementRecord r;
    r.name = name;
    r.priceTable = table;
    r.phone1 = "3333-0000";
    r.valuePerVehicle = "2,00";
    return r;
}

// The count relies on A1 comparing without regard to letter case: the upsert test asks for
// "farmácia central" while the row holds "FARMÁCIA CENTRAL" and expects 1. A second row differing
// only in case would therefore give 2.
int rowsNamed(const QString& name) {
    return Database::open("conveni.mdb")
        .scalar("SELECT COUNT(*) FROM CADA WHERE A1 = ?", {name})
        .toInt();
}

class AgreementTest : public ZelvoraTest {};

TEST_F(AgreementTest, SaveIsAnUpsertByNameInAnyLetterCase) {
    EXPECT_EQ(Agreements::save(agreement("Farmácia Central", "Farmácia")),
              Agreements::SaveResult::Added);
    // The capital Á matters: the match has to fold accented letters too, or this save would add a
    // second row.
    AgreementRecord changed = agreement("FARMÁCIA CENTRAL", "Banco");
    changed.notes = "linha 1\nlinha 2";
    EXPECT_EQ(Agreements::save(changed), Agreements::SaveResult::Changed);
    EXPECT_EQ(rowsNamed("farmácia central"), 1);
    const auto stored = Agreements::find("Farmácia central");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->name, "FARMÁCIA CENTRAL");  // the name as last typed
    EXPECT_EQ(stored->priceTable, "Banco");
    EXPECT_EQ(stored->notes, "linha 1\nlinha 2");
    // The unused fields are written as empty text, not NULL.
    EXPECT_EQ(Database::open("conveni.mdb")
                  .scalar("SELECT COUNT(*) FROM CADA WHERE a7 = '' AND a15 = '' AND a16 = ''")
                  .toInt(),
              1);
}

// The same record is saved twice with an empty value. The first save adds the row and turns the
// empty value into "0"; the second finds the row and stores the empty text as given.
TEST_F(AgreementTest, NewAgreementWithoutValueStoresZeroAndAChangeKeepsItEmpty) {
    AgreementRecord r = agreement("Hotel", "Hotel");
    r.valuePerVehicle.clear();
    Agreements::save(r);
    EXPECT_EQ(Agreements::find("hotel")->valuePerVehicle, "0");
    Agreements::save(r);
    EXPECT_EQ(Agreements::find("hotel")->valuePerVehicle, "");
}

// Covers the three outcomes: an agreement with a table gives that table, one stored with an empty
// table gives its own name, and a name with no agreement comes back unchanged.
TEST_F(AgreementTest, PriceTableOfAChoiceFallsBackOnTheChoiceItself) {
    Agreements::save(agreement("Banco Sul", "Bancos"));
    AgreementRecord noTable = agreement("Loja", "");
    Agreements::save(noTable);
    EXPECT_EQ(Agreements::priceTableFor("BANCO SUL"), "Bancos");
    EXPECT_EQ(Agreements::priceTableFor("Loja"), "Loja");
    EXPECT_EQ(Agreements::priceTableFor("Especial"), "Especial");
}

TEST_F(AgreementTest, DeletingRemovesOneAgreement) {
    Agreements::save(agreement("A", "T"));
    Agreements::save(agreement("B", "T"));
    EXPECT_TRUE(Agreements::remove("a"));
    // The row went with the first call, so false here means "nothing was deleted".
    EXPECT_FALSE(Agreements::remove("a"));
    EXPECT_EQ(Agreements::names(), QStringList{"B"});
}

class AgreementWindowTest : public ZelvoraTest {
  protected:
    // The special table and the agreement must be stored before the window opens, because it fills
    // its lists on opening and a later save alone does not refresh them. If the window is missing,
    // the fatal assertion keeps the test body from running.
    void SetUp() override {
        ZelvoraTest::SetUp();
        PriceTables::fillSpecial("Farmácia", {"01", 0, 0}, "1");
        Agreements::save(agreement("Banco Sul", "Farmácia"));
        window = open("convenio");
        ASSERT_NE(window, nullptr);
    }
    template <typename T = QLineEdit>
    T* box(const char* name) {
        return control<T>(window, name);
    }
    // Triggering the action does not move the focus, so whatever a box does on being left has not
    // happened when the command runs. The assertion ends only this helper; the calling test
    // carries on.
    void menu(const char* name) {
        QAction* action = window->findChild<QAction*>(name);
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
        settle();
    }
    // Reads the rows in grid order. Each row needs an item in column 0, since item() returns null
    // for a cell that was never set.
    QStringList searchNames() {
        QStringList names;
        auto* grid = box<QTableWidget>("Grid2");
        for (int r = 0; r < grid->rowCount(); ++r) names << grid->item(r, 0)->text();
        return names;
    }

    QWidget* window = nullptr;
};

TEST_F(AgreementWindowTest, OpensWithTheListsAndTheSpecialTables) {
    EXPECT_EQ(window->windowTitle(), "Cadastro de Convênios");
    // The stored agreement has the value "2,00", so "0,00" shows that the window opens on an empty
    // form, not on the first agreement.
    EXPECT_EQ(box("A17")->text(), "0,00");
    EXPECT_EQ(box<QComboBox>("A1")->itemText(0), "Banco Sul");
    EXPECT_EQ(box<QComboBox>("x1")->itemText(0), "Farmácia");
    EXPECT_EQ(searchNames(), QStringList{"Banco Sul"});
    EXPECT_EQ(box<QTableWidget>("Grid2")->item(0, 1)->text(), "3333-0000");
}

TEST_F(AgreementWindowTest, SavingWithoutATableIsRefused) {
    box<QComboBox>("A1")->setEditText("Novo Parceiro");
    menu("asd");
    EXPECT_EQ(dialogs.lastText(), "Selecione a tabela que vai usar para este convênio.");
    EXPECT_EQ(Agreements::names(), QStringList{"Banco Sul"});
}

TEST_F(AgreementWindowTest, LeavingTheNameLoadsTheAgreementAndSaveChangesItInPlace) {
    auto* name = box<QComboBox>("A1");
    // The box needs the focus before it can lose it: the lookup runs when the focus moves on to
    // a12, and it also replaces the typed "banco sul" by the stored spelling.
    focus(name);
    name->setEditText("banco sul");
    focus(box("a12"));
    EXPECT_EQ(name->currentText(), "Banco Sul");
    EXPECT_EQ(box<QComboBox>("x1")->currentText(), "Farmácia");
    EXPECT_EQ(box("a8")->text(), "3333-0000");

    box("A2")->setText("Maria");
    box("a12")->setText("12345678000199");
    focus(box("A10"));
    // By the time the box is left, the letter is gone and the day is padded to two digits: "5x"
    // becomes "05", which is also what gets stored.
    typeInto(box("A10"), "5x");
    focus(box("A17"));
    EXPECT_EQ(box("A10")->text(), "05");
    menu("asd");
    EXPECT_EQ(dialogs.lastText(), "Operação realizada.");
    const auto stored = Agreements::find("Banco Sul");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->contact, "Maria");
    EXPECT_EQ(stored->cnpj, "12345678000199");
    EXPECT_EQ(stored->settlementDay, "05");
    EXPECT_EQ(rowsNamed("Banco Sul"), 1);

    // The stored CNPJ digits come back into the masked box.
    menu("dfd");
    name->setEditText("Banco Sul");
    focus(name);
    focus(box("a12"));
    // The digits fill the mask from the left: 123, 456, 780, 0019, and the remaining 9 in the last
    // group.
    EXPECT_EQ(box("a12")->text(), "123.456.780/0019-9");
}

TEST_F(AgreementWindowTest, NewAgreementShowsInTheListsOnlyAfterNovo) {
    box<QComboBox>("A1")->setEditText("Hotel");
    box<QComboBox>("x1")->setEditText("Farmácia");
    box("A17")->clear();
    menu("asd");  // from the menu: the value box was not left
    EXPECT_EQ(box("A17")->text(), "0");
    EXPECT_EQ(Agreements::find("Hotel")->valuePerVehicle, "0");
    // Saving writes the table but leaves the window's lists as they were; "dfd" reads them again
    // and empties the form.
    EXPECT_EQ(searchNames(), QStringList{"Banco Sul"});
    menu("dfd");
    EXPECT_EQ(searchNames(), (QStringList{"Banco Sul", "Hotel"}));
    EXPECT_EQ(box<QComboBox>("A1")->currentText(), "");
    EXPECT_EQ(box<QComboBox>("x1")->currentText(), "");
    EXPECT_EQ(box("A17")->text(), "0,00");
    // displayText() keeps the mask's blanks, which text() would strip, leaving only the
    // separators.
    EXPECT_EQ(box("a12")->displayText(), "___.___.___/____-__");
}

// Answering no must leave both the row and the typed contact alone. After a yes the search list is
// refreshed at once, without the "dfd" that a save needs.
TEST_F(AgreementWindowTest, DeleteAsksAndClearsTheScreen) {
    box<QComboBox>("A1")->setEditText("Banco Sul");
    box("A2")->setText("Maria");
    dialogs.answerNo();
    menu("fgf");
    EXPECT_EQ(dialogs.lastText(), "Confirma exclusão?");
    EXPECT_EQ(box("A2")->text(), "Maria");
    EXPECT_EQ(Agreements::names(), QStringList{"Banco Sul"});

    dialogs.answerYes();
    menu("fgf");
    EXPECT_TRUE(Agreements::names().isEmpty());
    EXPECT_TRUE(searchNames().isEmpty());
    EXPECT_EQ(box("A2")->text(), "");
}

TEST_F(AgreementWindowTest, ChoosingOnTheSearchListLoadsTheAgreement) {
    box<QTabWidget>("SSTab1")->setCurrentIndex(1);
    auto* grid = box<QTableWidget>("Grid2");
    grid->setCurrentCell(0, 0);
    // The signal is emitted directly instead of simulating the mouse. The handler has to return to
    // the first tab as well as load the row; "2,00" can only come from the row, as an empty form
    // shows "0,00".
    emit grid->cellDoubleClicked(0, 0);
    settle();
    EXPECT_EQ(box<QTabWidget>("SSTab1")->currentIndex(), 0);
    EXPECT_EQ(box<QComboBox>("A1")->currentText(), "Banco Sul");
    EXPECT_EQ(box("A17")->text(), "2,00");
}

// Another station changes, deletes or adds the agreement the window shows between the window's
// lookup and its save or deletion: nothing is written, the operator is told which agreement, and
// the window shows it as it now is (empty when it is gone), what was typed over it dropped.
TEST_F(AgreementWindowTest,
       AnAgreementAnotherStationWroteMeanwhileIsNeitherOverwrittenNorMadeAgain) {
    const QString changed = "O convênio Banco Sul foi alterado em outra estação; nada foi gravado.";
    const QString deleted = "O convênio Banco Sul foi excluído em outra estação; nada foi gravado.";
    struct Case {
        const char* what;
        const char* typed;         // the name looked up
        const char* otherStation;  // what another station writes meanwhile
        const char* command;       // "asd" saves, "fgf" deletes
        QString said;
        QString stored;  // name|contact|phone of every row after
        QString shown;   // name|contact|phone on the screen after
    };
    // The UPDATE and DELETE need no WHERE because each case starts with Banco Sul as the only row.
    // In the last case the lookup found nothing, so a row that exists at save time counts as a
    // change. Its message carries the name as typed, "Hotel Sol", while the screen takes the
    // stored "HOTEL SOL".
    const Case cases[] = {
        {"changed, then saved", "banco sul", "UPDATE CADA SET a8 = '4444-0000'", "asd", changed,
         "Banco Sul||4444-0000", "Banco Sul||4444-0000"},
        {"deleted, then saved", "banco sul", "DELETE FROM CADA", "asd", deleted, "", "||"},
        {"changed, then deleted", "banco sul", "UPDATE CADA SET a8 = '4444-0000'", "fgf", changed,
         "Banco Sul||4444-0000", "Banco Sul||4444-0000"},
        {"deleted, then deleted", "banco sul", "DELETE FROM CADA", "fgf", deleted, "", "||"},
        {"a new name added by another station, then saved", "Hotel Sol",
         "INSERT INTO CADA (A1, X1, a2, a8) VALUES ('HOTEL SOL', 'Farmácia', 'Pedro', '5555')",
         "asd", "O convênio Hotel Sol foi alterado em outra estação; nada foi gravado.",
         "Banco Sul||3333-0000\nHOTEL SOL|Pedro|5555", "HOTEL SOL|Pedro|5555"},
    };
    auto* name = box<QComboBox>("A1");
    dialogs.defaultAnswer = Dialogs::Answer::Yes;  // "Confirma exclusão?"
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec("conveni.mdb", "DELETE FROM CADA");
        Agreements::save(agreement("Banco Sul", "Farmácia"));
        // The window is shared by all cases, so the form left by the previous one is emptied
        // before the next lookup.
        menu("dfd");
        focus(name);
        name->setEditText(c.typed);
        focus(box("a12"));
        // A new name brings no table from the lookup, and a save without one is refused with a
        // different message.
        box<QComboBox>("x1")->setEditText("Farmácia");
        box("A2")->setText("Maria");
        // Has to fall after the lookup, which ran when the name box was left, and before the
        // command; otherwise the window would already know the other station's row.
        exec("conveni.mdb", c.otherStation);
        dialogs.clear();
        menu(c.command);
        EXPECT_EQ(dialogs.lastText().toStdString(), c.said.toStdString());
        QStringList stored;
        for (const Row& row : select("conveni.mdb", "SELECT * FROM CADA ORDER BY rowid"))
            stored << row.value("A1") + "|" + row.value("a2") + "|" + row.value("a8");
        EXPECT_EQ(stored.join("\n").toStdString(), c.stored.toStdString());
        const QString shown =
            name->currentText() + "|" + box("A2")->text() + "|" + box("a8")->text();
        EXPECT_EQ(shown.toStdString(), c.shown.toStdString());
    }
}

// A save the window made, or a refusal after which it shows the agreement anew, leaves it holding
// the agreement as stored: its next save is its own.
TEST_F(AgreementWindowTest, AfterItsSaveOrARefusalTheWindowSavesAgain) {
    auto* name = box<QComboBox>("A1");
    focus(name);
    name->setEditText("Banco Sul");
    focus(box("a12"));
    // No lookup happens between the two saves. The second passes only if the first made the window
    // hold the row as it now stands, with "Maria" in it.
    for (const char* contact : {"Maria", "Joana"}) {
        box("A2")->setText(contact);
        menu("asd");
        EXPECT_EQ(dialogs.lastText(), "Operação realizada.");
        EXPECT_EQ(Agreements::find("Banco Sul")->contact, contact);
    }
    exec("conveni.mdb", "UPDATE CADA SET a8 = '4444-0000'");
    menu("asd");
    EXPECT_EQ(dialogs.lastText(),
              "O convênio Banco Sul foi alterado em outra estação; nada foi gravado.");
    // Typed after the refusal, because the refusal reloads the form and drops what was typed
    // before. The phone "4444-0000" checked below proves the reload: a form still holding
    // "3333-0000" would have written that back.
    box("A2")->setText("Rita");
    menu("asd");
    EXPECT_EQ(dialogs.lastText(), "Operação realizada.");
    const auto stored = Agreements::find("Banco Sul");
    EXPECT_EQ(stored->contact, "Rita");
    EXPECT_EQ(stored->phone1, "4444-0000");
}

}  // namespace
}  // namespace zelvora
