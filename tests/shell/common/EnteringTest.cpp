#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "shell/common/FieldBehaviour.h"
#include "support/ZelvoraTest.h"

namespace zelvora::test {
namespace {

// A window with a menu and two boxes; the first counts its entering and leaving work, the second
// is where the focus goes otherwise.
class EnteringTest : public ZelvoraTest {
  public:
    void SetUp() override {
        ZelvoraTest::SetUp();
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        auto* bar = new QMenuBar(window.get());
        layout->setMenuBar(bar);
        menu = bar->addMenu("Opções");
        entry = menu->addAction("Imprimir em laser");
        QObject::connect(entry, &QAction::triggered, [this] { seenByEntry = box->text(); });
        box = new QLineEdit(window.get());
        other = new QLineEdit(window.get());
        layout->addWidget(box);
        layout->addWidget(other);
        installFieldBehaviour(box, kHighlight | kEnterAsTab);
        onEnter(box, [this] { ++entered; });
        onLeave(box, [this] { ++left; });
        window->show();
        focus(box);
        box->setText("100");
        box->selectAll();
        entered = left = 0;
    }
    void TearDown() override {
        window.reset();
        ZelvoraTest::TearDown();
    }

    std::unique_ptr<QWidget> window;
    QMenu* menu = nullptr;
    QAction* entry = nullptr;
    QLineEdit* box = nullptr;
    QLineEdit* other = nullptr;
    int entered = 0;
    int left = 0;
    QString seenByEntry;
};

// A box is entered and left when the operator moves between the window's controls; the focus
// going to a menu, the menu bar or a context menu and coming back is neither: what the box holds
// and its selection stay, and a menu entry sees the box as the operator left it.
TEST_F(EnteringTest, OnlyMovingBetweenTheWindowsControlsEntersOrLeavesABox) {
    struct Case {
        const char* way;
        std::function<void(EnteringTest&)> go;
        int entered, left;
        QString text;
        bool selected;
    };
    const Case cases[] = {
        {"Tab to the other box and back",
         [](EnteringTest& t) {
             press(t.box, Qt::Key_Tab);
             focus(t.box, Qt::BacktabFocusReason);
         },
         1, 1, "100", true},
        {"a click on the other box and back",
         [](EnteringTest& t) {
             focus(t.other, Qt::MouseFocusReason);
             focus(t.box, Qt::MouseFocusReason);
         },
         1, 1, "100", true},
        {"the menu opened and closed", [](EnteringTest& t) { chooseFromMenu(t.menu); }, 0, 0, "100",
         true},
        {"an entry of the menu",
         [](EnteringTest& t) {
             chooseFromMenu(t.menu, t.entry);
             EXPECT_EQ(t.seenByEntry, "100");
         },
         0, 0, "100", true},
        {"Colar of the context menu over the selection",
         [](EnteringTest& t) {
             QApplication::clipboard()->setText("R$ 1.250,00");
             chooseFromContextMenu(t.box, QKeySequence::Paste);
         },
         0, 0, "R$ 1.250,00", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        focus(box);
        box->setText("100");
        box->selectAll();
        entered = left = 0;
        c.go(*this);
        EXPECT_TRUE(box->hasFocus());
        EXPECT_EQ(entered, c.entered);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(box->text(), c.text);
        EXPECT_EQ(box->hasSelectedText(), c.selected);
    }
}

// Esc out of a menu leaves the menu bar holding the window's focus: the box is left once, when
// the focus moves on from the menu bar to another control, and entered again only when the
// operator comes back to it.
TEST_F(EnteringTest, ABoxIsLeftWhenTheFocusMovesOnFromTheMenuBar) {
    QMenuBar* bar = window->findChild<QMenuBar*>();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    settle();
    QTest::keyClick(menu, Qt::Key_Escape);
    settle();
    ASSERT_TRUE(bar->hasFocus());
    EXPECT_EQ(left, 0);
    focus(other, Qt::MouseFocusReason);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(entered, 0);
    focus(box, Qt::MouseFocusReason);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(left, 1);
}

// While the menu bar holds the window's focus for the box, a command that writes finds the box
// as when the box has the focus: the box's leave work runs first, once, and not again when the
// focus comes back to the box or then moves on with the same text.
TEST_F(EnteringTest, ACommandWhileTheMenuBarHoldsTheFocusRunsTheBoxsLeaveWork) {
    QMenuBar* bar = holdMenuBar(menu);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(focusHeldIn(window.get()), box);
    EXPECT_TRUE(leaveFocusedBox(window.get()));
    EXPECT_EQ(left, 1);
    press(bar, Qt::Key_Escape);
    ASSERT_TRUE(box->hasFocus());
    focus(other, Qt::MouseFocusReason);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(entered, 0);
    // The focus moved on from the box: a command now finds the other box.
    EXPECT_EQ(focusHeldIn(window.get()), other);
}

}  // namespace
}  // namespace zelvora::test
