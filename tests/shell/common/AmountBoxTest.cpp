#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

#include "shell/common/AmountBox.h"
#include "shell/common/FieldBehaviour.h"
#include "shell/common/FormBuilder.h"
#include "support/ZelvoraTest.h"

using namespace zelvora;

namespace {

class AmountBoxTest : public test::ZelvoraTest {
  protected:
    void SetUp() override {
        test::ZelvoraTest::SetUp();
        // Boxes as the windows make them.
        FormBuilder form(&window, 3000, 1000, "Valores");
        box = form.lineEdit("box", 0, 0, 1500, 300);
        other = form.lineEdit("other", 0, 400, 1500, 300);
        installFieldBehaviour(box, kHighlight | kEnterAsTab);
        amount = AmountBox::attach(box);
        menu = form.menuBar()->addMenu("Opções");
        window.show();
        test::focus(other);
    }

    QWidget window;
    QLineEdit* box = nullptr;
    QLineEdit* other = nullptr;
    AmountBox* amount = nullptr;
    QMenu* menu = nullptr;
};

// One key as the keyboard sends it: a key with its text, or (key 0) text typed character by
// character, or (key 0, paste) text pasted with Ctrl+V.
struct Step {
    Qt::Key key;
    const char* text;
    bool paste = false;
};

TEST_F(AmountBoxTest, KeysAsTheKeyboardSendsThemAndWhatTheBoxShows) {
    constexpr qint64 kNone = -1;
    struct Case {
        const char* start;  // typed text before the box gets the focus
        std::vector<Step> steps;
        const char* editing;  // the text while the box keeps the focus
        const char* shown;    // the text once the focus went to the other box
        qint64 cents;         // the amount read, kNone when there is none
    };
    const Case cases[] = {
        // Entering selects everything: the comma replaces it instead of being refused.
        {"0,00", {{Qt::Key(0), ",50"}}, ",50", "0,50", 50},
        {"12,50", {{Qt::Key(0), "1a2,5,3-"}}, "12,53", "12,53", 1253},
        // Thousands dots and the decimal comma, as people write; the keypad's dot as the
        // decimal point; a dot before three digits groups thousands.
        {"0,00", {{Qt::Key(0), "1.250,00"}}, "1.250,00", "1.250,00", 125000},
        {"0,00", {{Qt::Key(0), "1.250.000,5"}}, "1.250.000,5", "1.250.000,50", 125000050},
        {"0,00", {{Qt::Key(0), "35.5"}}, "35.5", "35,50", 3550},
        {"0,00", {{Qt::Key(0), "18.35"}}, "18.35", "18,35", 1835},
        {"0,00", {{Qt::Key(0), "1.000"}}, "1.000", "1.000,00", 100000},
        // A separator that cannot stand where it is typed is dropped.
        {"0,00", {{Qt::Key(0), "12.5,0"}}, "12.50", "12,50", 1250},
        {"1234,5", {}, "1234,5", "1.234,50", 123450},
        // Delete as an X display sends it (0x7f) deletes.
        {"12,50", {{Qt::Key_Home, ""}, {Qt::Key_Delete, "\x7f"}}, "2,50", "2,50", 250},
        {"12,50", {{Qt::Key_End, ""}, {Qt::Key_Backspace, "\b"}}, "12,5", "12,50", 1250},
        // An amount pasted is taken, also as people copy it (sign, blanks, line end).
        {"0,00", {{Qt::Key(0), "1.234,50", true}}, "1.234,50", "1.234,50", 123450},
        {"0,00", {{Qt::Key(0), "R$ 1.250,00", true}}, "1.250,00", "1.250,00", 125000},
        {"0,00", {{Qt::Key(0), "R$1.250,00", true}}, "1.250,00", "1.250,00", 125000},
        {"0,00", {{Qt::Key(0), " 1.250,00 ", true}}, "1.250,00", "1.250,00", 125000},
        {"0,00", {{Qt::Key(0), "R$\u00a035.5\n", true}}, "35.5", "35,50", 3550},
        // Left empty it shows 0,00.
        {"7", {{Qt::Key_Delete, "\x7f"}}, "", "0,00", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        amount->setTyped(c.start);
        test::focus(box);
        for (const Step& step : c.steps) {
            if (step.paste) {
                QApplication::clipboard()->setText(step.text);
                test::pressWithText(box, Qt::Key_V, QString(QChar(0x16)), Qt::ControlModifier);
            } else if (step.key == Qt::Key(0)) {
                test::typeInto(box, step.text);
            } else {
                test::pressWithText(box, step.key, step.text);
            }
        }
        EXPECT_EQ(box->text(), c.editing);
        EXPECT_EQ(amount->typed(), c.editing);
        test::focus(other);
        EXPECT_EQ(box->text(), c.shown);
        const auto read = amount->amount();
        if (c.cents == kNone) {
            EXPECT_FALSE(read.has_value());
        } else {
            ASSERT_TRUE(read.has_value());
            EXPECT_EQ(*read, Money::fromCents(c.cents));
        }
    }
}

// A text that is no amount (typed halfway, pasted, or stored so) is not left in the box as if it
// were one: leaving the box says why, once, and the box takes the focus back with it selected.
TEST_F(AmountBoxTest, ATextThatIsNoAmountIsRefusedWhenTheBoxIsLeft) {
    struct Case {
        const char* text;
        bool pasted;
    };
    const Case cases[] = {{"1.250.", false}, {"1.2.3", false}, {"abc", false},     {",", false},
                          {"abc", true},     {"-5", true},     {"R$ 1.250.", true}};
    for (const auto& [text, pasted] : cases) {
        SCOPED_TRACE(text);
        dialogs.clear();
        if (pasted) {
            amount->setTyped("0,00");
            test::focus(box);
            QApplication::clipboard()->setText(text);
            test::pressWithText(box, Qt::Key_V, QString(QChar(0x16)), Qt::ControlModifier);
            EXPECT_TRUE(dialogs.texts().isEmpty());
        } else {
            amount->setTyped(text);
            test::focus(box);
        }
        test::focus(other);
        test::settle();
        EXPECT_EQ(dialogs.texts(), QStringList{kNotAnAmountMessage});
        EXPECT_TRUE(box->hasFocus());
        EXPECT_EQ(box->text(), text);
        EXPECT_FALSE(amount->amount().has_value());
        // A command that writes stops there too.
        EXPECT_FALSE(leaveFocusedBox(&window));
        box->setText("1.250,00");
        EXPECT_TRUE(leaveFocusedBox(&window));
        test::focus(other);
    }
}

// The menu bar taken with the keyboard (Alt, or Esc out of one of its menus) holds the window's
// focus for a while: that is no leaving, and its return no entering. The box keeps what was typed,
// its caret and its selection, so that what is typed next goes where the operator left off; it
// shows the amount once the focus moves on to another control.
TEST_F(AmountBoxTest, TheMenuBarTakingTheFocusIsNoLeaving) {
    struct Case {
        const char* way;
        bool selected;           // the typed text selected when the menu bar takes the focus
        bool backToTheBox;       // Esc gives the focus back; else a click on the other box
        const char* typedAfter;  // typed once back in the box
        const char* editing;
        const char* shown;
    };
    const Case cases[] = {
        {"back with the caret at the end", false, true, ",5", "45,5", "45,50"},
        {"back with the text selected", true, true, "7", "7", "7,00"},
        {"on to the other box", false, false, "", "", "45,00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        amount->setTyped("0,00");
        test::focus(box);
        test::typeInto(box, "45");
        if (c.selected) box->selectAll();
        QMenuBar* bar = test::holdMenuBar(menu);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(box->text(), "45");
        EXPECT_EQ(amount->typed(), "45");
        if (c.backToTheBox) {
            test::press(bar, Qt::Key_Escape);
            ASSERT_TRUE(box->hasFocus());
            EXPECT_EQ(box->text(), "45");
            EXPECT_EQ(box->hasSelectedText(), c.selected);
            test::typeInto(box, c.typedAfter);
            EXPECT_EQ(box->text(), c.editing);
        }
        test::focus(other, Qt::MouseFocusReason);
        EXPECT_EQ(box->text(), c.shown);
        EXPECT_EQ(amount->amount(), Money::parse(c.shown));
    }
}

TEST_F(AmountBoxTest, TextSetFromOutsideIsTypedTextShownFormatted) {
    box->setText("1.000");
    EXPECT_EQ(box->text(), "1.000,00");
    EXPECT_EQ(amount->amount(), Money::fromReais(1000));
    test::focus(box);
    EXPECT_EQ(box->text(), "1.000");
    EXPECT_EQ(AmountBox::of(box), amount);
    EXPECT_EQ(AmountBox::of(other), nullptr);
}

TEST_F(AmountBoxTest, FocusLostToAnotherWindowKeepsAnEmptyBoxEmpty) {
    test::focus(box);
    test::press(box, Qt::Key_End);
    for (int i = 0; i < 4; ++i) test::press(box, Qt::Key_Backspace);
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(box, &out);
    EXPECT_EQ(amount->typed(), "");
    EXPECT_FALSE(amount->amount().has_value());
}

}  // namespace
