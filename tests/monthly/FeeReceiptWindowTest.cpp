/*
 * Drives the receipt window as an operator does: leaving the customer's name loads the open
 * installments, a double click chooses one, and the save books the payment, reports it and then
 * prints by the company's channel. Amounts, refusals, busy files, changes made at other stations
 * and printer failures are tried along that path. Results are read both from the window and from
 * the database files, because a message alone does not prove that nothing was written. The company
 * record has to be saved before the window opens, and a new receipt needs "mnuNovo" or a freshly
 * opened window after a save.
 */
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "data/Database.h"
#include "monthly/FeeReceipts.h"
#include "monthly/MonthlyRegister.h"
#include "printing/Printout.h"
#include "shell/common/AmountBox.h"
#include "shell/common/Guard.h"
#include "shell/common/WindowRegistry.h"
#include "shell/company/CompanyRecord.h"
#include "support/ZelvoraTest.h"

namespace zelvora {
namespace {

using namespace test;

// Reads the record first and changes three fields, so the rest of the company's data is written
// back as it was.
void setCompany(const QString& channel, const QString& fontSize) {
    CompanyRecord company = CompanyRecord::read();
    company.printerChannel = channel;
    company.fontSize = fontSize;
    company.address = "Rua A, 1";
    company.write();
}

// Holds the steps the tests share. The fixture is built anew for each test, so window starts as
// null and is set by openWindow or by the test itself.
class FeeReceiptWindowTest : public ZelvoraTest {
  protected:
    // The order of the saves fixes the ledger numbers that the tests rely on: Ana's installments
    // take 000001 and 000002, Bia's takes 000003, and the next one saved gets 000004.
    void SetUp() override {
        ZelvoraTest::SetUp();
        MonthlyCustomerRecord ana;
        ana.name = "Ana";
        ana.plate = "ABC1234";
        ana.model = "GOL";
        ana.fee = "150";
        ana.dueDay = "05";
        ana.document = "111.222.333-44";
        MonthlyRegister::save(
            ana, {{"ABC1234", "GOL"}, {"XYZ9876", "UNO"}},
            {{{}, "05/03/2026", "150,00", "Em aberto"}, {{}, "05/04/2026", "150,00", "Em aberto"}});
        MonthlyCustomerRecord bia;
        bia.name = "Bia";
        bia.fee = "90";
        MonthlyRegister::save(bia, {}, {{{}, "05/03/2026", "90,00", "Em aberto"}});
    }
    // The channel and font size go in before the window opens, since the window shows the channel
    // as soon as it is loaded.
    void openWindow(const QString& channel = "LPT1", const QString& fontSize = "10") {
        setCompany(channel, fontSize);
        window = open("RECIBO");
        ASSERT_NE(window, nullptr);
    }
    template <typename T = QLineEdit>
    T* box(const char* name) {
        return control<T>(window, name);
    }
    // The load happens when the name box loses the focus, so the box has to receive it first;
    // setEditText alone would load nothing.
    void chooseCustomer(const QString& name) {
        auto* a1 = box<QComboBox>("A1");
        focus(a1);
        a1->setEditText(name);
        focus(box("a12"));
    }
    // Raises the grid's own signal instead of placing a mouse on a cell, then lets pending events
    // run before the caller looks at the boxes. The row must be one the list now shows.
    void chooseInstallment(int row) {
        auto* grid = box<QTableWidget>("Grid3");
        emit grid->cellDoubleClicked(row, 0);
        settle();
    }
    void save() { mouseClick(box<QPushButton>("Command16")); }
    // Counts the cash entries in the file itself. With receiptRows it shows whether a save wrote
    // anything, whatever the window says.
    int cashRows() {
        return Database::open("Caixa.Mdb").scalar("SELECT COUNT(*) FROM Cada").toInt();
    }
    int receiptRows() {
        return Database::open("CADA.mdb").scalar("SELECT COUNT(*) FROM PEDIDO").toInt();
    }

    QWidget* window = nullptr;
};

TEST_F(FeeReceiptWindowTest, LeavingTheNameLoadsPlatesFeeAndOpenInstallments) {
    openWindow();
    EXPECT_EQ(window->windowTitle(), "Recibo de mensalista");
    // The tests run on a fixed day, 15/03/2026, which is also the date offered for the receipt.
    EXPECT_EQ(box("a5")->text(), "15/03/2026");
    EXPECT_EQ(box<QLabel>("Label2")->text(), "LPT1");
    EXPECT_EQ(box("N2")->text(), "Rua A, 1");
    // Typed in lower case although the customer is stored as "Ana", so the lookup has to ignore
    // case.
    chooseCustomer("ana");
    EXPECT_EQ(box<QComboBox>("A3")->currentText(), "ABC1234");
    EXPECT_EQ(box<QComboBox>("A3")->count(), 2);
    EXPECT_EQ(box<QComboBox>("A2")->itemText(1), "UNO");
    EXPECT_EQ(box("Text2")->text(), "05");
    EXPECT_EQ(box("a12")->text(), "111.222.333-44");
    auto* grid = box<QTableWidget>("Grid3");
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->item(0, 0)->text(), "05/03/2026");
    EXPECT_EQ(grid->item(0, 3)->text(), "000001");
    // The sum of the open installments listed: 150,00 + 150,00. Loading the customer again must
    // replace this figure and not add to it, which would give 600,00.
    EXPECT_EQ(box("tpp")->text(), "300,00");
    chooseCustomer("ana");  // the same customer twice shows the same
    EXPECT_EQ(box("tpp")->text(), "300,00");
    EXPECT_EQ(grid->rowCount(), 2);

    chooseInstallment(1);
    // The second row carries ledger number 000002, and that number is what marks the installment
    // as chosen.
    EXPECT_EQ(box("nrcd")->text(), "000002");
    EXPECT_EQ(box("A11")->text(), "150,00");
}

TEST_F(FeeReceiptWindowTest, AFailedReadAtTheLoadIsReported) {
    setCompany("LPT1", "10");
    // The load reads from these three files, and each one is made busy in turn.
    for (const char* busy : {"CADA.mdb", "a5us.Mdb", "c15.mdb"}) {
        SCOPED_TRACE(busy);
        dialogs.clear();
        {
            // holder lives only in this block, so the lock covers the opening of the window and
            // nothing after it.
            Database holder = Database::open(busy);
            holder.execute("BEGIN EXCLUSIVE");
            window = open("RECIBO");
        }
        // The whole list is compared, so a second message for the same failure would fail the
        // test. That is why the dialogs are cleared at the start of each pass.
        EXPECT_EQ(dialogs.texts(), QStringList{"Operação não realizada."});
        window->close();
        settle();
    }
}

TEST_F(FeeReceiptWindowTest, SubTotalAndTotalAreComputedExactly) {
    openWindow();
    box("A7")->setText("100,1");
    box("A8")->setText("50,4");
    // Entering the sub-total is what computes it: 100,1 + 50,4 = 150,50.
    focus(box("A9"));
    EXPECT_EQ(box("A9")->text(), "150,50");  // a computed sum is written in the amount pattern
    box("A10")->setText("x");                // not an amount: counts as zero
    focus(box("A11"));
    EXPECT_EQ(box("A11")->text(), "150,50");
    focus(box("A10"));
    // The point followed by three digits marks thousands, so the total becomes 150,50 + 1.000,00 =
    // 1.150,50 and not 151,50.
    box("A10")->setText("1.000");
    focus(box("a5"));
    EXPECT_EQ(box("A11")->text(), "1.150,50");  // left: the amount pattern
    box("A10")->clear();
    // The box is entered and left again because the empty text turns into 0,00 only on leaving.
    focus(box("A10"));
    focus(box("a5"));
    EXPECT_EQ(box("A10")->text(), "0,00");
}

// The total computed on entering is replaced by an amount pasted with the context menu's "Colar":
// coming back from the menu is no entering, so the sum is not put back before the paste.
TEST_F(FeeReceiptWindowTest, ColarReplacesTheComputedTotal) {
    openWindow();
    box("A9")->setText("150");
    focus(box("A11"));
    EXPECT_EQ(box("A11")->text(), "150,00");
    // With the whole text selected the paste replaces the computed 150,00; otherwise it would be
    // inserted into it.
    box("A11")->selectAll();
    // The currency sign is part of the copied text, and the box is expected to keep the amount
    // alone.
    QApplication::clipboard()->setText("R$ 1.250,00");
    chooseFromContextMenu(box("A11"), QKeySequence::Paste);
    EXPECT_EQ(box("A11")->text(), "1.250,00");
    focus(box("a5"));
    // An empty list proves that leaving the box raised no complaint about the pasted text.
    EXPECT_EQ(dialogs.texts(), QStringList{});
    EXPECT_EQ(AmountBox::of(box("A11"))->amount(), Money::fromReais(1250));
}

// The total is the chosen installment's amount (or the sub-total typed) plus the fine, whatever
// the order the boxes are visited in; the save books the total shown.
TEST_F(FeeReceiptWindowTest, AFineIsAddedToTheChosenInstallment) {
    MonthlyCustomerRecord caio;
    caio.name = "Caio";
    // With 200 here and 250,00 in the ledger, a total wrongly taken from the customer's fee would
    // show up at once.
    caio.fee = "200";  // the installment was built for another fee
    MonthlyRegister::save(caio, {}, {{{}, "10/03/2026", "250,00", "Em aberto"}});
    struct Step {
        const char* box;
        QString typed;  // null: the box is only passed through
    };
    struct Case {
        const char* what;
        QList<Step> before;  // typed before the installment is chosen
        QList<Step> after;   // typed after it, each box then left by a click on the date
        QString subtotal, fine, total;
    };
    // The amounts follow one sum. In the case through the sub-total, 250 + 30 of extra gives
    // 280,00, and the fine of 1000 brings the total to 1.280,00. A fine typed twice counts once,
    // with its last value: 250 + 20 = 270,00.
    const QList<Case> cases = {
        {"fine after choosing", {}, {{"A10", "12,50"}}, "250,00", "12,50", "262,50"},
        {"sub-total typed", {}, {{"A9", "300"}, {"A10", "10"}}, "300,00", "10,00", "310,00"},
        {"fine changed twice", {}, {{"A10", "12,50"}, {"A10", "20"}}, "250,00", "20,00", "270,00"},
        {"fine emptied", {}, {{"A10", "12,50"}, {"A10", ""}}, "250,00", "0,00", "250,00"},
        {"extra, then through the sub-total to the fine",
         {},
         {{"A8", "30"}, {"A9", QString()}, {"A10", "1000"}},
         "280,00",
         "1.000,00",
         "1.280,00"},
        {"extra and fine before choosing",
         {{"A8", "30"}, {"A10", "5"}},
         {},
         "280,00",
         "5,00",
         "285,00"},
    };
    // This channel prints nothing, so the last message after a save is the one about the posting.
    openWindow("none");
    const auto type = [&](const Step& step) {
        focus(box(step.box));
        // An empty text that is not null still clears the box; the "fine emptied" case depends on
        // that difference.
        if (!step.typed.isNull()) {
            box(step.box)->clear();
            typeInto(box(step.box), step.typed);
        }
        focus(box("a5"), Qt::MouseFocusReason);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without a new receipt the second case would be refused as already saved.
        window->findChild<QAction*>("mnuNovo")->trigger();
        settle();
        // The case before has paid the installment. It is opened again before the customer is
        // chosen, because the list is filled at that moment and shows open installments.
        Database::open("mensa2.MDB").execute("UPDATE cada SET status = 'Em aberto'");
        chooseCustomer("Caio");
        for (const Step& step : c.before) type(step);
        chooseInstallment(0);
        for (const Step& step : c.after) type(step);
        EXPECT_EQ(box("A9")->text(), c.subtotal);
        EXPECT_EQ(box("A10")->text(), c.fine);
        EXPECT_EQ(box("A11")->text(), c.total);
        // Entering the total computes the same figure, written as an amount.
        focus(box("A11"));
        EXPECT_EQ(box("A11")->text(), c.total);
        box<QComboBox>("A6")->setEditText("MARIA");
        save();
        EXPECT_EQ(dialogs.lastText(), "Baixa registrada.");
        // Each case adds a cash row, so the newest one belongs to this save.
        const auto cash =
            Database::open("Caixa.Mdb").first("SELECT A5 FROM Cada ORDER BY rowid DESC LIMIT 1");
        ASSERT_TRUE(cash);
        // Compared as amounts, so the way the figure is written in the cash file does not matter.
        EXPECT_EQ(Money::parse(cash->value("A5")), Money::parse(c.total));
    }
}

TEST_F(FeeReceiptWindowTest, ATotalMustBeAboveZero) {
    openWindow();
    chooseCustomer("Ana");
    chooseInstallment(0);
    // With an installment and an employee in place, the total is the only ground left for a
    // refusal.
    box<QComboBox>("A6")->setEditText("MARIA");
    // A minus sign cannot be typed into an amount box.
    focus(box("A11"));
    box("A11")->clear();
    typeInto(box("A11"), "-5");
    EXPECT_EQ(box("A11")->text(), "5");
    // Nor does one put there otherwise pass: the box refuses a negative amount as any text that
    // is no amount it takes, and the window a total of zero.
    struct Case {
        const char* total;
        QString refusal;
    };
    // One cent below zero and zero itself mark the border between the two refusals.
    const Case cases[] = {{"-5", kNotAnAmountMessage},
                          {"-0,01", kNotAnAmountMessage},
                          {"0,00", "Sem valor  total, verifique."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        box("A11")->setText(c.total);
        save();
        EXPECT_EQ(dialogs.lastText(), c.refusal);
        EXPECT_EQ(cashRows(), 0);
        EXPECT_EQ(receiptRows(), 0);
    }
    // Both of Ana's installments are still open, so the refused saves did not touch the ledger
    // either.
    EXPECT_EQ(FeeReceipts::openInstallments("Ana").size(), 2);
}

TEST_F(FeeReceiptWindowTest, TheAmountBoxesReadATypedAmountAsTheRegistersFeeBox) {
    openWindow();
    chooseCustomer("Ana");
    EXPECT_EQ(box("A7")->text(), "150,00");  // the stored "150" in the amount pattern
    QWidget* receipt = window;
    QWidget* reg = open("CADASTRO");
    struct Case {
        QString typed;
        QString shown;  // the box left, in the amount pattern
    };
    // A point is read by what follows it: before a single digit it is a decimal mark, so 2.5
    // becomes 2,50, while before three digits it marks thousands, so 1.000 stays one thousand.
    const QList<Case> cases = {
        {"2.5", "2,50"}, {"1.000", "1.000,00"}, {"1.250,00", "1.250,00"}, {"12,5", "12,50"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Two windows are open, and the boxes get their entering and leaving only in the active
        // one.
        activate(reg);
        auto* fee = control<QLineEdit>(reg, "A17");
        focus(fee);
        fee->clear();
        typeInto(fee, c.typed);
        focus(control<QLineEdit>(reg, "A10"));
        EXPECT_EQ(fee->text(), c.shown);

        activate(receipt);
        focus(box("A8"));
        box("A8")->clear();
        typeInto(box("A8"), c.typed);
        focus(box("A9"));  // the sub-total takes fee + extra
        EXPECT_EQ(box("A8")->text(), c.shown);
        // First compared by value while the sub-total still has the focus, then as text once it is
        // left. For 2.5 the sum is 150,00 + 2,50 = 152,50.
        EXPECT_EQ(Money::parse(box("A9")->text()),
                  Money::fromCents(15000) + *Money::parse(c.shown));
        focus(box("A10"));
        EXPECT_EQ(box("A9")->text(), (Money::fromCents(15000) + *Money::parse(c.shown)).format());
    }
}

// The receipt pays the installment its list showed, or nothing.
TEST_F(FeeReceiptWindowTest, StateRacesPayNothingTheListDidNotShow) {
    MonthlyCustomerRecord bruno;
    bruno.name = "Bruno";
    bruno.fee = "200";
    // Saving Bruno replaces his schedule, so each case starts from the same open installment
    // whatever the case before did to it.
    const auto restoreBruno = [&] {  // one installment, numbered 000004
        MonthlyRegister::save(bruno, {}, {{{}, "10/11/2026", "200,00", "Em aberto"}});
    };
    // Another station holds the file for the length of the change.
    const auto lock = [](const char* file) {
        Database holder = Database::open(file);
        holder.execute("BEGIN EXCLUSIVE");
        return holder;
    };
    struct Case {
        const char* what;
        std::function<void()> change;  // after the installment was chosen
        QString message;               // of the save
        QStringList listedAfter;       // the due dates the list shows after the save
    };
    const QList<Case> cases = {
        {"the register rebuilt the schedule, the new installment took the number",
         [&] {
             // The new row has the same number but another due date and amount, so a check of the
             // number alone would pay the wrong installment.
             MonthlyRegister::save(bruno, {}, {{{}, "10/01/2027", "300,00", "Em aberto"}});
         },
         "O lançamento da parcela 000004 de Bruno foi alterado em outra estação; nada foi "
         "gravado.",
         {"10/01/2027"}},
        {"the amount changed",
         [] {
             // Only the amount differs here; number and due date still match what the list showed.
             Database::open("mensa2.MDB")
                 .execute("UPDATE cada SET valor = '250,00' WHERE cd = ?", {QString("000004")});
         },
         "O lançamento da parcela 000004 de Bruno foi alterado em outra estação; nada foi "
         "gravado.",
         {"10/11/2026"}},
        {"the installment was removed",
         [] {
             Database::open("mensa2.MDB")
                 .execute("DELETE FROM cada WHERE cd = ?", {QString("000004")});
         },
         "O lançamento da parcela 000004 de Bruno foi excluído em outra estação; nada foi "
         "gravado.",
         {}},
        {"the customer read again while the ledger was busy",
         [&] {
             // The failed read empties the list and drops the chosen number, so the later save
             // finds nothing to pay and asks for a choice instead of reporting a conflict.
             auto holder = lock("mensa2.MDB");
             chooseCustomer("Bruno");
             EXPECT_EQ(dialogs.lastText(), busyFileText("mensa2.MDB"));
             EXPECT_EQ(box<QTableWidget>("Grid3")->rowCount(), 0);
             EXPECT_EQ(box("nrcd")->text(), "");
         },
         "De um duplo clique na parcela a receber.",
         {}},
        {"another customer read while the plates were busy",
         [&] {
             // Here another file fails, yet the choice must go as well: Bruno's installment may
             // not stay chosen under Ana's name.
             auto holder = lock("PLACA.MDB");
             chooseCustomer("Ana");
             EXPECT_EQ(dialogs.lastText(), busyFileText("PLACA.MDB"));
             EXPECT_EQ(box("nrcd")->text(), "");
         },
         "De um duplo clique na parcela a receber.",
         {}},
    };
    openWindow("none");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restoreBruno();
        window->findChild<QAction*>("mnuNovo")->trigger();
        settle();
        chooseCustomer("Bruno");
        chooseInstallment(0);
        // The changes below address number 000004, so a case with another number chosen would
        // prove nothing.
        ASSERT_EQ(box("nrcd")->text(), "000004");
        box<QComboBox>("A6")->setEditText("MARIA");
        c.change();
        save();
        EXPECT_EQ(dialogs.lastText(), c.message);
        EXPECT_EQ(cashRows(), 0);
        EXPECT_EQ(receiptRows(), 0);
        // Counts over the whole ledger, so a payment put on some other customer's installment
        // would be noticed too.
        EXPECT_EQ(Database::open("mensa2.MDB")
                      .scalar("SELECT COUNT(*) FROM cada WHERE status = 'Pago'")
                      .toInt(),
                  0);
        QStringList listed;
        auto* grid = box<QTableWidget>("Grid3");
        // Read from the grid after the save, because a reported conflict also has to bring the
        // list up to date.
        for (int row = 0; row < grid->rowCount(); ++row) listed << grid->item(row, 0)->text();
        EXPECT_EQ(listed, c.listedAfter);
    }
}

TEST_F(FeeReceiptWindowTest, AReceiptDateThatIsNoDateBecomesToday) {
    openWindow();
    // The first text has day, month and year but names a day February does not have; the second is
    // incomplete.
    for (const QString& typed : {QString("31/02/2026"), QString("05/1")}) {
        focus(box("a5"));
        box("a5")->setText(typed);
        focus(box("A4"));
        EXPECT_EQ(box("a5")->text(), "15/03/2026") << typed.toStdString();
    }
    focus(box("a5"));
    // A real date is kept even though it lies before today.
    box("a5")->setText("05/12/2024");
    focus(box("A4"));
    EXPECT_EQ(box("a5")->text(), "05/12/2024");
}

TEST_F(FeeReceiptWindowTest, CopiesAreOneOrTwo) {
    openWindow();
    focus(box("nv"));
    box("nv")->setText("3");
    focus(box("a5"));
    // The entry of 3 is refused when the box is left, and the count falls back to 1.
    EXPECT_EQ(dialogs.lastText(), "Somente 1 ou 2.");
    EXPECT_EQ(box("nv")->text(), "1");
}

TEST_F(FeeReceiptWindowTest, EachRefusalWritesNothing) {
    openWindow();
    struct Case {
        const char* what;
        std::function<void()> arrange;
        QString message;
    };
    // The cases share one receipt and build on each other, so their order matters: the installment
    // chosen in the second stays chosen for those after it, and the third expects the 0,00 that
    // the second's save left behind.
    const QList<Case> cases = {
        {"no installment chosen", [] {}, "De um duplo clique na parcela a receber."},
        {"zero total",
         [&] {
             chooseInstallment(0);
             box("A11")->setText("");
         },
         "Sem valor  total, verifique."},
        {"total not an amount",
         [&] {
             EXPECT_EQ(box("A11")->text(), "0,00");  // the empty total was shown as zero
             box("A11")->setText("abc");
         },
         "Sem valor  total, verifique."},
        {"no employee",
         [&] {
             // A valid total lets the save get past the amount check and reach the missing
             // employee.
             box("A11")->setText("150");
             box<QComboBox>("A6")->setEditText("");
         },
         "Digite o nome do funcionário."},
    };
    chooseCustomer("Ana");
    for (const Case& c : cases) {
        c.arrange();
        save();
        EXPECT_EQ(dialogs.lastText(), c.message) << c.what;
        EXPECT_EQ(cashRows(), 0) << c.what;
        EXPECT_EQ(receiptRows(), 0) << c.what;
    }
    // After the last refusal the focus rests on the box that has to be filled in.
    EXPECT_EQ(QApplication::focusWidget(), box<QComboBox>("A6"));
}

TEST_F(FeeReceiptWindowTest, AChangeOfCustomerDropsTheChosenInstallment) {
    openWindow();
    chooseCustomer("Ana");
    chooseInstallment(0);
    chooseCustomer("Bia");
    EXPECT_EQ(box("nrcd")->text(), "");
    EXPECT_EQ(box("A11")->text(), "0,00");
    // The employee is filled in, so the refusal can only come from the dropped installment.
    box<QComboBox>("A6")->setEditText("MARIA");
    save();
    EXPECT_EQ(dialogs.lastText(), "De um duplo clique na parcela a receber.");
    EXPECT_EQ(cashRows(), 0);
}

// Another station paid the chosen installment a moment before: the operator is told so, nothing
// is written, and the list shows the open installments as the ledger now holds them.
TEST_F(FeeReceiptWindowTest, AnInstallmentPaidAtAnotherStationIsSaidAndNotPaidTwice) {
    openWindow();
    chooseCustomer("Ana");
    chooseInstallment(0);
    box<QComboBox>("A6")->setEditText("MARIA");
    // The other station's receipt: its cash credit, the installment paid, its receipt row.
    FeePayment other{"Ana",
                     {"000001", "05/03/2026", "150,00", "Em aberto"},
                     "ABC1234",
                     "GOL",
                     Money::fromCents(15000),
                     QDate(2026, 3, 15),
                     QDate(2026, 3, 15),
                     QTime(10, 0)};
    ASSERT_TRUE(FeeReceipts::post(other).posted);
    save();
    EXPECT_EQ(dialogs.lastText(),
              "O lançamento da parcela 000001 de Ana foi alterado em outra estação; nada foi "
              "gravado.");
    // The one cash row and the one receipt row are the other station's.
    EXPECT_EQ(cashRows(), 1);
    EXPECT_EQ(receiptRows(), 1);
    auto* grid = box<QTableWidget>("Grid3");
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 3)->text(), "000002");
    EXPECT_EQ(box("nrcd")->text(), "");
    // The total of the list has fallen from 300,00 to the 150,00 of installment 000002.
    EXPECT_EQ(box("tpp")->text(), "150,00");
}

TEST_F(FeeReceiptWindowTest, SavePostsPrintsOnThePortAndRefusesASecondSave) {
    // The empty font size is shown in the window as 9 after the save.
    openWindow("LPT1", "");
    chooseCustomer("Ana");
    chooseInstallment(0);
    box<QComboBox>("A6")->setEditText("MARIA");
    box("nv")->setText("2");
    // The answer is set before the save, because the question about printing comes up while the
    // save runs.
    dialogs.answerYes();
    save();
    EXPECT_TRUE(dialogs.wasShown("Baixa registrada."));
    EXPECT_EQ(dialogs.lastText(), "Confirma a impressão (Matrial)?");
    EXPECT_EQ(box("NNN")->text(), "00001");
    EXPECT_EQ(box("X5")->text(), "9");
    // Both copies go out as a single job, with 36 + 35 = 71 line ends.
    ASSERT_EQ(port.jobs.size(), 1);
    EXPECT_EQ(port.all().count("\r\n"), 71);
    EXPECT_TRUE(port.all().contains("NR: 00001"));
    EXPECT_EQ(cashRows(), 1);

    // A saved receipt stays locked: the second save adds no cash row and sends no second job.
    save();
    EXPECT_EQ(dialogs.lastText(), "Este recibo já foi incluido.");
    EXPECT_EQ(cashRows(), 1);
    EXPECT_EQ(port.jobs.size(), 1);
}

TEST_F(FeeReceiptWindowTest, APortFailureKeepsThePostings) {
    openWindow("LPT1");
    // The payment is posted before the printing starts, so a port that fails leaves one cash row
    // and one receipt row. The receipt still counts as saved, which keeps a retry from booking the
    // money twice.
    port.fail = true;
    chooseCustomer("Ana");
    chooseInstallment(0);
    box<QComboBox>("A6")->setEditText("MARIA");
    dialogs.answerYes();
    save();
    EXPECT_EQ(dialogs.lastText(), "Operação não realizada, verifique a impressora. ");
    EXPECT_EQ(cashRows(), 1);
    EXPECT_EQ(receiptRows(), 1);
    save();
    EXPECT_EQ(dialogs.lastText(), "Este recibo já foi incluido.");
    EXPECT_EQ(cashRows(), 1);
}

TEST_F(FeeReceiptWindowTest, SystemPrinterWithAnEmptyFontSizePrintsInNine) {
    openWindow("USB", "");
    chooseCustomer("Ana");
    chooseInstallment(0);
    box<QComboBox>("A6")->setEditText("MARIA");
    dialogs.answerYes();
    save();
    EXPECT_TRUE(dialogs.wasShown("Confirma a impressão (USB)?"));
    ASSERT_EQ(printer.documents.size(), 1);
    // The style is checked on the first line of the first page.
    const auto& first = printer.documents[0].pages[0][0];
    EXPECT_EQ(first.family, "ARIAL");
    EXPECT_EQ(first.points, 9);
    EXPECT_TRUE(first.bold);
    EXPECT_TRUE(printer.lines().contains("                NR: 00001"));
    EXPECT_EQ(printer.lines().last(), " ");
}

// The font size is read as every system-printer print of the program reads it: a size that is
// not one prints at 9, as an empty one does.
TEST_F(FeeReceiptWindowTest, SystemPrinterWithAnUnusableFontSizePrintsInNine) {
    // Each size gets a customer of its own, so the payment made in the first pass does not change
    // the list used in the second.
    const QList<std::pair<const char*, const char*>> cases = {{"ab", "Ana"}, {"0", "Bia"}};
    for (const auto& [size, customer] : cases) {
        SCOPED_TRACE(size);
        // Emptied in each pass so that the count of one document refers to this save alone.
        printer.documents.clear();
        openWindow("USB", size);
        chooseCustomer(customer);
        chooseInstallment(0);
        box<QComboBox>("A6")->setEditText("MARIA");
        dialogs.answerYes();
        save();
        ASSERT_EQ(printer.documents.size(), 1);
        EXPECT_EQ(printer.documents[0].pages[0][0].points, 9);
        EXPECT_FALSE(dialogs.wasShown(kPrintFailedMessage));
        // The form is unloaded so that the next pass opens it afresh with the other font size.
        static_cast<FormWindow*>(window)->unload();
        settle();
    }
}

// One way the page printer can refuse, with the message the operator should then see. The name
// becomes part of the test's name, so it may hold only letters, digits and underscores.
struct PrinterRefusal {
    const char* name;
    PagePrinter::Result result;
    const char* message;
};

// Takes the customers and helpers of the window tests and adds the parameter, so that each result
// runs through the same steps.
class FeeReceiptPrinterRefusalTest : public FeeReceiptWindowTest,
                                     public ::testing::WithParamInterface<PrinterRefusal> {};

TEST_P(FeeReceiptPrinterRefusalTest, TellsWhyAndKeepsThePostings) {
    openWindow("USB", "10");
    // Set before the save, because the printer's answer is given while the save runs.
    printer.result = GetParam().result;
    chooseCustomer("Ana");
    chooseInstallment(0);
    box<QComboBox>("A6")->setEditText("MARIA");
    dialogs.answerYes();
    save();
    EXPECT_EQ(dialogs.lastText(), GetParam().message);
    EXPECT_EQ(cashRows(), 1);
    EXPECT_EQ(receiptRows(), 1);
    // The refused printing does not reopen the receipt, so another save books nothing more.
    save();
    EXPECT_EQ(dialogs.lastText(), "Este recibo já foi incluido.");
    EXPECT_EQ(cashRows(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Results, FeeReceiptPrinterRefusalTest,
    ::testing::Values(
        PrinterRefusal{"NoPrinter", PagePrinter::Result::NoPrinter,
                       "Atenção em seu computador não tem impressora instalada, verifique."},
        PrinterRefusal{"Failed", PagePrinter::Result::Failed,
                       "Operação não realizada, verifique a impressora. "}),
    [](const ::testing::TestParamInfo<PrinterRefusal>& info) { return info.param.name; });

TEST_F(FeeReceiptWindowTest, AnotherChannelTextAsksNothingAndPrintsNothing) {
    // The channel is compared with its case: "USB" prints on the system printer, while "usb"
    // matches no channel. The payment is still booked, and no printing question follows its
    // message.
    openWindow("usb");
    chooseCustomer("Ana");
    chooseInstallment(0);
    box<QComboBox>("A6")->setEditText("MARIA");
    save();
    EXPECT_EQ(dialogs.lastText(), "Baixa registrada.");
    EXPECT_TRUE(printer.documents.isEmpty());
    EXPECT_TRUE(port.jobs.isEmpty());
    EXPECT_EQ(receiptRows(), 1);
}

TEST_F(FeeReceiptWindowTest, NovoClearsTheReceiptForTheNext) {
    openWindow("none");
    chooseCustomer("Ana");
    chooseInstallment(0);
    box<QComboBox>("A6")->setEditText("MARIA");
    save();
    // The new receipt is asked for after a completed save, so the receipt number given by the save
    // has to go along with the chosen installment, the employee and the list.
    window->findChild<QAction*>("mnuNovo")->trigger();
    settle();
    EXPECT_EQ(box("NNN")->text(), "");
    EXPECT_EQ(box("nrcd")->text(), "");
    EXPECT_EQ(box<QComboBox>("A6")->currentText(), "");
    EXPECT_EQ(box("A11")->text(), "0,00");
    // The cleared sum of the list is a plain 0, unlike the total, which keeps the amount pattern.
    EXPECT_EQ(box("tpp")->text(), "0");
    EXPECT_EQ(box<QTableWidget>("Grid3")->rowCount(), 0);
    // This box is not cleared and still shows Ana's due day.
    EXPECT_EQ(box("Text2")->text(), "05");
}

}  // namespace
}  // namespace zelvora
