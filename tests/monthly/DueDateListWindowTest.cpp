/*
 * Drives the due date window through its buttons, date boxes and grid, and checks the lists, the
 * deletion and the coupon. A test stores rows, opens the window with openList(), queues the dialog
 * answers and only then clicks, because the dialogs take their answers from that queue. Each list
 * button replaces the grid's rows; a double click starts the deletion of that row's customer, and
 * the coupon prints the list on show. The expected days and the default range rest on a clock that
 * stands at 15/03/2026.
 */
#include <QFontDatabase>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "monthly/DueDateCoupon.h"
#include "monthly/DueDateFixture.h"
#include "monthly/DueDateListWindow.h"
#include "printing/PagePrinter.h"
#include "shell/common/Routines.h"

namespace zelvora {
namespace {

using namespace test;

class DueDateListWindowTest : public DueDateFixture {
  protected:
    // Has to run before the other helpers, which use window or grid without a null check. A failed
    // assertion here leaves only this helper, not the test.
    void openList() {
        window = open("mensapes");
        ASSERT_NE(window, nullptr);
        grid = control<QTableWidget>(window, "Grid2");
    }
    void click(const char* button) {
        control<QPushButton>(window, button)->click();
        settle();
    }
    QStringList column(int c) const {
        QStringList out;
        // QTableWidget::item() returns null for a cell that was never given an item, so the window
        // must set one even where the text is blank, such as the plate of an installment.
        for (int r = 0; r < grid->rowCount(); ++r) out << grid->item(r, c)->text();
        return out;
    }
    QString box(const char* name) { return control<QLineEdit>(window, name)->text(); }
    void doubleClickRow(int row) {
        // Emitting the signal by hand does not move the current cell as a real double click would,
        // so it is set first.
        grid->setCurrentCell(row, 0);
        emit grid->cellDoubleClicked(row, 0);
        settle();
    }

    // The fixture owns neither pointer. Both are out of date once the window is unloaded, and
    // openList() has to fetch them again.
    QWidget* window = nullptr;
    QTableWidget* grid = nullptr;
};

TEST_F(DueDateListWindowTest, LoadShowsTheEmptyListAndTheDefaultRange) {
    addCustomer("Bruno", "15");
    openList();
    EXPECT_EQ(window->windowTitle(), "Vencimento de Mensalistas");
    EXPECT_EQ(grid->rowCount(), 0);
    ASSERT_EQ(grid->columnCount(), 4);
    QStringList headers;
    for (int c = 0; c < 4; ++c) headers << grid->horizontalHeaderItem(c)->text();
    EXPECT_EQ(headers, (QStringList{"Mensalista", "Placa", "Dia  - Data", "Valor"}));
    EXPECT_GT(grid->columnWidth(0), grid->columnWidth(1));
    // The default range runs from the first day of 2000 to yesterday, so installments due today
    // stay out.
    EXPECT_EQ(box("d1"), "01/01/2000");
    EXPECT_EQ(box("d2"), "14/03/2026");
    EXPECT_EQ(control<QPushButton>(window, "Command2")->text(), "Vencendo últimios 4  dias");
}

TEST_F(DueDateListWindowTest, EachButtonReplacesTheListAndStripesIt) {
    addCustomer("Bruno", "15", "ABC1234", "150");
    addCustomer("ana", "14", "DEF5678", "99,9");
    addCustomer("Carla", "01");
    addInstallment("Bruno", "2026-03-14", "150,00");
    addInstallment("Bruno", "2026-03-15", "150,00");
    openList();

    click("Command9");  // due today, the 15th
    EXPECT_EQ(column(0), QStringList{"Bruno"});
    EXPECT_EQ(column(1), QStringList{"ABC-1234"});
    EXPECT_EQ(column(3), QStringList{"150,00"});

    // The four days are the 15th back to the 12th, newest first, so Bruno comes before ana and
    // Carla's 01 is left out.
    click("Command2");
    EXPECT_EQ(column(0), (QStringList{"Bruno", "ana"}));

    click("Command1");
    EXPECT_EQ(column(0), (QStringList{"ana", "Bruno", "Carla"}));
    EXPECT_EQ(column(3), (QStringList{"99,90", "150,00", "150,00"}));
    // Striping starts with the second row; row 0 keeps another colour.
    EXPECT_EQ(grid->item(1, 0)->background().color(), kStripeColour);
    EXPECT_NE(grid->item(0, 0)->background().color(), kStripeColour);

    click("Command3");  // the load's range ends yesterday
    EXPECT_EQ(column(0), QStringList{"Bruno"});
    // Installment rows have a blank plate cell, not the - that a customer without a plate gets.
    EXPECT_EQ(column(1), QStringList{""});
    EXPECT_EQ(column(2), QStringList{"14/03/2026"});
}

TEST_F(DueDateListWindowTest, DateBoxesEmptyOrWithoutARealDateCountAsToday) {
    addInstallment("Bruno", "2026-03-14", "150,00");
    addInstallment("Bruno", "2026-03-15", "120,00");
    addInstallment("Bruno", "2026-03-16", "110,00");
    openList();
    struct Case {
        QString d1;
        QString d2;
        QStringList amounts;
        QString shown1;  // what the boxes show afterwards: the dates the list used
        QString shown2;
    };
    // A box without a real date is replaced by today's before the query. In the last case 12/03/20
    // lacks a four-digit year and becomes 15/03/2026, so the range 14 to 15 March takes in 150,00
    // and 120,00 but not 110,00.
    const Case cases[] = {
        {"", "", {"120,00"}, "15/03/2026", "15/03/2026"},
        {"31/02/2026", "16/03/2026", {"120,00", "110,00"}, "15/03/2026", "16/03/2026"},
        {"14/03/2026", "", {"150,00", "120,00"}, "14/03/2026", "15/03/2026"},
        {"14/03/2026", "12/03/20", {"150,00", "120,00"}, "14/03/2026", "15/03/2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.d1 + " " + c.d2).toStdString());
        control<QLineEdit>(window, "d1")->setText(c.d1);
        control<QLineEdit>(window, "d2")->setText(c.d2);
        click("Command3");
        EXPECT_EQ(column(3), c.amounts);
        EXPECT_EQ(box("d1"), c.shown1);
        EXPECT_EQ(box("d2"), c.shown2);
    }
    // Leaving a box that holds no real date puts today's date in it.
    auto* d1 = control<QLineEdit>(window, "d1");
    // The box must have the focus before it can lose it; moving on to d2 is what triggers the
    // correction.
    focus(d1);
    d1->setText("31/02/2026");
    focus(control<QLineEdit>(window, "d2"));
    EXPECT_EQ(box("d1"), "15/03/2026");
}

TEST_F(DueDateListWindowTest, DeletionAsksThePasswordThenTheQuestion) {
    struct Case {
        const char* password;
        Dialogs::Answer answer;
        bool deleted;
        bool asked;
    };
    // A wrong or empty password ends the deletion without a question, so the Yes in the first two
    // cases is never queued. The last two cases differ only in the answer.
    const Case cases[] = {
        {"", Dialogs::Answer::Yes, false, false},
        {"apagar1", Dialogs::Answer::Yes, false, false},
        {kDeletionPassword, Dialogs::Answer::No, false, true},
        {kDeletionPassword, Dialogs::Answer::Yes, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.password) + (c.answer == Dialogs::Answer::Yes ? " yes" : " no"));
        addCustomer("Bruno", "15", "ABC1234");
        addCustomer("Carla", "15", "DEF5678");
        addCustomer("Davi", "20");
        addInstallment("Bruno", "2026-01-15", "150,00");
        addInstallment("Bruno", "2026-02-15", "150,00", "Pago");
        addPlate("Bruno", "ABC1234");
        addPlate("Bruno", "XYZ0001");
        openList();
        click("Command9");  // Bruno and Carla
        // Drops whatever was recorded so far, so that the first dialog shown below is the password
        // prompt.
        dialogs.clear();
        dialogs.type(c.password);
        if (c.asked) dialogs.answer(c.answer);
        doubleClickRow(0);
        // An answer left in the queue would mean that a dialog prepared for was never asked.
        EXPECT_EQ(dialogs.pendingAnswers(), 0);

        // These boxes are filled from the clicked row even when the password is refused or the
        // question is answered with no.
        EXPECT_EQ(box("a1"), "Bruno");
        EXPECT_EQ(box("a2"), "15");
        EXPECT_EQ(box("a3"), "150,00");
        ASSERT_FALSE(dialogs.shown().isEmpty());
        const auto& prompt = dialogs.shown().first();
        EXPECT_TRUE(prompt.isInput);
        EXPECT_TRUE(prompt.masked);
        EXPECT_EQ(prompt.text, "Digite a senha para apagar o mensalista");
        EXPECT_EQ(prompt.caption, "Senha");
        if (c.asked) {
            ASSERT_GE(dialogs.shown().size(), 2);
            EXPECT_EQ(dialogs.shown()[1].text, "Deseja apagar este Mensalista?");
            EXPECT_EQ(dialogs.shown()[1].caption, "Mensalidade");
            EXPECT_EQ(dialogs.shown()[1].buttons, Dialogs::Buttons::YesNo);
        } else {
            EXPECT_EQ(dialogs.shown().size(), 1);
        }
        EXPECT_EQ(customers("Bruno"), c.deleted ? 0 : 1);
        EXPECT_EQ(installments("Bruno"), c.deleted ? 0 : 2);
        EXPECT_EQ(plates("Bruno"), c.deleted ? 0 : 2);
        EXPECT_EQ(dialogs.wasShown("Mensalista excluido."), c.deleted);
        // Once the question has been asked, the grid is refilled with all customers whatever the
        // answer: after a no, Davi appears beside the two due on the 15th. A refused password
        // leaves the grid untouched.
        if (!c.asked)
            EXPECT_EQ(column(0), (QStringList{"Bruno", "Carla"}));  // the list as it was
        else if (c.deleted)
            EXPECT_EQ(column(0), (QStringList{"Carla", "Davi"}));  // refilled with every customer
        else
            EXPECT_EQ(column(0), (QStringList{"Bruno", "Carla", "Davi"}));

        // The cases share the tables and the window, so each one unloads the window and then
        // empties the three tables. Otherwise the next pass would add Bruno beside the old rows
        // and the counts would be wrong.
        WindowRegistry::instance().unloadAll();
        settle();
        for (const auto& [file, table] :
             {std::pair{"CADA.mdb", "CADA"}, std::pair{"mensa2.MDB", "cada"},
              std::pair{"PLACA.MDB", "PLACA"}}) {
            Database db = Database::open(file);
            // SQL cannot bind a table name as a parameter, so it is joined into the text; the
            // names come from the fixed pairs above.
            db.execute(QString("DELETE FROM ") + table);
        }
    }
}

TEST_F(DueDateListWindowTest, DeletingTheOnlyRowEmptiesTheList) {
    addCustomer("Bruno", "15");
    addCustomer("Carla", "20");
    openList();
    click("Command9");
    ASSERT_EQ(grid->rowCount(), 1);
    dialogs.type(kDeletionPassword);
    dialogs.answerYes();
    doubleClickRow(0);
    EXPECT_EQ(customers("Bruno"), 0);
    // Carla is still stored, so zero rows show that removing the only row empties the grid without
    // a refill. With two rows on show, the deletion test above expects the refill instead.
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_TRUE(window->findChild<QTableWidget*>("Grid2")->rowCount() == 0);

    // On the empty list a double click finds no row and asks nothing.
    dialogs.clear();
    emit grid->cellDoubleClicked(-1, -1);
    settle();
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(DueDateListWindowTest, DeletingFromAnInstallmentRowRemovesTheWholeCustomer) {
    addCustomer("Bruno", "15");
    addInstallment("Bruno", "2026-01-15", "150,00");
    addInstallment("Bruno", "2026-02-15", "150,00");
    openList();
    click("Command3");
    ASSERT_EQ(grid->rowCount(), 2);
    dialogs.type(kDeletionPassword);
    dialogs.answerYes();
    doubleClickRow(1);
    // a2 takes the row's third column, here the installment's due date and not a day of the month.
    // Rows come in date order, so row 1 is February's, and January's installment goes with the
    // customer too.
    EXPECT_EQ(box("a2"), "15/02/2026");
    EXPECT_EQ(customers("Bruno"), 0);
    EXPECT_EQ(installments("Bruno"), 0);
    EXPECT_EQ(grid->rowCount(), 0);  // refilled with every customer: none is left
}

TEST_F(DueDateListWindowTest, AFailedDeletionSaysSoAndKeepsEverything) {
    addCustomer("Bruno", "15");
    addInstallment("Bruno", "2026-01-15", "150,00");
    {
        Database db = Database::open("PLACA.MDB");
        db.execute("DROP TABLE PLACA");
    }
    openList();
    click("Command1");
    dialogs.type(kDeletionPassword);
    dialogs.answerYes();
    doubleClickRow(0);
    // The missing PLACA table makes the deletion fail after the password and the question were
    // both accepted. The window has to report that and keep its single row, which a successful
    // deletion would have cleared.
    EXPECT_EQ(dialogs.lastText(), "Operação não realizada.");
    EXPECT_FALSE(dialogs.wasShown("Mensalista excluido."));
    EXPECT_EQ(customers("Bruno"), 1);
    EXPECT_EQ(installments("Bruno"), 1);
    EXPECT_EQ(column(0), QStringList{"Bruno"});
}

TEST_F(DueDateListWindowTest, CouponPrintsTheShownListInDraft) {
    addCustomer("Bruno", "15", "ABC1234", "1500");
    addCustomer("ana", "15", "", "abc");
    openList();
    click("Command9");

    dialogs.answerNo();
    click("Command4");
    EXPECT_EQ(dialogs.lastText(), "Confirma impressão em formato cupom?");
    EXPECT_TRUE(printer.documents.isEmpty());

    dialogs.answerYes();
    click("Command4");
    ASSERT_EQ(printer.documents.size(), 1);
    const QString dashes(47, '-');
    // The rows print in grid order as name, day and amount, without the plate. A fee that is not a
    // number still gets R$ in front, as in R$ abc.
    EXPECT_EQ(
        printer.lines(),
        (QStringList{" ", " ", dashes, "  Vencimento mensalistas", "  Data: 15/03/2026", dashes,
                     " ana 15 R$ abc", " Bruno 15 R$ 1.500,00", " ", dashes, " ", " ", " ", " "}));
    const PageText& first = printer.documents[0].pages[0][0];
    EXPECT_TRUE(first.bold);
    EXPECT_EQ(first.points, 10);
    // The coupon asks for the draft face, or the system's fixed-pitch face where there is none;
    // how the machine's fonts then render that face is not the program's choice.
    const QString asked = QFontDatabase::hasFamily(DueDateCoupon::kFontFamily)
                              ? QString(DueDateCoupon::kFontFamily)
                              : QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    EXPECT_EQ(first.family, asked);
}

TEST_F(DueDateListWindowTest, CouponFailuresAreReported) {
    openList();
    struct Case {
        PagePrinter::Result result;
        QString message;
    };
    const Case cases[] = {{PagePrinter::Result::NoPrinter, kNoPrinterMessage},
                          {PagePrinter::Result::Failed, kPrintFailedMessage}};
    // No list button was clicked, so the grid is empty, and the coupon still goes to the printer:
    // the result set on the double brings up each message.
    for (const Case& c : cases) {
        printer.result = c.result;
        dialogs.answerYes();
        click("Command4");
        EXPECT_EQ(dialogs.lastText(), c.message);
    }
}

TEST_F(DueDateListWindowTest, TheCloseButtonUnloadsTheWindow) {
    openList();
    click("Command7");
    // Closing must also take the window out of the registry, where it is looked up by the name
    // that openList() opens.
    EXPECT_FALSE(WindowRegistry::instance().isLoaded("mensapes"));
}

}  // namespace
}  // namespace zelvora
