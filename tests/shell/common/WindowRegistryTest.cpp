#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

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

class WindowRegistryTest : public test::ZelvoraTest {
  protected:
    void SetUp() override {
        ZelvoraTest::SetUp();
        registry.registerWindow("TESTE_JANELA", [] { return new CountingWindow; });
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
    test::typeInto(amount, "1a2,5,3-");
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

class ClosableWindow : public FormWindow {
  public:
    ClosableWindow() {
        box = new QLineEdit(this);
        other = new QLineEdit(this);
        setClosesOnEscape(true);
    }
    using FormWindow::setClosesOnEscape;
    QLineEdit* box;
    QLineEdit* other;
};

TEST_F(WindowRegistryTest, ClosingAWindowRunsTheFocusedBoxsLeaveWorkOnce) {
    const std::vector<std::pair<const char*, std::function<void(ClosableWindow*)>>> closings = {
        {"close box", [](ClosableWindow* w) { w->close(); }},
        {"Esc", [](ClosableWindow* w) { test::press(w->box, Qt::Key_Escape); }},
        {"Volta", [](ClosableWindow* w) { w->reject(); }},
        {"command", [](ClosableWindow* w) { w->accept(); }},
    };
    for (const auto& [how, closeIt] : closings) {
        SCOPED_TRACE(how);
        QPointer<ClosableWindow> window = new ClosableWindow;
        QStringList left;
        QLineEdit* box = window->box;
        onLeave(box, [&left, box] { left << box->text(); });
        window->show();
        test::focus(window->box);
        test::typeInto(window->box, "42");
        closeIt(window);
        test::settle();
        EXPECT_EQ(left, QStringList({"42"}));
        delete window.data();
    }
    // A box already left has nothing more to run.
    QPointer<ClosableWindow> window = new ClosableWindow;
    int leaves = 0;
    onLeave(window->box, [&] { ++leaves; });
    window->show();
    test::focus(window->box);
    test::focus(window->other);
    window->close();
    test::settle();
    EXPECT_EQ(leaves, 1);
    delete window.data();
}

// Leave work that keeps a value runs when the box is left, before a command that writes (which
// takes no focus) and when the window closes, once each time; leave work that is a command (a
// search, a load) runs only when the box is left.
TEST_F(WindowRegistryTest, ValueRulesRunOnceBeforeWritingAndClosingCommandsOnlyOnLeaving) {
    struct Runs {
        int value = 0;
        int command = 0;
    };
    struct Case {
        const char* name;
        std::function<void(ClosableWindow*)> act;
        Runs expected;
    };
    const Case cases[] = {
        {"left for another box", [](ClosableWindow* w) { test::focus(w->other); }, {1, 1}},
        {"closed", [](ClosableWindow* w) { w->close(); }, {1, 0}},
        {"a writing command", [](ClosableWindow* w) { EXPECT_TRUE(leaveFocusedBox(w)); }, {1, 0}},
        {"a writing command, then left as it was",
         [](ClosableWindow* w) {
             EXPECT_TRUE(leaveFocusedBox(w));
             test::focus(w->other);
         },
         {1, 1}},
        {"a writing command, then edited and left",
         [](ClosableWindow* w) {
             EXPECT_TRUE(leaveFocusedBox(w));
             test::typeInto(w->box, "3");
             test::focus(w->other);
         },
         {2, 1}},
        {"a writing command, then closed",
         [](ClosableWindow* w) {
             EXPECT_TRUE(leaveFocusedBox(w));
             w->close();
         },
         {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<ClosableWindow> window = new ClosableWindow;
        Runs runs;
        onLeave(window->box, [&runs] { ++runs.value; });
        onLeaveCommand(window->box, [&runs] { ++runs.command; });
        window->show();
        test::focus(window->box);
        test::typeInto(window->box, "42");
        c.act(window);
        test::settle();
        EXPECT_EQ(runs.value, c.expected.value);
        EXPECT_EQ(runs.command, c.expected.command);
        delete window.data();
    }
}

// A box left by a click on a button whose leave work shows a message: the message takes the
// mouse's release, yet the button's command runs once (and the button does not stay pressed);
// without a message it runs once too, and a leave that keeps the focus in its box runs nothing.
TEST_F(WindowRegistryTest, AClickThatLeavesABoxRunsItsButtonOnceAfterTheLeaveWork) {
    struct Case {
        const char* name;
        bool message;
        bool keepsFocus;
        int clicks;
    };
    const Case cases[] = {
        {"message", true, false, 1},
        {"no message", false, false, 1},
        {"message and focus kept", true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        auto* box = new QLineEdit(&window);
        auto* button = new QPushButton("Grava", &window);
        button->move(0, 40);
        int clicks = 0;
        QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
        onLeave(box, [&] {
            if (c.message) {
                // The operator lets go of the mouse while the message is up, then answers it.
                QTimer::singleShot(0, [button] {
                    QTest::mouseRelease(button, Qt::LeftButton);
                    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
                });
                QMessageBox::information(&window, "Aviso", "Aviso: Placa do mensalista: ");
            }
            if (c.keepsFocus) box->setFocus();
        });
        window.show();
        test::activate(&window);
        test::focus(box);
        if (c.message)
            QTest::mousePress(button, Qt::LeftButton);
        else
            QTest::mouseClick(button, Qt::LeftButton);
        test::settle();
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_FALSE(button->isDown());
    }
}

// Leave work that refuses what was typed (refuseLeave) stops whatever ran it: a command that
// writes gets false from leaveFocusedBox, a button clicked to leave the box is not clicked (a
// message up or not), and in every case the focus ends in the box with its text selected.
TEST_F(WindowRegistryTest, ALeaveThatRefusesWhatWasTypedStopsTheCommandThatRanIt) {
    enum How { Command, Click, ClickWithMessage, Tab };
    const struct {
        const char* name;
        How how;
    } cases[] = {
        {"a command that takes no focus", Command},
        {"a button clicked", Click},
        {"a button clicked, a message taking the release", ClickWithMessage},
        {"Tab", Tab},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<ClosableWindow> window = new ClosableWindow;
        auto* button = new QPushButton("Grava", window);
        button->move(0, 80);
        int clicks = 0;
        QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
        QLineEdit* box = window->box;
        onLeave(box, [&, box] {
            if (c.how == ClickWithMessage) {
                QTimer::singleShot(0, [button] {
                    QTest::mouseRelease(button, Qt::LeftButton);
                    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
                });
                QMessageBox::information(window, "Aviso", "Valor inválido.");
            }
            if (box->text() == "42") return;
            box->setText("0");
            refuseLeave(box);
        });
        window->show();
        test::activate(window);
        for (const QString typed : {"7", "42"}) {
            test::focus(box);
            box->selectAll();
            test::typeInto(box, typed);
            bool kept = true;
            switch (c.how) {
                case Command:
                    kept = leaveFocusedBox(window);
                    break;
                case Click:
                    QTest::mouseClick(button, Qt::LeftButton);
                    break;
                case ClickWithMessage:
                    QTest::mousePress(button, Qt::LeftButton);
                    break;
                case Tab:
                    test::focus(window->other);
                    break;
            }
            test::settle();
            const bool refused = typed == "7";
            SCOPED_TRACE(typed.toStdString());
            if (c.how == Command) {
                EXPECT_EQ(kept, !refused);
            }
            EXPECT_EQ(box->text(), refused ? "0" : "42");
            EXPECT_FALSE(button->isDown());
            if (refused) {
                EXPECT_EQ(clicks, 0);
                EXPECT_EQ(window->focusWidget(), box);
                EXPECT_EQ(box->selectedText(), "0");
            } else {
                EXPECT_EQ(clicks, c.how == Click || c.how == ClickWithMessage ? 1 : 0);
            }
        }
        delete window.data();
    }
}

// A box left by a click on its window's closing command (or by its shortcut key) does not run
// its leave work that is a command of its own (a search, a lookup) — the window ends as by its
// close box — while its work that keeps a value runs. The search waits while the focus is on the
// closing command: it runs once when the focus moves on to another control of the window, and
// not when the box is entered again. Left by Tab, the box runs both, the closing command coming
// next or not. A box that refuses what was typed does not keep the window from ending.
TEST_F(WindowRegistryTest, ABoxLeftForTheClosingCommandRunsNoSearch) {
    struct Runs {
        int value = 0;
        int command = 0;
    };
    struct Case {
        const char* name;
        bool closes;  // whether the closing command ends the window when clicked
        std::function<void(ClosableWindow*, QPushButton*)> act;
        Runs expected;
        bool closed;
    };
    const Case cases[] = {
        {"clicked",
         true,
         [](ClosableWindow*, QPushButton* exit) { test::mouseClick(exit); },
         {1, 0},
         true},
        {"reached by Tab, then Space",
         true,
         [](ClosableWindow*, QPushButton* exit) {
             test::focus(exit, Qt::TabFocusReason);
             test::press(exit, Qt::Key_Space);
         },
         {1, 1},
         true},
        {"clicked, the window staying up, then another box",
         false,
         [](ClosableWindow* w, QPushButton* exit) {
             test::mouseClick(exit);
             test::focus(w->other);
         },
         {1, 1},
         false},
        {"reached by its shortcut key, then the box again",
         false,
         [](ClosableWindow* w, QPushButton* exit) {
             test::focus(exit, Qt::ShortcutFocusReason);
             test::focus(w->box);
         },
         {1, 0},
         false},
        {"clicked, the box again, then another box",
         false,
         [](ClosableWindow* w, QPushButton* exit) {
             test::focus(exit, Qt::MouseFocusReason);
             test::focus(w->box);
             test::focus(w->other);
         },
         {2, 1},
         false},
        {"reached by Tab, the box again, then another box",
         false,
         [](ClosableWindow* w, QPushButton* exit) {
             test::focus(exit, Qt::TabFocusReason);
             test::focus(w->box);
             test::focus(w->other);
         },
         {2, 2},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<ClosableWindow> window = new ClosableWindow;
        auto* exit = new QPushButton("Volta", window);
        exit->move(0, 80);
        markClosingCommand(exit);
        if (c.closes) QObject::connect(exit, &QPushButton::clicked, window, &QWidget::close);
        Runs runs;
        onLeave(window->box, [&runs] { ++runs.value; });
        onLeaveCommand(window->box, [&runs] { ++runs.command; });
        window->show();
        test::activate(window);
        test::focus(window->box);
        test::typeInto(window->box, "42");
        c.act(window, exit);
        test::settle();
        EXPECT_EQ(runs.value, c.expected.value);
        EXPECT_EQ(runs.command, c.expected.command);
        EXPECT_EQ(window.isNull() || !window->isVisible(), c.closed);
        delete window.data();
    }

    // A box whose rule refuses what was typed does not keep its window from closing, and its rule
    // runs once (a refusal is said once): the closing does not run it again, whether the button
    // is released at once or only after the rule has run (its message took the release).
    for (const bool releasedLater : {false, true}) {
        SCOPED_TRACE(releasedLater ? "released later" : "clicked");
        QPointer<ClosableWindow> window = new ClosableWindow;
        auto* exit = new QPushButton("Volta", window);
        exit->move(0, 80);
        markClosingCommand(exit);
        QObject::connect(exit, &QPushButton::clicked, window, &QWidget::close);
        QLineEdit* box = window->box;
        int refusals = 0;
        onLeave(box, [box, &refusals] {
            if (box->text().isEmpty()) return;
            ++refusals;
            refuseLeave(box);
        });
        window->show();
        test::activate(window);
        test::focus(box);
        test::typeInto(box, "7");
        if (releasedLater) {
            QTest::mousePress(exit, Qt::LeftButton);
            test::settle();
            QTest::mouseRelease(exit, Qt::LeftButton);
            test::settle();
        } else {
            test::mouseClick(exit);
        }
        EXPECT_TRUE(window.isNull() || !window->isVisible());
        EXPECT_EQ(refusals, 1);
        delete window.data();
    }
}

TEST_F(WindowRegistryTest, FocusColourFollowsTheFocusWhateverMovedIt) {
    QWidget window;
    auto* plate = new QLineEdit(&window);
    auto* colour = new QLineEdit(&window);
    installFieldBehaviour(plate, kHighlight);
    installFieldBehaviour(colour, kHighlight);
    window.show();
    test::focus(colour);
    EXPECT_EQ(colour->palette().color(QPalette::Base), kFocusColour);

    // A message box takes the focus; its handler puts the cursor back in the plate box meanwhile.
    QWidget messageBox;
    test::activate(&messageBox);
    EXPECT_EQ(colour->palette().color(QPalette::Base), kFocusColour) << "not left for the window";
    plate->setFocus(Qt::OtherFocusReason);
    messageBox.hide();
    test::activate(&window);
    EXPECT_TRUE(plate->hasFocus());
    EXPECT_EQ(plate->palette().color(QPalette::Base), kFocusColour);
    EXPECT_EQ(colour->palette().color(QPalette::Base), QColor(Qt::white));
}

TEST_F(WindowRegistryTest, HighlightSelectsTheTextAndColourOnFocusLeavesIt) {
    QWidget window;
    auto* highlighted = new QLineEdit("12,50", &window);
    auto* coloured = new QLineEdit("ABC1234", &window);
    installFieldBehaviour(highlighted, kHighlight);
    installFieldBehaviour(coloured, kColourOnFocus);
    window.show();
    test::activate(&window);
    for (QLineEdit* box : {highlighted, coloured}) {
        test::focus(box);
        test::settle();
        EXPECT_EQ(box->palette().color(QPalette::Base), kFocusColour);
    }
    EXPECT_EQ(highlighted->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_FALSE(coloured->hasSelectedText());
    test::focus(highlighted);
    test::settle();
    EXPECT_EQ(highlighted->selectedText(), "12,50");
    EXPECT_EQ(coloured->palette().color(QPalette::Base), QColor(Qt::white));
}

// A box that takes the focus while a message box is up (a screen cleared after its message) is
// entered as by Tab once its window is back: its whole text selected, so typing replaces it.
// The box that had the focus when the message came keeps its selection as it was.
TEST_F(WindowRegistryTest, ABoxGivenTheFocusBehindAMessageIsEnteredWithItsTextSelected) {
    QWidget window;
    auto* date = new QLineEdit(&window);
    auto* other = new QLineEdit(&window);
    date->setInputMask("99/99/9999");
    for (QLineEdit* box : {date, other}) installFieldBehaviour(box, kHighlight);
    window.show();

    for (const bool focusMoved : {true, false}) {
        SCOPED_TRACE(focusMoved ? "focus moved behind the message" : "focus kept");
        test::focus(focusMoved ? other : date);
        date->setText("01032026");
        date->deselect();
        date->setCursorPosition(2);
        QWidget messageBox;
        test::activate(&messageBox);
        if (focusMoved) {
            date->setText("15032026");
            date->setFocus(Qt::OtherFocusReason);
        }
        messageBox.hide();
        test::activate(&window);
        test::settle();
        ASSERT_TRUE(date->hasFocus());
        EXPECT_EQ(date->hasSelectedText(), focusMoved);
        if (focusMoved) {
            QTest::keyClicks(date, "20032026");
            EXPECT_EQ(date->text(), "20/03/2026");
        }
    }
}

}  // namespace
