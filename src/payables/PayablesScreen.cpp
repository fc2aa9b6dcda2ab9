/*
 * Supplies the payables windows with the wait pointer, small text and grid helpers, and the
 * behaviour of amount and date boxes. amountBox attaches the AmountBox that amountIn later looks
 * up, and dateBox relies on showDate to write today into a box left invalid.
 */
#include "payables/PayablesScreen.h"

#include <QApplication>
#include <QTableWidget>
#include <QWidget>

namespace zelvora::payables {

WaitCursor::WaitCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor() {
    restore();
}

// Override cursors stack, so each WaitCursor may pop only once; active_ lets an early call here
// stand in for the destructor's.
void WaitCursor::restore() {
    if (active_) QApplication::restoreOverrideCursor();
    active_ = false;
}

void setTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

QString padded(const QString& caption, int width) {
    // A caption longer than width comes back whole, not cut.
    return caption.leftJustified(width, ' ');
}

QString cellText(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

}  // namespace zelvora::payables

#include <QLineEdit>

#include "shell/common/AmountBox.h"
#include "core/Clock.h"
#include "shell/common/FieldBehaviour.h"
#include "core/Money.h"
#include "core/PtBr.h"
#include "shell/common/Routines.h"

namespace zelvora::payables {

void amountBox(QLineEdit* box) {
    installFieldBehaviour(box, kHighlight | kEnterAsTab);
    AmountBox::attach(box);
}

std::optional<Money> amountIn(const QLineEdit* box) {
    const AmountBox* amount = AmountBox::of(box);
    // A box that never went through amountBox is read by its plain text.
    const QString typed = amount ? amount->typed() : box->text();
    if (typed.trimmed().isEmpty()) return Money();
    return Money::parse(typed);
}

void dateBox(QLineEdit* box) {
    installFieldBehaviour(box, kHighlight | kEnterAsTab);
    onLeave(box, [box] {
        if (!DateInBox(box).isValid()) showDate(box, Clock::current().today());
    });
}

void showDate(QLineEdit* box, const QDate& date) {
    // An invalid date empties the box.
    box->setText(date.isValid() ? ptbr::formatDate(date) : QString());
}

}  // namespace zelvora::payables
