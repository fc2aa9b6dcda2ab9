/*
 * Tests the window where new bills are entered: its starting values, the rules run when a box is
 * left, and what a save stores, refuses and clears. The fixture opens the window at the first
 * access to one of its controls, so data the window loads at opening must be stored before that.
 * Most tests fill the boxes, prepare the answer to the confirmation, click Command16 and read
 * Contas.Mdb. The last test follows one bill from entry through the search window to its
 * settlement and cash row.
 */
#include <QAction>
#include <QDialog>

#include "core/Money.h"
#include "payables/BillFixture.h"
#include "payables/SupplierStore.h"
#include "shell/common/WindowRegistry.h"

namespace zelvora {
namespace {

using namespace test;

class BillEntryTest : public ZelvoraTest {
  protected:
    // Opens the window on first use and returns the same one afterwards. As edit(), combo() and
    // click() go through here, the first of them fixes the moment of opening.
    QWidget* window() {
        if (!window_) window_ = open("Contas");
        return window_;
    }
    QLineEdit* edit(const char* name) { return control<QLineEdit>(window(), name); }
    QComboBox* combo(const char* name) { return control<QComboBox>(window(), name); }
    void click(const char* name) {
        control<QPushButton>(window(), name)->click();
        settle();
    }
    // Takes plain widgets because the focus often moves on to a combo box, and formatting happens
    // only when the amount or date box is left.
    void typeAndLeave(QWidget* box, const QString& text, QWidget* next) {
        focus(box);
        typeInto(box, text);
        focus(next);
    }
    int bills() { return Database::open("Contas.Mdb").scalar("SELECT COUNT(*) FROM CADA").toInt(); }

    // Not reset anywhere in the fixture, so the window has to stay alive for the whole test.
    QWidget* window_ = nullptr;
};

TEST_F(BillEntryTest, OpensForANewBillWithTheSuppliersListed) {
    // Saved before the first window() call so that the supplier list has them at opening. Beta
    // goes in first, yet Alfa must be listed first, so the list does not follow the order of
    // saving.
    for (const auto& [code, name] : {std::pair{"000002", "Beta"}, std::pair{"000001", "Alfa"}}) {
        SupplierRecord supplier;
        supplier.code = code;
        supplier.name = name;
        SupplierStore::save(supplier, {});
    }
    EXPECT_EQ(window()->windowTitle(), "Contas");
    EXPECT_EQ(edit("D2")->text(), "15/03/2026");
    EXPECT_EQ(edit("D3")->text(), "15/03/2026");
    EXPECT_EQ(edit("D5")->text(), "0,00");
    EXPECT_EQ(combo("D9")->count(), 2);
    EXPECT_EQ(combo("D9")->itemText(0), "Alfa");
    // The list is filled but no supplier is chosen in advance.
    EXPECT_EQ(combo("D9")->currentText(), "");
    EXPECT_EQ(QApplication::focusWidget(), edit("D2"));
}

// An amount written with thousands dots is stored whole, as the box shows it.
TEST_F(BillEntryTest, AnAmountWithThousandsDotsIsStoredAsShown) {
    // A dot can be read two ways: in "1.000" it separates thousands, in "35.5" it is the decimal
    // mark.
    const std::pair<const char*, const char*> cases[] = {
        {"1.250,00", "1.250,00"}, {"1250,5", "1.250,50"}, {"35.5", "35,50"}, {"1.000", "1.000,00"}};
    for (const auto& [typed, shown] : cases) {
        SCOPED_TRACE(typed);
        // With the table empty the new bill gets code 000001 again, the one read back below.
        exec("Contas.Mdb", "DELETE FROM CADA");
        // Set again in each round, since a save clears the screen and an empty description would
        // be refused.
        combo("D6")->setEditText("Aluguel");
        edit("D5")->clear();
        typeAndLeave(edit("D5"), typed, combo("D9"));
        EXPECT_EQ(edit("D5")->text(), shown);
        dialogs.answerYes();
        click("Command16");
        EXPECT_EQ(dialogs.lastText(), "Inclusão realizada com sucesso.");
        // The amount is stored without thousands dots, so it is parsed and formatted again before
        // it is compared with the text shown.
        EXPECT_EQ(Money::parse(billField("000001", "D5"))->format(), shown);
    }
}

TEST_F(BillEntryTest, SaveAsksStoresTheBillAndClears) {
    // This box never gets the focus, so no rule for leaving it runs; the save itself has to deal
    // with the impossible date.
    edit("D3")->setText("31/02/2024");
    // Eight digits are enough for a date: "01032026" is read as day, month and year and stored as
    // 2026-03-01.
    typeAndLeave(edit("D2"), "01032026", combo("D6"));
    combo("D6")->setEditText("Aluguel");
    edit("D4")->setText("NF-9");
    combo("D7")->setEditText("Boleto");
    typeAndLeave(edit("D5"), "1234.5", combo("D9"));
    EXPECT_EQ(edit("D5")->text(), "1.234,50");
    // A name that is not in the supplier list is accepted and stored as typed.
    combo("D9")->setEditText("Fornecedor digitado");

    dialogs.answerNo();
    // The refusal must also leave the boxes filled, because the second click saves the same
    // entries without retyping them.
    click("Command16");
    EXPECT_EQ(dialogs.lastText(), "Confirma inclusão em:Pagar");
    EXPECT_EQ(bills(), 0);

    dialogs.answerYes();
    click("Command16");
    EXPECT_EQ(dialogs.lastText(), "Inclusão realizada com sucesso.");
    // The test never sets the operation, so "Pagar" is the window's own starting value.
    EXPECT_EQ(billField("000001", "D1"), "Pagar");
    EXPECT_EQ(billField("000001", "D2"), "2026-03-01");
    EXPECT_EQ(billField("000001", "D3"), "2026-03-15");  // an invalid due date became today
    EXPECT_EQ(billField("000001", "D4"), "NF-9");
    EXPECT_EQ(billField("000001", "D5"), "1234,50");
    EXPECT_EQ(billField("000001", "D6"), "Aluguel");
    EXPECT_EQ(billField("000001", "D7"), "Boleto");
    EXPECT_EQ(billField("000001", "D9"), "Fornecedor digitado");
    EXPECT_EQ(billField("000001", "BX"), "A");
    // Empty again for the next bill.
    EXPECT_EQ(combo("D6")->currentText(), "");
    EXPECT_EQ(edit("D5")->text(), "0,00");
    EXPECT_EQ(edit("D2")->text(), "15/03/2026");
    EXPECT_EQ(QApplication::focusWidget(), edit("D2"));
}

TEST_F(BillEntryTest, AnEmptyDescriptionIsRefusedAndTheScreenKept) {
    edit("D4")->setText("NF-9");
    // A yes is ready, so if the check came after the question a bill would be stored and the count
    // below would not be 0.
    dialogs.answerYes();
    click("Command16");
    EXPECT_EQ(dialogs.lastText(), "O campo [Histórico], não pode ficar em branco.");
    EXPECT_EQ(bills(), 0);
    EXPECT_EQ(edit("D4")->text(), "NF-9");
    EXPECT_EQ(QApplication::focusWidget(), combo("D6"));
}

TEST_F(BillEntryTest, AmountBoxTakesOnlyAnAmountAndFallsBackToZero) {
    // Characters that do not fit are dropped while typing: "12a,5,0" loses the "a" and the second
    // comma and leaves "12,50".
    typeAndLeave(edit("D5"), "12a,5,0", combo("D9"));
    EXPECT_EQ(edit("D5")->text(), "12,50");
    edit("D5")->clear();
    typeAndLeave(edit("D5"), "", combo("D9"));
    EXPECT_EQ(edit("D5")->text(), "0,00");
}

TEST_F(BillEntryTest, EndToEndFromEntryToSettlement) {
    combo("D6")->setEditText("Energia");
    edit("D4")->setText("NF-100");
    typeAndLeave(edit("D5"), "80", combo("D9"));
    dialogs.answerYes();
    click("Command16");
    ASSERT_EQ(billField("000001", "BX"), "A");

    // The bill was saved with today as its due date, which is also the range the search window
    // opens with, so the search lists it without any dates being set.
    click("Command23");
    auto* search = WindowRegistry::instance().find("BUSCON");
    ASSERT_NE(search, nullptr);
    activate(search);
    control<QPushButton>(search, "Command1")->click();
    settle();
    auto* grid = control<QTableWidget>(search, "Grid1");
    ASSERT_EQ(gridColumn(grid, 5), QStringList{"000001"});

    // Prepared before the double click, because the dialog then runs modally and has to be
    // operated from within.
    onModal([](QDialog* dialog) {
        control<QLineEdit>(dialog, "DVP")->setText("PIX");
        control<QPushButton>(dialog, "SSCommand4")->click();
    });
    emit grid->cellDoubleClicked(0, 0);
    settle();

    EXPECT_EQ(billField("000001", "BX"), "F");
    EXPECT_EQ(billField("000001", "VP"), "80,00");
    EXPECT_EQ(billField("000001", "DVP"), "PIX");
    EXPECT_EQ(cashRows(), 1);
    EXPECT_EQ(Database::open("Caixa.Mdb").scalar("SELECT A2 || '|' || A5 || '|' || A6 FROM Cada"),
              "Débito|80,00|Energia (*) ");
    // The list is rebuilt after the settlement, and a settled bill no longer belongs in it.
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_EQ(control<QLabel>(search, "D11")->text(), "0,00");
}

}  // namespace
}  // namespace zelvora
