/*
 * Checks the day's list of tickets at three levels: the rows, counts and totals that DayMovement
 * computes, the window that shows them, and the path from login through the menu to the printed
 * slip. All tests share the rows added in SetUp, picked so that dates, operators, codes and
 * amounts include awkward values. The purge of the ticket table is tested here as well, with its
 * password, its question and a locked file. Rows must exist before the window opens, because
 * opening it already loads today's list.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "checkout/DayMovement.h"
#include "checkout/DayMovementWindow.h"
#include "checkout/MovementFixture.h"
#include "data/Database.h"
#include "gate/TicketStore.h"
#include "shell/MainWindow.h"
#include "shell/common/WindowRegistry.h"
#include "shell/operators/OperatorStore.h"
#include "shell/operators/PermissionLabels.h"

namespace zelvora::test {
namespace {

// Today is 15/03/2026 (the fixture's clock).
class DayMovementTest : public MovementFixture {
  protected:
    void SetUp() override {
        MovementFixture::SetUp();
        const QString today = "15/03/2026";
        // Rows are added out of number order on purpose, so the ascending lists expected below
        // cannot come from insertion order.
        addTicket({"00003", "AAA1111", "0", today, "08:00", "", QVariant(), "", "ANA"});
        addTicket({"00002", "BBB2222", "2", today, "08:10", "", QVariant(), "", "ANA"});
        addTicket({"00010", "CCC3333*", "N", today, "07:00", "09:15", "12,50", "NORMAL", "ANA"});
        addTicket({"00011", "DDD4444*", "C", today, "07:30", "10:00", "8", "PADARIA", "BIA"});
        addTicket({"00012", "EEE5555*", "M", today, "06:00", "10:10", "0", "MENSALISTA", "ANA"});
        // Entered yesterday, closed today: the closing writes today's date and operator.
        addTicket({"00001", "FFF6666*", "N", today, "18:00", "09:00", "30,00", "NORMAL", "BIA"});
        // An amount that is not a number and an operator with a trailing blank: the row is listed
        // and adds zero to the total, and it belongs to "ANA ", not to ANA.
        addTicket({"00013", "GGG7777*", "N", today, "09:00", "10:20", "abc", "NORMAL", "ANA "});
        addTicket({"100000", "HHH8888*", "N", today, "09:05", "10:25", "", "NORMAL", "ana"});
        addTicket({"99999", "III9999", "5", today, "10:00", QVariant(), "120,00", "", QVariant()});
        addTicket({"00020", "JJJ0000", "0", "14/03/2026", "08:00", "", QVariant(), "", "ANA"});
        addTicket(
            {"00021", "KKK1111", "5", "5/03/2026", "10:00", QVariant(), "90,00", "", QVariant()});
        addTicket({"00022", "LLL2222", "N", "05/03/2026", "10:00", "11:00", "5,00", "", "ANA"});
        // A date that cannot be read keeps this row out of every day tested, so its 7,00 must not
        // turn up in a total.
        addTicket({"00023", "MMM3333", "N", "no date", "10:00", "11:00", "7,00", "", "ANA"});
    }
};

QStringList numbers(const DayList& list) {
    QStringList n;
    for (const TicketRecord& row : list.rows) n << row.number;
    return n;
}

TEST_F(DayMovementTest, DayListsRowsCountsAndTotal) {
    struct Case {
        const char* name;
        QDate day;
        QString operatorName;
        QStringList rows;
        int inCarPark, gone, monthly;
        QString total;
    };
    // Today's total is 30,00 + 12,50 + 8 + 120,00 = 170,50, with abc and the empty amount adding
    // nothing. Numbers sort by value, so 99999 comes before 100000, which text order would
    // reverse. A date written 5/03/2026 counts as 05/03/2026, giving 90,00 + 5,00 = 95,00. A list
    // without rows shows 0, while rows adding up to nothing show 0,00.
    const QList<Case> cases = {
        {"today, all operators",
         QDate(2026, 3, 15),
         "",
         {"00001", "00002", "00003", "00010", "00011", "00012", "00013", "99999", "100000"},
         3,
         6,
         1,
         "170,50"},
        {"one operator",
         QDate(2026, 3, 15),
         "ANA",
         {"00002", "00003", "00010", "00012"},
         2,
         2,
         1,
         "12,50"},
        {"operator in another letter case", QDate(2026, 3, 15), "Ana", {}, 0, 0, 0, "0"},
        {"operator with a trailing blank", QDate(2026, 3, 15), "ANA ", {"00013"}, 0, 1, 0, "0,00"},
        {"yesterday", QDate(2026, 3, 14), "", {"00020"}, 1, 0, 0, "0,00"},
        {"an unpadded fee-receipt date",
         QDate(2026, 3, 5),
         "",
         {"00021", "00022"},
         1,
         1,
         0,
         "95,00"},
        {"a day without rows", QDate(2026, 3, 16), "", {}, 0, 0, 0, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DayList list = DayMovement::list(c.day, c.operatorName);
        EXPECT_EQ(numbers(list), c.rows);
        EXPECT_EQ(list.counts.inCarPark, c.inCarPark);
        EXPECT_EQ(list.counts.gone, c.gone);
        // The total is the sum of the other two; monthly is a separate count within those rows and
        // is not added again.
        EXPECT_EQ(list.counts.total(), c.inCarPark + c.gone);
        EXPECT_EQ(list.counts.monthly, c.monthly);
        EXPECT_EQ(list.totalText(), c.total);
    }
}

TEST_F(DayMovementTest, CellsShowAmountsInTheGridPattern) {
    const DayList list = DayMovement::list(QDate(2026, 3, 15));
    // Finds a row by its number and returns its cells, or an empty list if the number is not
    // there.
    auto cellsOf = [&](const QString& number) {
        for (const TicketRecord& row : list.rows)
            if (row.number == number) return DayMovement::cells(row);
        return QStringList();
    };
    EXPECT_EQ(cellsOf("00010"),
              (QStringList{"00010", "CCC3333*", "N", "07:00", "09:15", "12,50", "NORMAL", "ANA"}));
    // Cell 5 is the amount: zero becomes ,00 without a leading digit, text that is no number is
    // shown as stored, and null stays empty. Cells 4 and 7 are the exit time and the operator.
    EXPECT_EQ(cellsOf("00012")[5], ",00");
    EXPECT_EQ(cellsOf("00013")[5], "abc");
    EXPECT_EQ(cellsOf("00003")[5], "");
    EXPECT_EQ(cellsOf("00003")[4], "");
    EXPECT_EQ(cellsOf("99999")[7], "");
}

TEST_F(DayMovementTest, WindowLoadsTodayForAllOperators) {
    QWidget* w = open("FECHAMENTO");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Movimento do dia");
    EXPECT_EQ(control<QLineEdit>(w, "A4")->text(), "15/03/2026");
    EXPECT_EQ(control<QLineEdit>(w, "XD1")->text(), "15/03/2026");
    EXPECT_EQ(control<QLineEdit>(w, "XD2")->text(), "15/03/2026");
    EXPECT_EQ(control<QTabWidget>(w, "SSTab1")->currentIndex(), 0);
    EXPECT_EQ(control<QTabWidget>(w, "SSTab1")->tabText(2), "   Parte 3   ");
    auto* grid = control<QTableWidget>(w, "Grid1");
    EXPECT_EQ(grid->columnCount(), 8);
    EXPECT_EQ(grid->horizontalHeaderItem(4)->text(), QString::fromUtf8("Saída"));
    // The same nine rows as the unfiltered list for today, so the labels below must repeat its
    // 170,50 and its counts of 3, 6, 9 and 1.
    EXPECT_EQ(grid->rowCount(), 9);
    EXPECT_EQ(grid->item(0, 0)->text(), "00001");
    EXPECT_EQ(grid->item(8, 0)->text(), "100000");
    EXPECT_EQ(control<QLabel>(w, "T1")->text(), "170,50");
    EXPECT_EQ(control<QLabel>(w, "tn1")->text(), "3");
    EXPECT_EQ(control<QLabel>(w, "tn2")->text(), "6");
    EXPECT_EQ(control<QLabel>(w, "tn3")->text(), "9");
    EXPECT_EQ(control<QLabel>(w, "tn4")->text(), "1");
    EXPECT_EQ(control<QTableWidget>(w, "Grid4")->columnCount(), 2);
    EXPECT_EQ(control<QTableWidget>(w, "Grid4")->horizontalHeaderItem(1)->text(), "Nr. Entradas");
    // The window must give the focus to this button itself; the test sets none.
    EXPECT_EQ(QApplication::focusWidget(), control<QPushButton>(w, "Command7"));
}

TEST_F(DayMovementTest, OperatorAndDateTypedThenViewRecounts) {
    QWidget* w = open("FECHAMENTO");
    ASSERT_NE(w, nullptr);
    auto* a4 = control<QLineEdit>(w, "A4");
    a4->setText("05/03/2026");
    control<QComboBox>(w, "A1")->setEditText("ANA");
    // Changing the boxes does not refresh the grid; this button reads both and lists again. The
    // other row of that date, 00021, has no operator, so ANA gets 00022 alone.
    control<QPushButton>(w, "Command1")->click();
    settle();
    auto* grid = control<QTableWidget>(w, "Grid1");
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 0)->text(), "00022");
    EXPECT_EQ(control<QLabel>(w, "T1")->text(), "5,00");
    EXPECT_EQ(control<QLabel>(w, "tn2")->text(), "1");
    EXPECT_EQ(control<QLabel>(w, "tn1")->text(), "0");
    // An impossible date left behind becomes today.
    focus(a4);
    a4->setText("31/02/2026");
    // The date is checked when its box loses the focus, which is why the box is given the focus
    // before the text is set.
    focus(control<QComboBox>(w, "A1"));
    EXPECT_EQ(a4->text(), "15/03/2026");
}

TEST_F(DayMovementTest, PurgeAsksThePasswordAndTheQuestion) {
    struct Case {
        const char* name;
        QString password;
        bool yes;
        bool busy;
        bool deleted;
        QStringList texts;
    };
    const QString question = QString::fromUtf8("Deseja apagar os registros de veículos agora?");
    const QString done =
        QString::fromUtf8("Operação realizada com sucesso, o software será fechado.");
    const QString prompt = "Digite a senha para apagar";
    // The last field lists every dialog text in order, so it also shows where the purge stopped: a
    // wrong password ends it after the prompt, without a message. The case that deletes must stay
    // last, because the earlier ones compare against the full ticket count and expect that the
    // application has not been told to quit.
    const QList<Case> cases = {
        {"empty password", "", true, false, false, {prompt}},
        {"wrong password", "apagar1", true, false, false, {prompt}},
        {"No", kDeletionPassword, false, false, false, {prompt, question}},
        {"file held busy",
         kDeletionPassword,
         true,
         true,
         false,
         {prompt, question, QString::fromUtf8("Operação não realizada.")}},
        {"Yes", kDeletionPassword, true, false, true, {prompt, question, done}},
    };
    // The other tables of the tickets' file: a vehicle model, a monthly customer, a gate cash line.
    const QStringList otherTables{"FUN", "CADA", "CX"};
    {
        // The enclosing block lets go of this connection before the window and the purge use the
        // same file.
        Database db = Database::open("CADA.mdb");
        db.execute("INSERT INTO FUN (A1) VALUES ('GOL')");
        db.execute("INSERT INTO CADA (A1) VALUES ('JOÃO')");
        db.execute("INSERT INTO CX (CODIGO) VALUES ('0000001')");
    }
    // Gives texts such as "FUN 1", one per table, so a mismatch shows which table lost its rows.
    auto otherRows = [&] {
        Database db = Database::open("CADA.mdb");
        QStringList counts;
        for (const QString& table : otherTables)
            counts << table + " " + db.scalar("SELECT COUNT(*) FROM " + table).toString();
        return counts;
    };
    const QStringList othersBefore = otherRows();
    auto* w = qobject_cast<DayMovementWindow*>(open("FECHAMENTO"));
    ASSERT_NE(w, nullptr);
    const int before = ticketCount();
    // The timeout is a setting shared by all connections, so it is kept here and put back after
    // the busy case.
    const int busyWait = Database::busyTimeoutMs();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        // Answers are queued before purge() runs, first the password and then the reply to the
        // question.
        dialogs.type(c.password);
        if (c.password == kDeletionPassword && c.yes)  // only a right password reaches it
            dialogs.answerYes();
        else if (c.password == kDeletionPassword)
            dialogs.answerNo();
        std::optional<Database> holder;
        if (c.busy) {
            // A short wait makes the purge give up soon instead of waiting the usual time for the
            // lock.
            Database::setBusyTimeoutMs(50);
            holder.emplace(Database::open("CADA.mdb"));
            // A second connection takes the exclusive lock and holds it while purge() runs, so the
            // deletion cannot go through.
            holder->execute("BEGIN EXCLUSIVE");
        }
        w->purge();
        // The lock has to be released before ticketCount() below, which reads the same file.
        if (holder) {
            holder->execute("ROLLBACK");
            holder.reset();
            Database::setBusyTimeoutMs(busyWait);
        }
        EXPECT_EQ(dialogs.texts(), c.texts);
        EXPECT_TRUE(dialogs.shown().first().masked);
        EXPECT_EQ(dialogs.shown().first().caption, "Senha apaga entradas");
        EXPECT_EQ(ticketCount(), c.deleted ? 0 : before);
        EXPECT_EQ(desktop.quitCount, c.deleted ? 1 : 0);
    }
    // Other tables keep their rows; numbering starts again.
    EXPECT_EQ(otherRows(), othersBefore);
    // Without a row in FUN beforehand, equal counts would prove nothing about that table.
    EXPECT_FALSE(othersBefore.contains("FUN 0"));
    // The highest number before the purge was 100000, so getting 00001 shows that numbering
    // depends on the rows present.
    EXPECT_EQ(
        TicketStore::write(NewTicket{"ABC1234", "GOL", "", "11:00", QDate(2026, 3, 15)}).number,
        "00001");
}

}  // namespace
}  // namespace zelvora::test

namespace zelvora::test {
namespace {

// From the main window, as an operator holding "Movimento" uses it.
TEST_F(DayMovementTest, EndToEndFromTheMainWindow) {
    auto* main = qobject_cast<MainWindow*>(open("ini"));
    ASSERT_NE(main, nullptr);
    OperatorRecord record;
    record.name = "ANA";
    // Every right is written out, with Sim for this one and Não for the others, so the test shows
    // that it alone is enough to open the window from the menu.
    for (const QString& label : permission::all())
        record.rights << OperatorRight{label, label == permission::kDayMovement ? "Sim" : "Não"};
    // The operator must be stored before login, which is given nothing but the password.
    ASSERT_EQ(OperatorStore::save(record, "senha"), OperatorStore::SaveResult::Saved);
    control<QLineEdit>(main, "A1")->setText("senha");
    main->login();
    QAction* entry = main->menuAction("Financeiro  |", "Movimento do dia");
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    settle();
    // Triggering the menu action returns no window, so the opened one is looked up in the
    // registry.
    auto* w = WindowRegistry::instance().find<DayMovementWindow>("FECHAMENTO");
    ASSERT_NE(w, nullptr);
    activate(w);
    auto* a1 = control<QComboBox>(w, "A1");
    EXPECT_NE(a1->findText("ANA"), -1);
    auto* a4 = control<QLineEdit>(w, "A4");
    focus(a4);
    a4->selectAll();
    // The selected date is replaced by eight digits without slashes; the rows found below show
    // that they are read as 15/03/2026.
    typeInto(a4, "15032026");
    focus(a1->lineEdit());
    typeInto(a1->lineEdit(), "BIA");
    control<QPushButton>(w, "Command1")->click();
    settle();
    auto* grid = control<QTableWidget>(w, "Grid1");
    // BIA has 00001 with 30,00 and 00011 with 8,00, together 38,00. The first was entered the day
    // before but carries its closing date and operator.
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->item(0, 0)->text(), "00001");
    EXPECT_EQ(grid->item(1, 0)->text(), "00011");
    EXPECT_EQ(control<QLabel>(w, "T1")->text(), "38,00");
    setChannel("LPT1");
    dialogs.answerYes();
    QAction* print = nullptr;
    // The action is picked by its object name, and the assertion below stops the test if no action
    // has it.
    for (QAction* action : w->findChildren<QAction*>())
        if (action->objectName() == "dfgdf") print = action;
    ASSERT_NE(print, nullptr);
    print->trigger();
    settle();
    EXPECT_EQ(dialogs.lastText(),
              QString::fromUtf8("Confirma impressão da movimentação do funcionário: BIA"));
    EXPECT_TRUE(printer.lines().contains("00011 Tp: C R$: 8,00"));
    EXPECT_TRUE(printer.lines().contains("Total.................. 38,00"));
}

}  // namespace
}  // namespace zelvora::test
