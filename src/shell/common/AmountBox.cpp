#include "shell/common/AmountBox.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>

#include "shell/common/FieldBehaviour.h"
#include "shell/common/TextFit.h"

namespace zelvora {

AmountBox* AmountBox::attach(QLineEdit* box, const QString& whenLeftEmpty) {
    return new AmountBox(box, whenLeftEmpty);
}

AmountBox* AmountBox::of(const QLineEdit* box) {
    if (!box) return nullptr;
    for (QObject* child : box->children())
        if (auto* amountBox = dynamic_cast<AmountBox*>(child)) return amountBox;
    return nullptr;
}

AmountBox::AmountBox(QLineEdit* box, const QString& whenLeftEmpty)
    : QObject(box), box_(box), typed_(box->text()), whenLeftEmpty_(whenLeftEmpty) {
    installFieldBehaviour(box, kAmountKeys);
    TextFit::holds(box, kWidestAmount);
    box->installEventFilter(this);
    // Text set from outside (a record filled in, a screen reset) is the typed text.
    connect(box, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (showing_) return;
        typed_ = text;
        if (!box_->hasFocus()) show();
    });
    // Away from the box for a menu, the menu bar, a popup or another window, the focus moving on
    // to another control of the window leaves the box for good.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!away_ || !now || now->window() != box_->window() || holdsFocus()) return;
        away_ = false;
        show();
    });
    onLeave(box, [this] {
        if (typed().isEmpty() && !whenLeftEmpty_.isNull()) setTyped(whenLeftEmpty_);
        // An amount typed with dots ("1.250,00", the keypad's "35.5") is kept as it is stored.
        if (typed().contains('.')) setTyped(Money::storedForm(typed()));
    });
    show();
}

QString AmountBox::typed() const {
    return box_->hasFocus() ? box_->text() : typed_;
}

void AmountBox::setTyped(const QString& text) {
    typed_ = text;
    show();
}

std::optional<Money> AmountBox::amount() const {
    return Money::parseNonNegative(typed());
}

bool AmountBox::holdsFocus() const {
    return box_->hasFocus() || (away_ && focusHeldIn(box_->window()) == box_);
}

void AmountBox::show() {
    QString shown = typed_;
    if (!holdsFocus())
        if (const auto value = Money::parse(typed_)) shown = value->format();
    if (shown == box_->text()) return;
    showing_ = true;
    box_->setText(shown);
    showing_ = false;
}

bool AmountBox::eventFilter(QObject*, QEvent* event) {
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut) return false;
    // Taken for a while by a menu, the menu bar, a popup or another window: what was typed stays
    // as it is, and comes back to the box as it was left.
    away_ =
        event->type() == QEvent::FocusOut && !movesWithinWindow(static_cast<QFocusEvent*>(event));
    if (!away_) show();
    return false;
}

void AmountBox::end() {
    box_->removeEventFilter(this);
    disconnect(qApp, nullptr, this, nullptr);
    away_ = false;
}

}  // namespace zelvora
