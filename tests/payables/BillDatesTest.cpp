#include <QAction>
#include <QPointer>

#include "payables/BillDialog.h"
#include "payables/BillFixture.h"
#include "payables/BillStore.h"
#include "shell/common/Guard.h"
#include "shell/common/Routines.h"
#include "shell/common/WindowRegistry.h"

namespace zelvora {
namespace {

using namespace test;

// Every date of a bill is checked when the bill is written, whatever started the write (a button,
// the menu, an Alt shortcut, with the box left or not): a date that is not a real day is refused
// with the window's message, the focus goes to its box and nothing is written.
class BillDates : public ZelvoraTest {};

// How a write is started: the button's own click, its Alt shortcut, a menu item.
enum class Trigger { Button, Shortcut, Menu };

void start(QWidget* window, Trigger trigger, const char* button, Qt::Key key, const char* item) {
    switch (trigger) {
        case Trigger::Button:
            control<QPushButton>(window, button)->click();
            break;
        case Trigger::Shortcut: {
            // The shortcut presses the button and releases it (the click) a moment later. A
            // write that ends the window unloads it, button included.
            QPointer<QPushButton> pressed = control<QPushButton>(window, button);
            QTest::keyClick(window, key, Qt::AltModifier);
            EXPECT_TRUE(pressed->isDown());
            EXPECT_TRUE(
                QTest::qWaitFor([pressed] { return !pressed || !pressed->isDown(); }, 2000));
            break;
        }
        case Trigger::Menu:
            control<QAction>(window, item)->trigger();
            break;
    }
    settle();
}

TEST_F(BillDates, TheDialogRefusesADateThatIsNotARealDay) {
    struct Case {
        const char* name;
        const char* box;  // the date box spoiled
        const char* button;
        Qt::Key key;
        Trigger trigger;
    };
    const Case cases[] = {
        {"due date, Alt+A", "D3", "SSCommand1", Qt::Key_A, Trigger::Shortcut},
        {"issue date, Alt+A", "D2", "SSCommand1", Qt::Key_A, Trigger::Shortcut},
        {"due date, Altera", "D3", "SSCommand1", Qt::Key_A, Trigger::Button},
        {"payment date, Alt+C", "PG", "SSCommand4", Qt::Key_C, Trigger::Shortcut},
        {"due date, Alt+C", "D3", "SSCommand4", Qt::Key_C, Trigger::Shortcut},
        {"issue date, Confirma", "D2", "SSCommand4", Qt::Key_C, Trigger::Button},
    };
    storeBill({.code = "000001", .due = "2026-03-10", .amount = "100,00"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<BillDialog> dialog =
            WindowRegistry::instance().load<BillDialog>(BillDialog::kName);
        dialog->openBill("000001");
        activate(dialog);
        // The focus is elsewhere: a box being typed in would first take its own leave rule
        // (today's date), so the date reaches the write as it stands.
        control<QLineEdit>(dialog, "D4")->setFocus();
        control<QLineEdit>(dialog, c.box)->setText("31022026");
        dialogs.clear();
        start(dialog, c.trigger, c.button, c.key, nullptr);
        EXPECT_EQ(dialogs.texts(), QStringList{kInvalidDateMessage});
        EXPECT_EQ(QApplication::focusWidget(), control<QLineEdit>(dialog, c.box));
        ASSERT_TRUE(dialog && dialog->isVisible());
        EXPECT_EQ(billField("000001", "D2"), "2026-03-01");
        EXPECT_EQ(billField("000001", "D3"), "2026-03-10");
        EXPECT_EQ(billField("000001", "BX"), "A");
        EXPECT_EQ(billField("000001", "PG"), "<null>");
        EXPECT_EQ(cashRows(), 0);
        dialog->close();
        settle();
    }
}

// Once the date is put right, the same shortcut writes the bill.
TEST_F(BillDates, TheShortcutWritesOnceTheDateIsRight) {
    storeBill({.code = "000001", .due = "2026-03-10", .amount = "100,00"});
    QPointer<BillDialog> dialog = WindowRegistry::instance().load<BillDialog>(BillDialog::kName);
    dialog->openBill("000001");
    activate(dialog);
    QLineEdit* due = control<QLineEdit>(dialog, "D3");
    due->setText("31022026");
    start(dialog, Trigger::Shortcut, "SSCommand1", Qt::Key_A, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), due);
    due->selectAll();
    QTest::keyClicks(due, "20032026");
    dialogs.clear();
    start(dialog, Trigger::Shortcut, "SSCommand1", Qt::Key_A, nullptr);
    EXPECT_EQ(dialogs.texts(), QStringList{"Alteração realizada com sucesso."});
    EXPECT_EQ(billField("000001", "D3"), "2026-03-20");
}

TEST_F(BillDates, TheEntryRefusesAnIssueDateThatIsNotARealDay) {
    for (const Trigger trigger : {Trigger::Button, Trigger::Menu}) {
        SCOPED_TRACE(trigger == Trigger::Button ? "button" : "menu");
        QWidget* window = open("Contas");
        // The focus is elsewhere: a box being typed in would first take its own leave rule
        // (today's date), so the date reaches the write as it stands.
        control<QComboBox>(window, "D6")->setFocus();
        control<QComboBox>(window, "D6")->setEditText("Aluguel");
        control<QLineEdit>(window, "D2")->setText("31022026");
        dialogs.clear();
        dialogs.answerYes();
        start(window, trigger, "Command16", Qt::Key_unknown, "mnuGrava");
        EXPECT_EQ(dialogs.texts(),
                  (QStringList{"Confirma inclusão em:Pagar", kInvalidDateMessage}));
        EXPECT_EQ(QApplication::focusWidget(), control<QLineEdit>(window, "D2"));
        EXPECT_EQ(Database::open("Contas.Mdb").scalar("SELECT COUNT(*) FROM CADA").toInt(), 0);
        EXPECT_EQ(control<QComboBox>(window, "D6")->currentText(), "Aluguel");
        WindowRegistry::instance().unloadAll();
        settle();
    }
}

// The store itself refuses such a bill, whoever calls it.
TEST_F(BillDates, TheStoreRefusesThem) {
    storeBill({.code = "000001", .due = "2026-03-10", .amount = "100,00"});
    const BillStore::Opened opened = *BillStore::open("000001");
    const BillRecord& bill = opened.bill;
    struct Case {
        const char* name;
        QString BillRecord::*date;
    };
    const Case cases[] = {{"issue", &BillRecord::issueDate},
                          {"due", &BillRecord::dueDate},
                          {"payment", &BillRecord::paymentDate}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BillRecord spoiled = bill;
        spoiled.paymentDate = "15/03/2026";
        spoiled.*c.date = "31/02/2026";
        if (c.date != &BillRecord::paymentDate) {
            EXPECT_THROW(BillStore::add(spoiled), Refused);
            EXPECT_THROW(BillStore::change(spoiled, opened.read), Refused);
        }
        EXPECT_THROW(BillStore::settle(spoiled, opened.read, QDate(2026, 3, 15)), Refused);
    }
    EXPECT_EQ(Database::open("Contas.Mdb").scalar("SELECT COUNT(*) FROM CADA").toInt(), 1);
    EXPECT_EQ(billField("000001", "BX"), "A");
    EXPECT_EQ(cashRows(), 0);
}

}  // namespace
}  // namespace zelvora
