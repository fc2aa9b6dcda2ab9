#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <functional>

#include "shell/common/WorkProgress.h"
#include "support/ZelvoraTest.h"

namespace zelvora::test {
namespace {

QProgressDialog* shownProgressWindow() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* progress = qobject_cast<QProgressDialog*>(window);
            progress && progress->isVisible())
            return progress;
    return nullptr;
}

class WorkProgressTest : public ZelvoraTest {};

// An Enter pressed while a long print shows its progress (meant for the question that follows)
// does not stop the print: only Esc or a click on "Cancelar" does.
TEST_F(WorkProgressTest, OnlyEscOrACancelarClickStopsTheWork) {
    struct Case {
        const char* name;
        std::function<void(QProgressDialog*)> cancel;
    };
    const QList<Case> cases = {
        {"Esc", [](QProgressDialog* window) { press(window->focusWidget(), Qt::Key_Escape); }},
        {"click on Cancelar",
         [](QProgressDialog* window) { mouseClick(window->findChild<QPushButton*>()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The progress window shows at the first step.
        WorkProgress work("Imprimindo o relatório...", nullptr, true, 0);
        qint64 done = 0;
        ASSERT_TRUE(work.step(++done, 100000000));
        QProgressDialog* window = shownProgressWindow();
        ASSERT_NE(window, nullptr);
        activate(window);
        ASSERT_NE(window->focusWidget(), nullptr);

        // Return and the keypad's Enter, as an X display sends them, to the control that holds
        // the window's focus and to the window itself.
        for (QWidget* target : {window->focusWidget(), static_cast<QWidget*>(window)}) {
            press(target, Qt::Key_Return);
            press(target, Qt::Key_Enter, Qt::KeypadModifier);
            EXPECT_TRUE(work.step(++done, 100000000)) << target->metaObject()->className();
            EXPECT_FALSE(work.cancelled());
            EXPECT_TRUE(window->isVisible());
        }

        c.cancel(window);
        EXPECT_FALSE(work.step(++done, 100000000));
        EXPECT_TRUE(work.cancelled());
    }
}

}  // namespace
}  // namespace zelvora::test
