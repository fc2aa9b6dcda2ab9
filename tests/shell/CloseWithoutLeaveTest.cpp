#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "catalogues/TariffLookup.h"
#include "shell/company/CompanyRecord.h"
#include "shell/common/FieldBehaviour.h"
#include "shell/common/WindowRegistry.h"
#include "support/ZelvoraTest.h"

namespace zelvora::test {
namespace {

// A value typed in a box and never left is not lost when its window ends: the box's leave work
// runs before the window closes, however it is closed.
class CloseWithoutLeaveTest : public ZelvoraTest {
  protected:
    QLineEdit* typeWithoutLeaving(QWidget* window, const char* name, const QString& text) {
        auto* box = control<QLineEdit>(window, name);
        focus(box);
        box->selectAll();
        typeInto(box, text);
        return box;
    }
};

TEST_F(CloseWithoutLeaveTest, DailyRateTypedAndClosedIsStored) {
    QWidget* window = open("conve");
    ASSERT_NE(window, nullptr);
    typeWithoutLeaving(window, "ddd", "42,00");
    EXPECT_EQ(DailyRate::read(), Money());
    window->close();
    settle();
    EXPECT_FALSE(WindowRegistry::instance().isLoaded("conve"));
    EXPECT_EQ(DailyRate::read(), Money::fromReais(42));
}

TEST_F(CloseWithoutLeaveTest, CompanySavedFromTheMenuRunsTheFocusedBoxsLeaveWorkFirst) {
    const struct {
        const char* box;
        const char* typed;
        QString CompanyRecord::*field;
        const char* stored;
    } cases[] = {
        {"A10", "0", &CompanyRecord::spaces, "10"},
        {"A5", "", &CompanyRecord::entryFee, "0,00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        QWidget* window = open("CADEMPE");
        ASSERT_NE(window, nullptr);
        auto* box = control<QLineEdit>(window, c.box);
        focus(box);
        box->selectAll();
        if (QString(c.typed).isEmpty())
            press(box, Qt::Key_Delete);
        else
            typeInto(box, c.typed);
        window->findChild<QAction*>("Grava")->trigger();
        settle();
        EXPECT_EQ(CompanyRecord::read().*(c.field), c.stored);
    }
}

// A box whose leave work is a command of its own (a search) does not run it when its window
// closes: closing "Busca - Caixa" from "DATA FINAL" asks nothing and searches nothing.
TEST_F(CloseWithoutLeaveTest, ClosingFromABoxWhoseLeaveWorkIsASearchRunsNoSearch) {
    QPointer<QWidget> window = open("BUSCAIXA");
    ASSERT_TRUE(window);
    auto* end = control<QLineEdit>(window, "A3");
    focus(end);
    end->selectAll();
    typeInto(end, "31122026");
    dialogs.answerYes();
    window->close();
    settle();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(dialogs.texts(), QStringList());
}

// A click on the window's own closing command ends it as the close box does: the focused box's
// leave work that is a command of its own (a search, a lookup) does not run first. "DATA FINAL"
// of "Busca - Caixa" left for the exit picture asks nothing; a monthly plate typed at the desk
// and "Volta" clicked shows no notice.
TEST_F(CloseWithoutLeaveTest, ClickingTheWindowsClosingCommandRunsNoSearchOrLookup) {
    exec("PLACA.MDB", "INSERT INTO PLACA (A1, A2, A3) VALUES (?, ?, ?)",
         {"JOÃO DA SILVA", "ABC1234", "CIVIC"});
    exec("CADA.mdb", "INSERT INTO CADA (A1, a10, a17, a13) VALUES (?, ?, ?, ?)",
         {"JOÃO DA SILVA", "10", "150", "Vaga coberta"});
    const struct {
        const char* window;
        const char* box;
        const char* typed;
        const char* closing;
    } cases[] = {
        {"BUSCAIXA", "A3", "31122026", "SSCommand1"},
        {"ACESSO", "A1", "ABC1234", "Command2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        QPointer<QWidget> window = open(c.window);
        ASSERT_TRUE(window);
        typeWithoutLeaving(window, c.box, c.typed);
        dialogs.clear();
        dialogs.answerYes();
        mouseClick(control<QPushButton>(window, c.closing));
        settle();
        EXPECT_TRUE(window.isNull() || !window->isVisible());
        EXPECT_EQ(dialogs.texts(), QStringList());
        WindowRegistry::instance().unloadAll();
        settle();
    }
}

// Every window's closing commands are known as such: a button that ends its window when clicked,
// with nothing asked, opened or written, is marked as a closing command, and a button marked so
// ends its window.
TEST_F(CloseWithoutLeaveTest, EveryWindowsClosingButtonsAreMarkedAsSuch) {
    WindowRegistry& registry = WindowRegistry::instance();
    onModal([](QDialog* dialog) { dialog->reject(); });
    QStringList unmarked, notClosing;
    int closing = 0;
    for (const QString& name : registry.names()) {
        QWidget* first = open(name);
        if (!first) continue;
        QStringList buttons;
        for (QPushButton* button : first->findChildren<QPushButton*>())
            if (!button->objectName().isEmpty() && button->isVisible() && button->isEnabled())
                buttons << button->objectName();
        registry.unloadAll();
        settle();
        for (const QString& buttonName : buttons) {
            QPointer<QWidget> window = open(name);
            QPushButton* button = window->findChild<QPushButton*>(buttonName);
            if (!button || !button->isVisible() || !button->isEnabled()) continue;
            const bool marked = isClosingCommand(button);
            dialogs.clear();
            registry.clearRequests();
            button->click();
            settle();
            const bool closed = window.isNull() || !window->isVisible();
            const bool silently = dialogs.shown().isEmpty() && registry.requests().isEmpty();
            const QString what = name + " " + buttonName;
            if (closed && silently && !marked) unmarked << what;
            if (marked && !closed) notClosing << what;
            if (marked && closed) ++closing;
            registry.unloadAll();
            settle();
        }
    }
    EXPECT_EQ(unmarked, QStringList());
    EXPECT_EQ(notClosing, QStringList());
    EXPECT_GE(closing, 20);
}

// What Qt does when a box still holds the application's focus as its window is destroyed (an X
// display delivers the window's deactivation after the deletion): the box gets a focus-out while
// the window is half destroyed. Made the window's first child, it is deleted first, after the
// window's own destructor has run.
class FocusLossAtTeardown : public QWidget {
  public:
    FocusLossAtTeardown(QWidget* window, QWidget* box) : QWidget(window), box_(box) { lower(); }
    ~FocusLossAtTeardown() override {
        QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
        QApplication::sendEvent(box_, &out);
    }

  private:
    QWidget* box_;
};

// The boxes of a window that have leave work and can take the focus, by name.
QStringList boxesWithLeaveWork(QWidget* window) {
    QStringList names;
    for (QWidget* box : window->findChildren<QWidget*>())
        if (!box->objectName().isEmpty() && hasLeaveWork(box) && box->isVisible() &&
            box->isEnabled() && box->focusPolicy() != Qt::NoFocus &&
            !qobject_cast<QComboBox*>(box->parentWidget()))
            names << box->objectName();
    return names;
}

// No leave work, message or data read once a window's teardown has begun: every window, with each
// box that has leave work focused and typed into, is destroyed without any of it running, whether
// it is deleted outright (unloaded with the program) or right after it closed.
TEST_F(CloseWithoutLeaveTest, AWindowTornDownWithAFocusedBoxRunsNoneOfItsLeaveWork) {
    WindowRegistry& registry = WindowRegistry::instance();
    const QStringList windows = registry.names();
    ASSERT_TRUE(windows.contains("ACESSO"));
    onModal([](QDialog* dialog) { dialog->reject(); });  // windows a box may open
    QStringList torn;
    for (const bool closedFirst : {false, true}) {
        for (const QString& name : windows) {
            QWidget* first = open(name);
            if (!first) continue;
            const QStringList boxes = boxesWithLeaveWork(first);
            registry.unloadAll();
            settle();
            for (const QString& boxName : boxes) {
                SCOPED_TRACE(
                    (name + " " + boxName + (closedFirst ? " closed" : " deleted")).toStdString());
                QPointer<QWidget> window = open(name);
                ASSERT_TRUE(window);
                QWidget* box = window->findChild<QWidget*>(boxName);
                ASSERT_NE(box, nullptr);
                focus(box);
                if (!box->hasFocus()) continue;  // the window moved the focus on at once
                QTest::keyClicks(box, "1");
                torn << name + " " + boxName;
                new FocusLossAtTeardown(window, box);
                if (closedFirst) window->close();
                const int shownBefore = dialogs.shown().size();
                delete window.data();
                settle();
                EXPECT_EQ(dialogs.shown().size(), shownBefore) << dialogs.lastText().toStdString();
                registry.unloadAll();
                settle();
            }
        }
    }
    for (const char* box :
         {"ACESSO A1", "ACESSO nr", "entra A1", "BUSCAIXA A3", "CAIXA A5", "ini A1"})
        EXPECT_TRUE(torn.contains(box)) << box << " " << torn.join(", ").toStdString();
}

}  // namespace
}  // namespace zelvora::test
