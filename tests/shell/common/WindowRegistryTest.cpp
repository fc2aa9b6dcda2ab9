#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "shell/common/FieldBehaviour.h"
#include "shell/common/Routines.h"
#include "shell/common/WindowRegistry.h"
#include "support/ZelvoraTest.h"

using namespace zelvora;

namespace {

class CountingWindow : public FormWindow {
  public:
    static inline int loads = 0;
    CountingWindow() { new QLineEdit(this); }
    void load() override { ++loads; }
};

WindowRegistration registration("TESTE_JANELA", [] { return new CountingWindow; });

class WindowRegistryTest : public test::ZelvoraTest {
  protected:
    void SetUp() override {
        ZelvoraTest::SetUp();
        CountingWindow::loads = 0;
    }
    WindowRegistry& registry = WindowRegistry::instance();
};

TEST_F(WindowRegistryTest, TouchingAWindowLoadsItHiddenOnce) {
    EXPECT_FALSE(registry.isLoaded("TESTE_JANELA"));
    QWidget* window = registry.load("TESTE_JANELA");
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->objectName(), "TESTE_JANELA");
    EXPECT_EQ(registry.load("TESTE_JANELA"), window);
    EXPECT_EQ(registry.show("TESTE_JANELA"), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(CountingWindow::loads, 1);
    EXPECT_EQ(registry.requests(), QStringList{"TESTE_JANELA"});
}

TEST_F(WindowRegistryTest, ClosingUnloadsAndTheNextShowingLoadsAfresh) {
    QWidget* window = registry.show("TESTE_JANELA");
    window->close();
    test::settle();
    EXPECT_FALSE(registry.isLoaded("TESTE_JANELA"));
    registry.show("TESTE_JANELA");
    EXPECT_EQ(CountingWindow::loads, 2);
}

TEST_F(WindowRegistryTest, UnbuiltWindowOpensNothingButTheRequestIsSeen) {
    EXPECT_EQ(registry.show("NAO_EXISTE"), nullptr);
    EXPECT_EQ(registry.showModal("NAO_EXISTE"), -1);
    EXPECT_EQ(registry.requests(), (QStringList{"NAO_EXISTE", "NAO_EXISTE"}));
}

TEST_F(WindowRegistryTest, ModalHookDrivesTheWindowAndItIsUnloadedAfter) {
    bool driven = false;
    onModal([&](QDialog* dialog) {
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(dialog->isModal());
        driven = true;
        dialog->accept();
    });
    EXPECT_EQ(registry.showModal("TESTE_JANELA"), QDialog::Accepted);
    EXPECT_TRUE(driven);
    EXPECT_FALSE(registry.isLoaded("TESTE_JANELA"));
}

TEST_F(WindowRegistryTest, EditableComboCompletesAndMovesOnEnter) {
    QWidget window;
    auto* combo = new QComboBox(&window);
    combo->setEditable(true);
    combo->addItems({"GOL", "FIESTA", "FIAT UNO"});
    combo->setCurrentIndex(-1);
    auto* next = new QLineEdit(&window);
    installFieldBehaviour(combo, kEnterAsTab | kAutoComplete);
    window.show();
    test::focus(next);
    test::focus(combo);
    test::typeInto(combo, "fia");
    EXPECT_EQ(combo->currentText(), "FIAT UNO");
    test::press(combo, Qt::Key_Return);
    EXPECT_TRUE(next->hasFocus());
}

TEST_F(WindowRegistryTest, EscThatNoControlTakesKeepsTheWindowOpen) {
    auto* window = new CountingWindow;
    window->show();
    test::focus(window->findChild<QLineEdit*>());
    test::press(window->findChild<QLineEdit*>(), Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
    delete window;
}

TEST_F(WindowRegistryTest, EnterThatNoControlTakesPressesNoButton) {
    auto* window = new CountingWindow;
    auto* button = new QPushButton("Grava", window);
    auto* box = window->findChild<QLineEdit*>();
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    window->show();
    test::focus(box);
    test::press(box, Qt::Key_Return);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(window->isVisible());
    test::focus(button);
    test::press(button, Qt::Key_Space);
    EXPECT_EQ(clicks, 1);
    delete window;
}

TEST_F(WindowRegistryTest, FieldBehaviourFiltersAmountsAndMovesOnEnter) {
    QWidget window;
    auto* amount = new QLineEdit(&window);
    auto* plate = new QLineEdit(&window);
    new QLineEdit(&window);
    installFieldBehaviour(amount, kHighlight | kEnterAsTab | kAmountKeys);
    installFieldBehaviour(plate, kUpperCase);
    int leaves = 0;
    onLeave(amount, [&] { ++leaves; });
    window.show();
    test::focus(plate);
    test::focus(amount);
    const int start = leaves;
    EXPECT_EQ(amount->palette().color(QPalette::Base), kFocusColour);
    test::typeInto(amount, "1a2.5,3-");
    EXPECT_EQ(amount->text(), "12,53");
    test::press(amount, Qt::Key_Return);
    EXPECT_TRUE(plate->hasFocus());
    EXPECT_EQ(leaves, start + 1);
    EXPECT_EQ(amount->text(), "12,53");
    EXPECT_EQ(amount->palette().color(QPalette::Base), QColor(Qt::white));
    test::typeInto(plate, "abc1d23");
    EXPECT_EQ(plate->text(), "ABC1D23");

    // Focus lost to another window (a message box) is not leaving the box.
    test::focus(amount);
    const int before = leaves;
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(amount, &out);
    EXPECT_EQ(leaves, before);
}

}  // namespace
