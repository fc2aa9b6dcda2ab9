/*
 * Exercises the wash service catalogue both through the WashServices calls and through the "SERVI"
 * window, which is driven by key presses, clicks and its own add and deleteCurrent. Rows are
 * seeded by SQL into the table SERVI of SERVI2.Mdb, where cod is the code, A1 the description and
 * A2 the price as text. Outcomes are read back from the grid, the edit boxes and that same table.
 * Seeding comes before open("SERVI"), because the grid is filled on load, and answers to message
 * boxes are queued in dialogs before the call that asks.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "carwash/CarWashFixture.h"
#include "carwash/ServiceCatalogueWindow.h"
#include "carwash/WashServices.h"
#include "shell/common/Guard.h"

namespace zelvora::test {
namespace {

// Seeds rows by plain SQL instead of WashServices::add, so a test can choose the code itself and
// store text that add would not produce, such as the unpadded "9".
class ServiceCatalogue : public CarWashFixture {
  protected:
    void store(const QString& code, const QString& description, const QString& price) {
        // The price is bound as the text given, so "1250" reaches the table unformatted and the
        // window's "1.250,00" is proven to be its own formatting.
        exec("SERVI2.Mdb", "INSERT INTO SERVI (cod, A1, A2) VALUES (?, ?, ?)",
             {code, description, price});
    }
};

// The next code is the highest stored by numeric value plus one, whatever lies below it.
TEST_F(ServiceCatalogue, NextCodeFollowsTheHighestStored) {
    struct Case {
        const char* name;
        QStringList stored;
        QStringList deleted;
        QString expected;
    };
    // In the last case "9" sorts above "000010" as text, but by value the highest is 10, so 000011
    // follows. Deleting 000003 leaves 2 as the highest, so 000003 is given out again.
    const Case cases[] = {
        {"empty catalogue", {}, {}, "000001"},
        {"gaps below the highest", {"000001", "000004", "000007"}, {}, "000008"},
        {"highest deleted comes back", {"000001", "000002", "000003"}, {"000003"}, "000003"},
        {"a lower one deleted", {"000001", "000002", "000003"}, {"000001"}, "000004"},
        {"past a stored text that is not padded", {"9", "000010"}, {}, "000011"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one table; a code left from an earlier case would raise the highest
        // value and shift the expected one.
        exec("SERVI2.Mdb", "DELETE FROM SERVI");
        for (const QString& code : c.stored) store(code, "LAVAGEM " + code, "10,00");
        for (const QString& code : c.deleted) EXPECT_TRUE(WashServices::remove(code));
        EXPECT_EQ(WashServices::add("POLIMENTO", "80,00").code, c.expected);
    }
}

// Both rows match when case is ignored, and the first gives 25,00. "Lavagem" is only the start of
// a description, so the whole text has to match.
TEST_F(ServiceCatalogue, PriceOfTheFirstServiceWithTheDescription) {
    store("000001", "Lavagem simples", "25,00");
    store("000002", "LAVAGEM SIMPLES", "30,00");
    EXPECT_EQ(WashServices::priceOf("lavagem simples"), QString("25,00"));
    EXPECT_EQ(WashServices::priceOf("Lavagem"), std::nullopt);
}

TEST_F(ServiceCatalogue, LoadListsByDescriptionAndAddAppendsAtTheEnd) {
    store("000001", "POLIMENTO", "1250");
    store("000002", "ASPIRAÇÃO", "15,5");
    QWidget* w = open("SERVI");
    auto* grid = control<QTableWidget>(w, "Grid1");
    ASSERT_EQ(grid->rowCount(), 2);
    // Grid columns run description, price, code. The stored "15,5" is shown with two decimals, and
    // ASPIRAÇÃO comes first although its code is higher.
    EXPECT_EQ(gridRow(grid, 0), (QStringList{"ASPIRAÇÃO", "15,50", "000002"}));
    EXPECT_EQ(gridRow(grid, 1), (QStringList{"POLIMENTO", "1.250,00", "000001"}));
    EXPECT_EQ(shownHeading(grid, 0).toStdString(), "DESCRIÇÃO DO SERVIÇO");
    EXPECT_EQ(text(w, "A2"), "0,00");

    // Added with the value box emptied: stored "0,00", listed last although "B" sorts first.
    auto* a1 = control<QLineEdit>(w, "A1");
    focus(a1);
    typeInto(a1, "BALANCEAMENTO");
    control<QLineEdit>(w, "A2")->clear();
    control<QPushButton>(w, "Command1")->click();
    settle();
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(gridRow(grid, 2), (QStringList{"BALANCEAMENTO", "0,00", "000003"}));
    const auto rows = select("SERVI2.Mdb", "SELECT * FROM SERVI WHERE cod = '000003'");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].value("A2"), "0,00");
    EXPECT_EQ(text(w, "A1"), "");
    EXPECT_EQ(text(w, "A2"), "0,00");
    EXPECT_TRUE(a1->hasFocus());

    // An empty description stores nothing and says nothing.
    control<QPushButton>(w, "Command1")->click();
    settle();
    EXPECT_EQ(grid->rowCount(), 3);
    // The recorded dialogs are not cleared in this test, so this also shows that the successful
    // add above raised no message.
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// The operator's keyboard path: description, Enter, value, Enter (to the button), Enter.
TEST_F(ServiceCatalogue, EnterMovesOnAndTheButtonTakesTheLastOne) {
    QWidget* w = open("SERVI");
    auto* a1 = control<QLineEdit>(w, "A1");
    focus(a1);
    typeInto(a1, "CERA");
    press(a1, Qt::Key_Return);
    auto* a2 = control<QLineEdit>(w, "A2");
    ASSERT_TRUE(a2->hasFocus());
    // The letter is dropped and the period becomes the decimal comma: "45,5" is stored as such,
    // while the grid pads it to "45,50".
    typeInto(a2, "45x.5");
    press(a2, Qt::Key_Return);
    auto* button = control<QPushButton>(w, "Command1");
    ASSERT_TRUE(button->hasFocus());
    press(button, Qt::Key_Return);
    const auto rows = select("SERVI2.Mdb", "SELECT * FROM SERVI");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].value("A1"), "CERA");
    EXPECT_EQ(rows[0].value("A2"), "45,5");
    EXPECT_EQ(gridRow(control<QTableWidget>(w, "Grid1"), 0),
              (QStringList{"CERA", "45,50", "000001"}));
}

TEST_F(ServiceCatalogue, DeletionCopiesTheRowBackAndSavingStoresItAgain) {
    store("000001", "POLIMENTO", "1250");
    store("000002", "LAVAGEM", "30,00");
    auto* w = qobject_cast<ServiceCatalogueWindow*>(open("SERVI"));
    auto* grid = control<QTableWidget>(w, "Grid1");

    // Answered No: nothing changes.
    grid->setCurrentCell(1, 0);
    dialogs.answerNo();
    w->deleteCurrent();
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(select("SERVI2.Mdb", "SELECT * FROM SERVI").size(), 2u);

    // Forgets the question answered No, so the two messages counted below belong to the confirmed
    // deletion alone.
    dialogs.clear();
    dialogs.answerYes();
    w->deleteCurrent();
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown()[0].text, "Deseja apagar este lançamento?");
    EXPECT_EQ(dialogs.shown()[0].caption, "Cadastro de Serviços");
    EXPECT_EQ(dialogs.shown()[1].text, "Lançamento excluido.");
    EXPECT_EQ(text(w, "A1"), "POLIMENTO");
    EXPECT_EQ(text(w, "A2"), "1.250,00");
    EXPECT_EQ(grid->rowCount(), 1);
    EXPECT_TRUE(select("SERVI2.Mdb", "SELECT * FROM SERVI WHERE cod = '000001'").empty());

    // Saves what the deletion left in the boxes. The code is new: 000002 is still the highest, so
    // 000003 follows and the freed 000001 is not reused.
    w->add();
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(gridRow(grid, 1), (QStringList{"POLIMENTO", "1.250,00", "000003"}));
    EXPECT_EQ(WashServices::priceOf("POLIMENTO"), QString("1.250,00"));

    // The last rows go one by one; an empty list asks nothing.
    grid->setCurrentCell(0, 0);
    // Queues one Yes for each of the two deletions that follow.
    dialogs.answerYes(2);
    w->deleteCurrent();
    grid->setCurrentCell(0, 0);
    w->deleteCurrent();
    EXPECT_EQ(grid->rowCount(), 0);
    dialogs.clear();
    w->deleteCurrent();
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// The deletion says what became of the service: deleted, already gone, or not deleted because
// the file is held by another station (the production wait, then the failure).
TEST_F(ServiceCatalogue, DeletionSaysWhatItDid) {
    struct Case {
        const char* name;
        bool gone;    // another station deleted the service first
        bool locked;  // another station holds the file
        QStringList messages;
        int rowsLeft;
        int storedLeft;
    };
    // When the service is already gone, its row still leaves the grid, but no "excluido" message
    // appears. With the file held, both grid and table keep their two rows.
    const Case cases[] = {
        {"deleted", false, false, {"Deseja apagar este lançamento?", "Lançamento excluido."}, 1, 1},
        {"already gone", true, false, {"Deseja apagar este lançamento?"}, 1, 1},
        {"file held",
         false,
         true,
         {"Deseja apagar este lançamento?", busyFileText("SERVI2.Mdb")},
         2,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("SERVI2.Mdb", "DELETE FROM SERVI");
        store("000001", "POLIMENTO", "80,00");
        store("000002", "LAVAGEM", "30,00");
        auto* w = qobject_cast<ServiceCatalogueWindow*>(open("SERVI"));
        auto* grid = control<QTableWidget>(w, "Grid1");
        grid->setCurrentCell(0, 0);  // LAVAGEM
        // Done after the window has loaded, so the grid still lists a service the table no longer
        // has.
        if (c.gone) exec("SERVI2.Mdb", "DELETE FROM SERVI WHERE cod = '000002'");
        // Declared outside the if so that the second connection, and with it the lock, lives
        // through deleteCurrent.
        std::optional<Database> holder;
        if (c.locked) {
            holder.emplace(Database::open("SERVI2.Mdb"));
            holder->execute("BEGIN EXCLUSIVE");
        }
        dialogs.clear();
        dialogs.answerYes();
        w->deleteCurrent();
        // The lock has to be released before the select below reads the same file.
        if (holder) holder->rollback();
        holder.reset();
        EXPECT_EQ(dialogs.texts(), c.messages);
        EXPECT_EQ(grid->rowCount(), c.rowsLeft);
        EXPECT_EQ(int(select("SERVI2.Mdb", "SELECT * FROM SERVI").size()), c.storedLeft);
        // Closes the window so that the next case loads its own two rows into a new one.
        WindowRegistry::instance().unloadAll();
        settle();
    }
}

}  // namespace
}  // namespace zelvora::test
