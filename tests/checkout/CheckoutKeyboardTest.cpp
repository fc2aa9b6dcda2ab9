/*
 * Opens the checkout dialog on a prepared stay, sends it simulated keys or a mouse click, and
 * checks the focus, the field texts and what was stored. The helpers send keys to whichever widget
 * has the focus at that moment, so one wrong focus step misdirects the keys after it. That is why
 * focus is checked between steps. Cash rows must stay empty until Enter is pressed in OB.
 */
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "checkout/CheckoutDialog.h"
#include "checkout/CheckoutFixture.h"
#include "shell/common/WindowRegistry.h"

namespace zelvora::test {
namespace {

// The checkout dialog driven by the keyboard alone, as at a busy exit.
class CheckoutKeyboard : public CheckoutFixture {
  protected:
    // The control that holds the focus, by name (a combo box's line edit counts as the combo).
    static QString focused() {
        QWidget* w = QApplication::focusWidget();
        if (!w) return "(none)";
        // The line edit inside an editable combo has no object name of its own, so the parent's
        // name is given instead.
        if (w->objectName().isEmpty() && w->parentWidget()) return w->parentWidget()->objectName();
        return w->objectName();
    }
    static void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        press(QApplication::focusWidget(), k, modifiers);
    }
    static void type(const QString& text) { typeInto(QApplication::focusWidget(), text); }
};

TEST_F(CheckoutKeyboard, TabOrderRunsThroughTheFieldsAndButtons) {
    openDialog(stay());
    EXPECT_EQ(focused(), "Combo2");
    QStringList order;
    // Seven Tabs pass the six other controls and return to Combo2, which shows that the order is a
    // closed ring.
    for (int i = 0; i < 7; ++i) {
        key(Qt::Key_Tab);
        order << focused();
    }
    EXPECT_EQ(order,
              (QStringList{"A5", "Combo3", "OB", "Command1", "Command2", "Command3", "Combo2"}));
    EXPECT_TRUE(cashRows().empty());
}

TEST_F(CheckoutKeyboard, EnterWalksTheExitAndConfirmsInTheObservation) {
    exec("C7.Mdb", "INSERT INTO A1 (A1) VALUES ('CARTÃO')");
    CheckoutDialog* dialog = openDialog(stay());
    // Becomes null if the dialog is deleted on closing, so the result can be tested later without
    // touching a dead object.
    QPointer<CheckoutDialog> guard(dialog);
    ASSERT_EQ(focused(), "Combo2");

    type("P");  // completes the agreement from the list
    EXPECT_EQ(control<QComboBox>(dialog, "Combo2")->currentText(), "PADARIA");
    key(Qt::Key_Return);
    EXPECT_EQ(focused(), "A5");
    EXPECT_EQ(control<QLabel>(dialog, "A7")->text(), "6,00");
    EXPECT_EQ(control<QLabel>(dialog, "TT")->text(), "TABELA PARCEIROS");
    EXPECT_EQ(control<QLineEdit>(dialog, "A5")->text(), "6,00");

    type("10");  // the price, selected on entering, is replaced
    key(Qt::Key_Return);
    EXPECT_EQ(focused(), "Combo3");
    EXPECT_EQ(control<QLineEdit>(dialog, "A5")->text(), "10,00");
    // 10,00 handed over less the 6,00 fee leaves 4,00; the cash row further down still posts 6,00.
    EXPECT_EQ(control<QLabel>(dialog, "TR")->text(), "4,00");

    type("C");
    EXPECT_EQ(control<QComboBox>(dialog, "Combo3")->currentText(), "CARTÃO");
    key(Qt::Key_Return);
    EXPECT_EQ(focused(), "OB");
    EXPECT_TRUE(cashRows().empty());

    type("RISCO");
    // Queued before Enter, because the question comes up while that key press is handled.
    dialogs.answerNo();  // no receipt
    key(Qt::Key_Return);
    EXPECT_TRUE(!guard || guard->result() == QDialog::Accepted);
    const auto cash = cashRows();
    ASSERT_EQ(cash.size(), 1u);
    EXPECT_EQ(cash[0].value("A4"), "CARTÃO");
    EXPECT_EQ(cash[0].value("A5"), "6,00");
    EXPECT_EQ(cash[0].value("PLANO"), "PADARIA");
    EXPECT_EQ(ticket("00007")->value("A11"), "C");
}

TEST_F(CheckoutKeyboard, TypeChosenFromTheDropDownListStays) {
    CheckoutDialog* dialog = openDialog(stay());
    auto* types = control<QComboBox>(dialog, "Combo2");
    ASSERT_EQ(focused(), "Combo2");
    types->showPopup();
    settle();
    QAbstractItemView* list = types->view();
    const QModelIndex item = list->model()->index(types->findText("TABELA NOTURNA"), 0);
    // visualRect gives viewport coordinates, so the click goes to the viewport, after settle() has
    // let the popup appear.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());
    settle();
    EXPECT_EQ(focused(), "Combo2");
    EXPECT_EQ(types->currentText(), "TABELA NOTURNA");
    EXPECT_EQ(control<QLabel>(dialog, "A7")->text(), "12,50");  // priced when the box is left
    key(Qt::Key_Return);
    EXPECT_EQ(focused(), "A5");
    EXPECT_EQ(control<QLabel>(dialog, "A7")->text(), "9,75");
    EXPECT_EQ(control<QLabel>(dialog, "TT")->text(), "TABELA NOTURNA");
}

}  // namespace
}  // namespace zelvora::test
