/*
 * Drives the dialog that shows one bill and settles, changes or deletes it, and checks the
 * messages, the stored bill in Contas.Mdb and the row a settlement adds to Caixa.Mdb. A test
 * stores bills, opens the dialog through openOn(), edits its boxes, clicks a button and reads the
 * databases back. Expected dates and day counts take 15 March 2026 as today. Text set with
 * setText() skips the rules that run when a box is left, so tests that need those rules use
 * typeAndLeave(). Rounds of a loop share the databases, so a round must not leave rows that the
 * next one would count.
 */
#include <QPointer>

#include "payables/BillDialog.h"
#include "payables/BillFixture.h"
#include "payables/BillSearchWindow.h"
#include "shell/common/Guard.h"

namespace zelvora {
namespace {

using namespace test;

class BillDialogTest : public ZelvoraTest {
  protected:
    // Opens the dialog on a bill the way the search does, without waiting for it to close.
    BillDialog* openOn(const QString& code) {
        // The result is kept in the member because edit(), combo(), click() and isOpen() all work
        // on the dialog opened last; call openOn() before any of them.
        dialog = WindowRegistry::instance().load<BillDialog>(BillDialog::kName);
        dialog->openBill(code);
        activate(dialog);
        return dialog;
    }
    QLineEdit* edit(const char* name) { return control<QLineEdit>(dialog, name); }
    QComboBox* combo(const char* name) { return control<QComboBox>(dialog, name); }
    // The programmatic click moves no focus, so the box being edited is not left first. The
    // buttons used are SSCommand4 to settle, SSCommand1 to change and SSCommand3 to delete.
    void click(const char* name) {
        control<QPushButton>(dialog.data(), name)->click();
        settle();
    }
    // Leaving is what triggers a box's formatting and recalculation, so next must be a different
    // widget that can take the focus.
    void typeAndLeave(QLineEdit* box, const QString& text, QWidget* next) {
        focus(box);
        typeInto(box, text);
        focus(next);
    }
    // The pointer is tested before the visibility because a closed dialog may already be
    // destroyed.
    bool isOpen() const { return dialog && dialog->isVisible(); }
    // Reads the cash row with the highest number. The codes are zero-padded text, so they are cast
    // to compare as numbers. "<null>" means the row exists but the column is NULL; "<no row>"
    // means the cash book is empty.
    QString cashField(const QString& field) {
        // A column name cannot be bound as a parameter, so it is put into the SQL text; pass only
        // literal column names.
        const QVariant v = Database::open("Caixa.Mdb")
                               .scalar(QString("SELECT COALESCE(%1, '<null>') FROM Cada ORDER BY "
                                               "CAST(codigo AS INTEGER) DESC LIMIT 1")
                                           .arg(field));
        return v.isValid() ? v.toString() : "<no row>";
    }
    // Gives the cash book an existing last number, so that a settlement has to continue from it:
    // after "0000041" comes "0000042".
    void storeCashRow(const QString& number) {
        Database::open("Caixa.Mdb")
            .execute(
                "INSERT INTO Cada (codigo, A1, A2, A5) VALUES (?, '2026-03-01', 'Crédito', "
                "'1,00')",
                {number});
    }

    // Becomes null by itself when the dialog is destroyed, which lets isOpen() and the waiting
    // loops test it after a close.
    QPointer<BillDialog> dialog;
};

// "&Altera" given by its Alt shortcut takes no focus: the date box being typed in has its rule run
// first (a date that is no date becomes today's), as when it is left for another box.
TEST_F(BillDialogTest, TheAltShortcutRunsTheDateRuleOfTheBoxBeingTyped) {
    // Both rounds must end alike: with the box left beforehand the rule has already run, with the
    // box still focused the shortcut itself has to bring it about.
    for (const bool leftFirst : {true, false}) {
        SCOPED_TRACE(leftFirst ? "box left" : "box still focused");
        Database::open("Contas.Mdb").execute("DELETE FROM CADA");
        storeBill({.code = "000001", .due = "2026-03-20", .amount = "10", .supplier = "Alfa"});
        openOn("000001");
        focus(edit("D3"));
        // Selecting the old date makes the typed digits replace it. They spell 31 February 2026,
        // which does not exist, so 15 March is what must be stored.
        edit("D3")->selectAll();
        typeInto(edit("D3"), "31022026");
        if (leftFirst) focus(edit("D4"));
        // Fetched while the dialog certainly exists. The wait below tests dialog first, so this
        // raw pointer is not read once the dialog is gone.
        auto* alter = control<QPushButton>(dialog.data(), "SSCommand1");
        // The key goes to whichever box has the focus, D4 in the first round and D3 in the second,
        // never to the button.
        press(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
        // The shortcut shows the button pressed for a moment, then clicks it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog || !alter->isDown(); }, 2000));
        settle();
        EXPECT_EQ(dialogs.lastText(), "Alteração realizada com sucesso.");
        EXPECT_EQ(billField("000001", "D3"), "2026-03-15");
        // A successful change closes the dialog on its own; this covers a failed round, so that
        // the next openOn() does not start with a dialog still showing.
        if (dialog) dialog->close();
        settle();
    }
}

// G1 is today minus the due date in days, and goes negative before the due date: 15 March less 14
// March gives 1, less 25 March gives -10.
TEST_F(BillDialogTest, OpeningLoadsTheBillWithItsPaymentPreset) {
    struct Case {
        QString due;
        QString late;
    };
    const QList<Case> cases = {{"2026-03-14", "1"}, {"2026-03-15", "0"}, {"2026-03-25", "-10"}};
    for (const Case& c : cases) {
        Database::open("Contas.Mdb").execute("DELETE FROM CADA");
        // The amount is stored with one decimal and no thousands dot, so "1.234,50" in D5 and VP
        // proves that loading reformats it.
        storeBill({.code = "000001",
                   .due = c.due,
                   .document = "NF-1",
                   .amount = "1234,5",
                   .supplier = "Alfa",
                   .plan = "Energia"});
        openOn("000001");
        EXPECT_EQ(dialog->windowTitle(), "Contas");
        EXPECT_EQ(combo("D1")->currentText(), "Pagar");
        EXPECT_EQ(edit("D5")->text(), "1.234,50");
        EXPECT_EQ(edit("VP")->text(), "1.234,50");
        EXPECT_EQ(edit("PG")->text(), "15/03/2026");
        EXPECT_EQ(edit("G1")->text(), c.late);
        EXPECT_EQ(edit("G2")->text(), "0,00");
        EXPECT_EQ(edit("G3")->text(), "0,00");
        EXPECT_EQ(combo("D8")->currentText(), "Energia");
        // The focus starts in the payment date, since the paid amount is already preset to the
        // bill's amount.
        EXPECT_EQ(QApplication::focusWidget(), edit("PG"));
        dialog->close();
        settle();
    }
}

// An unknown code is no error at opening. D1 does not even get its two choices, while the payment
// date is still preset to today.
TEST_F(BillDialogTest, ACodeWithoutABillOpensEmptyAndSilent) {
    openOn("000077");
    EXPECT_EQ(combo("D1")->currentText(), "");
    EXPECT_EQ(combo("D1")->count(), 0);
    EXPECT_EQ(edit("D5")->text(), "0,00");
    EXPECT_EQ(edit("PG")->text(), "15/03/2026");
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// G3 is what was paid above the bill's amount and never drops below zero: 112,50 on 100,00 gives
// 12,50, while 90 gives 0,00 and not -10,00. The second step also proves that an earlier surplus
// is taken back.
TEST_F(BillDialogTest, InterestFollowsThePaidAmountEachTimeItIsLeft) {
    storeBill({.code = "000001", .due = "2026-03-15", .amount = "100,00"});
    openOn("000001");
    typeAndLeave(edit("VP"), "112,50", edit("DVP"));
    EXPECT_EQ(edit("G3")->text(), "12,50");
    typeAndLeave(edit("VP"), "90", edit("DVP"));
    EXPECT_EQ(edit("VP")->text(), "90,00");
    EXPECT_EQ(edit("G3")->text(), "0,00");
    // Emptied in code so that the box is left blank; a blank paid amount becomes 0,00.
    edit("VP")->clear();
    typeAndLeave(edit("VP"), "", edit("DVP"));
    EXPECT_EQ(edit("VP")->text(), "0,00");
}

// The button only gains and loses the focus here and is not clicked, so neither the description
// nor the paid amount may be reloaded from the stored bill.
TEST_F(BillDialogTest, TabbingPastVoltaKeepsTheEdits) {
    storeBill({.code = "000001", .due = "2026-03-15", .amount = "100,00"});
    openOn("000001");
    combo("D6")->setEditText("Editado");
    typeAndLeave(edit("VP"), "50", edit("DVP"));
    focus(control<QPushButton>(dialog.data(), "SSCommand5"));
    press(control<QPushButton>(dialog.data(), "SSCommand5"), Qt::Key_Tab);
    EXPECT_EQ(combo("D6")->currentText(), "Editado");
    EXPECT_EQ(edit("VP")->text(), "50,00");
}

// Each case settles a bill of 100,00 due on 10 March, then tries to settle it again. "Pagar" must
// give a "Débito" row and "Receber" a "Crédito" row, with the paid amount and not the bill's
// amount in the cash book.
TEST_F(BillDialogTest, SettlementWritesTheBillAndItsCashRow) {
    struct Case {
        QString operation;
        QStringList paidTyped;  // paid amounts typed and left, in order
        bool cashBookFilled;
        QString paid;
        QString interest;
        QString kind;
        QString cashNumber;
    };
    // The cases cross the operation with no, one or two paid amounts and with an empty or filled
    // cash book. Numbering starts at 0000001 when the book is empty.
    const QList<Case> cases = {
        {"Pagar", {}, false, "100,00", "0,00", "Débito", "0000001"},
        {"Receber", {}, true, "100,00", "0,00", "Crédito", "0000042"},
        {"Pagar", {"112,50"}, true, "112,50", "12,50", "Débito", "0000042"},
        {"Receber", {"112,50"}, false, "112,50", "12,50", "Crédito", "0000001"},
        {"Pagar", {"112,50", "90"}, false, "90,00", "0,00", "Débito", "0000001"},
        {"Receber", {"112,50", "90"}, true, "90,00", "0,00", "Crédito", "0000042"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            (c.operation + " " + c.paidTyped.join("/") + (c.cashBookFilled ? " filled" : " empty"))
                .toStdString());
        // Both tables are emptied because the bill code is reused and the number of the new cash
        // row depends on the rows already there.
        Database::open("Contas.Mdb").execute("DELETE FROM CADA");
        Database::open("Caixa.Mdb").execute("DELETE FROM Cada");
        if (c.cashBookFilled) storeCashRow("0000041");
        storeBill({.code = "000001",
                   .operation = c.operation,
                   .due = "2026-03-10",
                   .document = "NF-7",
                   .amount = "100,00",
                   .supplier = "Alfa",
                   .description = "Aluguel",
                   .type = "Boleto",
                   .plan = "Despesas"});
        openOn("000001");
        // With two amounts the last one counts: after 112,50 the surplus is 12,50, and after 90 it
        // is back to 0,00, which is what must be stored.
        for (const QString& paid : c.paidTyped) typeAndLeave(edit("VP"), paid, edit("DVP"));
        edit("DVP")->setText("CHQ-9");
        // Set without leaving the box, so G1 keeps the 5 days from 10 to 15 March; counted to this
        // payment date it would be 2.
        edit("PG")->setText("12/03/2026");
        // Drops earlier messages so that the exact list compared below holds only what this click
        // produced.
        dialogs.clear();
        click("SSCommand4");

        EXPECT_EQ(dialogs.texts(), QStringList{"Conta baixada com sucesso."});
        EXPECT_FALSE(isOpen());
        EXPECT_EQ(billField("000001", "BX"), "F");
        EXPECT_EQ(billField("000001", "VP"), c.paid);
        EXPECT_EQ(billField("000001", "DVP"), "CHQ-9");
        EXPECT_EQ(billField("000001", "G1"), "5");
        EXPECT_EQ(billField("000001", "G2"), "0,00");
        EXPECT_EQ(billField("000001", "G3"), c.interest);
        // The bill keeps the payment date entered, 12 March, while A1 of the cash row below takes
        // today, 15 March.
        EXPECT_EQ(billField("000001", "PG"), "2026-03-12");
        EXPECT_EQ(cashRows(), c.cashBookFilled ? 2 : 1);
        EXPECT_EQ(cashField("codigo"), c.cashNumber);
        EXPECT_EQ(cashField("A1"), "2026-03-15");
        EXPECT_EQ(cashField("A2"), c.kind);
        EXPECT_EQ(cashField("A3"), "NF-7");
        EXPECT_EQ(cashField("A4"), "Boleto");
        EXPECT_EQ(cashField("A5"), c.paid);
        // The cash description is the bill's own text with a fixed mark appended; the trailing
        // space is part of the stored value.
        EXPECT_EQ(cashField("A6"), "Aluguel (*) ");
        EXPECT_EQ(cashField("PLANO"), "Despesas");
        // The bill has a supplier, yet the cash row carries no name: NOME stays NULL.
        EXPECT_EQ(cashField("NOME"), "<null>");
        EXPECT_EQ(cashField("X1"), "<null>");

        // Settling it again writes nothing.
        openOn("000001");
        dialogs.clear();
        click("SSCommand4");
        EXPECT_EQ(dialogs.texts(), QStringList{"Esta conta já foi baixada."});
        EXPECT_EQ(cashRows(), c.cashBookFilled ? 2 : 1);
        EXPECT_TRUE(isOpen());
        dialog->close();
        settle();
    }
}

// Settling writes to two databases, so a failure in one must leave neither changed: the bill keeps
// its status "A" and a NULL in VP, and no cash row appears.
TEST_F(BillDialogTest, ABusyCashBookLeavesTheBillOpenAndTheDialogShown) {
    storeBill({.code = "000001", .due = "2026-03-10", .amount = "100,00"});
    openOn("000001");
    Database holder = Database::open("Caixa.Mdb");
    holder.begin();
    // Matches no row, but as a write inside an open transaction it keeps the cash book busy until
    // the rollback.
    holder.execute("DELETE FROM Cada WHERE codigo = 'x'");
    click("SSCommand4");
    // Released before the checks, so that they read the cash book as the failed settlement left
    // it.
    holder.rollback();
    EXPECT_EQ(dialogs.texts(), QStringList{busyFileText()});
    EXPECT_EQ(billField("000001", "BX"), "A");
    EXPECT_EQ(billField("000001", "VP"), "<null>");
    EXPECT_EQ(cashRows(), 0);
    EXPECT_TRUE(isOpen());
    // Once the cash book is free, a second click settles it.
    click("SSCommand4");
    EXPECT_EQ(billField("000001", "BX"), "F");
    EXPECT_EQ(cashRows(), 1);
}

TEST_F(BillDialogTest, OperationOffersOnlyPayAndReceive) {
    storeBill({.code = "000001", .due = "2026-03-10", .amount = "100,00"});
    openOn("000001");
    // With free text ruled out, the two items below are the only operations a user can choose.
    EXPECT_FALSE(combo("D1")->isEditable());
    QStringList items;
    for (int i = 0; i < combo("D1")->count(); ++i) items << combo("D1")->itemText(i);
    EXPECT_EQ(items, (QStringList{"Pagar", "Receber"}));
}

// The click must stop at the first bad field with one message, keep the dialog open and leave the
// stored bill as it was.
TEST_F(BillDialogTest, RequiredFieldsAndAmountsAreCheckedBeforeWriting) {
    struct Case {
        const char* button;
        // Runs after openOn() in each round, because the boxes it changes belong to the dialog
        // just opened.
        std::function<void()> spoil;
        QString message;
    };
    // "," has no digit and "1,2,3" has two decimal commas. Both are put in with setText(), so no
    // rule for a left box can repair them before the click.
    const QList<Case> cases = {
        {"SSCommand4", [this] { combo("D6")->setEditText(""); },
         "O campo [Histórico], não pode ficar em branco."},
        {"SSCommand1", [this] { combo("D6")->setEditText(""); },
         "O campo [Histórico], não pode ficar em branco."},
        {"SSCommand4", [this] { edit("VP")->setText(","); },
         "O valor informado não é um valor válido."},
        {"SSCommand1", [this] { edit("D5")->setText("1,2,3"); },
         "O valor informado não é um valor válido."},
    };
    // Stored once for the whole loop: a refused click writes nothing, so the rounds can share it.
    storeBill({.code = "000001", .due = "2026-03-10", .amount = "100,00"});
    for (const Case& c : cases) {
        openOn("000001");
        c.spoil();
        dialogs.clear();
        click(c.button);
        EXPECT_EQ(dialogs.texts(), QStringList{c.message}) << c.button;
        EXPECT_TRUE(isOpen());
        EXPECT_EQ(billField("000001", "BX"), "A");
        EXPECT_EQ(billField("000001", "D6"), "Conta");
        dialog->close();
        settle();
    }
    // Operation and description both empty: only the operation is named.
    openOn("000077");
    click("SSCommand1");
    EXPECT_EQ(dialogs.lastText(), "O campo [Operação], não pode ficar em branco.");
    // The focus goes to the field named in the message.
    EXPECT_EQ(QApplication::focusWidget(), combo("D1"));
}

TEST_F(BillDialogTest, ChangeRewritesTheBillAndRebuildsTheSearchList) {
    storeBill({.code = "000001", .due = "2026-03-15", .amount = "10,00"});
    storeBill({.code = "000002", .due = "2026-03-15", .amount = "20,00"});
    auto* search = static_cast<BillSearchWindow*>(open("BUSCON"));
    // The list has to be filled before the change, otherwise there would be nothing to rebuild.
    // Both bills are due today, the range the search window opens with.
    search->searchByDate();
    openOn("000001");
    // Moves the bill out of the listed range of 15 March only, so the rebuilt list must drop it
    // and keep 000002 with its 20,00.
    edit("D3")->setText("20/03/2026");
    edit("D4")->setText("NF-NOVA");
    click("SSCommand1");
    EXPECT_EQ(dialogs.lastText(), "Alteração realizada com sucesso.");
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(billField("000001", "D3"), "2026-03-20");
    EXPECT_EQ(billField("000001", "D4"), "NF-NOVA");
    EXPECT_EQ(billField("000001", "BX"), "A");
    auto* grid = control<QTableWidget>(search, "Grid1");
    EXPECT_EQ(gridColumn(grid, 5), QStringList{"000002"});
    // The count and the total follow the rebuilt list.
    EXPECT_EQ(control<QLabel>(search, "D11")->text(), "20,00");
    EXPECT_EQ(control<QLabel>(search, "NN")->text(), "1");
}

// Three steps that build on each other: a refused question keeps bill and dialog, a confirmed one
// removes the bill, and a last attempt finds nothing left.
TEST_F(BillDialogTest, DeletionAsksFirst) {
    storeBill({.code = "000001", .due = "2026-03-15", .amount = "10,00"});
    openOn("000001");
    dialogs.answerNo();
    click("SSCommand3");
    EXPECT_EQ(dialogs.lastText(), "Deseja realmente apagar está conta?");
    EXPECT_TRUE(isOpen());
    EXPECT_EQ(billField("000001", "BX"), "A");

    dialogs.answerYes();
    click("SSCommand3");
    EXPECT_EQ(dialogs.lastText(), "Exclusão realizada com sucesso.");
    EXPECT_EQ(billField("000001", "BX"), "<no bill>");
    EXPECT_FALSE(isOpen());

    // Opened when the bill is already gone, so this counts as nothing to delete and the dialog
    // closes. A bill that disappears while it is shown is treated differently: the dialog stays
    // open.
    openOn("000001");
    dialogs.answerYes();
    click("SSCommand3");
    EXPECT_EQ(dialogs.lastText(), "Não há lançamento para apagar.");
    EXPECT_FALSE(isOpen());
}

// The dialog shows a bill another station then changes or deletes: its settle, change or delete
// writes nothing, says which bill, and the dialog shows the bill as it now is.
TEST_F(BillDialogTest, ABillChangedOrDeletedAtAnotherStationIsRefusedAndShownAsItNowIs) {
    const QString settled =
        "UPDATE CADA SET BX = 'F', VP = '100,00', PG = '2026-03-15' "
        "WHERE CODIGO = '000002'";
    const QString corrected = "UPDATE CADA SET D5 = '200,00' WHERE CODIGO = '000002'";
    const QString deleted = "DELETE FROM CADA WHERE CODIGO = '000002'";
    const QString changedText = "A conta 000002 foi alterada em outra estação; nada foi gravado.";
    const QString deletedText = "A conta 000002 foi excluída em outra estação; nada foi gravado.";
    struct Case {
        const char* button;
        QString byOther;
        QString said;
        QString storedStatus;  // "<no bill>" when gone
        QString shownOperation;
        QString shownAmount;
    };
    // The shown amount follows the other station: 200,00 after the correction, 100,00 after the
    // settlement, and the empty state with 0,00 after the deletion.
    const Case cases[] = {
        {"SSCommand4", corrected, changedText, "A", "Pagar", "200,00"},
        {"SSCommand1", settled, changedText, "F", "Pagar", "100,00"},
        {"SSCommand3", settled, changedText, "F", "Pagar", "100,00"},
        {"SSCommand4", deleted, deletedText, "<no bill>", "", "0,00"},
        {"SSCommand1", deleted, deletedText, "<no bill>", "", "0,00"},
        {"SSCommand3", deleted, deletedText, "<no bill>", "", "0,00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 after %2").arg(c.button, c.byOther).toStdString());
        exec("Contas.Mdb", "DELETE FROM CADA");
        storeBill({.code = "000002", .due = "2026-03-10", .document = "NF-2", .amount = "100,00"});
        openOn("000002");
        // An unsaved edit that must neither reach the database nor survive in the box once the
        // bill is reloaded.
        edit("D4")->setText("NF-TYPED");
        // Has to come after openOn(), so that the dialog holds an outdated copy of the bill when
        // the button is clicked.
        exec("Contas.Mdb", c.byOther);
        // Read after the other station's write, so it is "NF-2" or "<no bill>"; an unchanged value
        // after the click proves that "NF-TYPED" was not written.
        const QString storedDocument = billField("000002", "D4");
        dialogs.clear();
        // Only the deletion asks a question. It comes before the refusal, which is why it is put
        // first in the expected messages.
        if (QString(c.button) == "SSCommand3") dialogs.answerYes();
        click(c.button);

        QStringList said{c.said};
        if (QString(c.button) == "SSCommand3") said.prepend("Deseja realmente apagar está conta?");
        EXPECT_EQ(dialogs.texts(), said);
        EXPECT_EQ(billField("000002", "BX"), c.storedStatus);
        EXPECT_EQ(billField("000002", "D4"), storedDocument);
        EXPECT_EQ(cashRows(), 0);
        // Stops the test here on failure, because the checks below reach the boxes through the
        // dialog.
        ASSERT_TRUE(isOpen());
        EXPECT_EQ(combo("D1")->currentText(), c.shownOperation);
        EXPECT_EQ(edit("D5")->text(), c.shownAmount);
        EXPECT_EQ(edit("VP")->text(), c.shownAmount);
        EXPECT_EQ(edit("D4")->text(), c.storedStatus == "<no bill>" ? "" : "NF-2");
        dialog->close();
        settle();
    }
}

// Once it shows the bill as it now is, the dialog settles it at that amount.
TEST_F(BillDialogTest, AfterARefusalTheBillIsSettledAsItNowIs) {
    storeBill({.code = "000002", .due = "2026-03-10", .document = "NF-2", .amount = "100,00"});
    openOn("000002");
    exec("Contas.Mdb", "UPDATE CADA SET D5 = '200,00' WHERE CODIGO = '000002'");
    // This click is refused, but it also reloads the bill, so the second click works from the new
    // amount.
    click("SSCommand4");
    ASSERT_EQ(billField("000002", "BX"), "A");
    dialogs.clear();
    click("SSCommand4");
    EXPECT_EQ(dialogs.texts(), QStringList{"Conta baixada com sucesso."});
    EXPECT_EQ(billField("000002", "BX"), "F");
    // Both the bill and the cash row take 200,00, so the preset paid amount was renewed with the
    // bill and did not stay at 100,00.
    EXPECT_EQ(billField("000002", "VP"), "200,00");
    EXPECT_EQ(cashField("A5"), "200,00");
}

}  // namespace
}  // namespace zelvora
