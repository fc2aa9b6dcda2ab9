#include <QComboBox>
#include <QDialog>
#include <QPointer>
#include <QPushButton>

#include "shell/common/FieldBehaviour.h"
#include "shell/common/WindowRegistry.h"
#include "support/ZelvoraTest.h"

namespace zelvora::test {
namespace {

// How the operator leaves a box whose leave work is a command of its own (a search, a lookup, a
// load by name or number).
enum class Way { Enter, Tab, ClickOnClosingCommand };

const char* nameOf(Way way) {
    switch (way) {
        case Way::Enter:
            return "Enter";
        case Way::Tab:
            return "Tab";
        case Way::ClickOnClosingCommand:
            return "click on the closing command";
    }
    return "";
}

// The boxes of a window whose leave work is a command, by name (a combo box, not its line edit).
QStringList boxesWithLeaveCommand(QWidget* window) {
    QStringList names;
    for (QWidget* box : window->findChildren<QWidget*>())
        if (!box->objectName().isEmpty() && hasLeaveCommand(box) && box->isVisible() &&
            box->isEnabled() && box->focusPolicy() != Qt::NoFocus &&
            !qobject_cast<QComboBox*>(box->parentWidget()))
            names << box->objectName();
    return names;
}

// The window's first visible closing command; with byTab, one that Tab can reach.
QPushButton* closingCommandOf(QWidget* window, bool byTab) {
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (isClosingCommand(button) && button->isVisible() && button->isEnabled() &&
            (!byTab || (button->focusPolicy() & Qt::TabFocus)))
            return button;
    return nullptr;
}

class LeaveCommandKeysTest : public ZelvoraTest {};

// Enter and Tab leave a box: its leave command runs, whatever control comes next, the window's
// closing command included (Enter in "DATA FINAL" of "Busca - Caixa" moves to the exit picture
// and searches). Only a click on the closing command leaves the box without it. Every window's
// boxes with a leave command are driven each way, once with the tab order the window has and
// once with its closing command made the next control; a command of the test's own, put on the
// box beside the window's, tells whether the box's leave commands ran.
TEST_F(LeaveCommandKeysTest,
       EnterAndTabRunABoxsLeaveCommandAndOnlyAClickOnTheClosingCommandSkipsIt) {
    WindowRegistry& registry = WindowRegistry::instance();
    onModal([](QDialog* dialog) { dialog->reject(); });  // windows a lookup may open
    QStringList driven;
    for (const QString& name : registry.names()) {
        QWidget* first = open(name);
        if (!first) continue;
        const QStringList boxes = boxesWithLeaveCommand(first);
        registry.unloadAll();
        settle();
        for (const QString& boxName : boxes) {
            for (const Way way : {Way::Enter, Way::Tab, Way::ClickOnClosingCommand}) {
                for (const bool closingNext : {false, true}) {
                    if (way == Way::ClickOnClosingCommand && closingNext) continue;
                    QPointer<QWidget> window = open(name);
                    ASSERT_TRUE(window);
                    QWidget* box = window->findChild<QWidget*>(boxName);
                    ASSERT_NE(box, nullptr);
                    QPushButton* closing = closingCommandOf(window, closingNext);
                    if ((closingNext || way == Way::ClickOnClosingCommand) && !closing) {
                        registry.unloadAll();
                        settle();
                        continue;
                    }
                    SCOPED_TRACE((name + " " + boxName + ", " + nameOf(way) +
                                  (closingNext ? ", closing command next" : ""))
                                     .toStdString());
                    focus(box);
                    if (!box->hasFocus()) {  // the window moved the focus on at once
                        registry.unloadAll();
                        settle();
                        continue;
                    }
                    QTest::keyClicks(box, "1");
                    settle();
                    if (closingNext) QWidget::setTabOrder(box, closing);
                    int ran = 0;
                    onLeaveCommand(box, [&ran] { ++ran; });
                    switch (way) {
                        case Way::Enter:
                            press(box, Qt::Key_Return);
                            break;
                        case Way::Tab:
                            press(box, Qt::Key_Tab);
                            break;
                        case Way::ClickOnClosingCommand:
                            mouseClick(closing);
                            break;
                    }
                    if (way == Way::ClickOnClosingCommand) {
                        EXPECT_EQ(ran, 0);
                        EXPECT_TRUE(window.isNull() || !window->isVisible());
                    } else {
                        EXPECT_EQ(ran, 1);
                    }
                    driven << name + " " + boxName;
                    registry.unloadAll();
                    settle();
                }
            }
        }
    }
    for (const char* box : {"BUSCAIXA A3", "FORNE A1", "FORNE A2", "ACESSO nr", "entra A1"})
        EXPECT_TRUE(driven.contains(box)) << box << " " << driven.join(", ").toStdString();
}

}  // namespace
}  // namespace zelvora::test
