/*
 * Checks that the "CONTRA1" window lists contractLines() in order with the focus in the list, and
 * that neither Escape nor the window system can close it, only its own button.
 */
#include <QCloseEvent>
#include <QListWidget>
#include <QPushButton>
#include <QWindow>

#include "shell/tools/ContractText.h"
#include "support/ZelvoraTest.h"

namespace zelvora::test {
namespace {

class ContractTest : public ZelvoraTest {};

TEST_F(ContractTest, ShowsTheNinetySevenLinesOfTheAgreement) {
    QWidget* window = open("CONTRA1");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Contrato");
    auto* list = control<QListWidget>(window, "List1");
    ASSERT_EQ(list->count(), 97);
    EXPECT_EQ(contractLines().size(), 97);
    for (int i = 0; i < list->count(); ++i) EXPECT_EQ(list->item(i)->text(), contractLines().at(i));
    EXPECT_TRUE(contractLines().first().startsWith("CONTRATO DE LICENÇA DE USO"));
    EXPECT_TRUE(list->hasFocus());
}

TEST_F(ContractTest, ClosesOnlyThroughItsButton) {
    QWidget* window = open("CONTRA1");
    ASSERT_NE(window, nullptr);
    press(control<QListWidget>(window, "List1"), Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
    // A close asked by the window system (the title bar).
    ASSERT_NE(window->windowHandle(), nullptr);
    // Closing the native window sends the widget a close event, as the title bar does, and returns
    // false when the widget ignores it. Calling close() on the widget would not take that path.
    const bool closed = window->windowHandle()->close();
    settle();
    EXPECT_FALSE(closed);
    EXPECT_TRUE(window->isVisible());

    QTest::mouseClick(control<QPushButton>(window, "SSCommand5"), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
}

}  // namespace
}  // namespace zelvora::test
