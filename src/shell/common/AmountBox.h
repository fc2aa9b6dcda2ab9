#pragma once

#include <QObject>
#include <QString>
#include <optional>

#include "core/Money.h"

class QLineEdit;

namespace zelvora {

// An amount box: a QLineEdit (usually made by FormBuilder) that
//  - lets only an amount be typed (FilterAmountKey: digits, one comma, thousands dots,
//    Backspace, Delete; no minus sign), and takes an amount pasted as people copy it
//    ("R$ 1.250,00" becomes "1.250,00"),
//  - shows the amount "#,##0.00" ("1.234,50") while it does not have the focus, and what was typed
//    while it has it (text that is not an amount is shown as it is); the menu bar, a menu, a popup
//    or a message box taking the focus for a while is no leaving: the box keeps its text, caret
//    and selection as the operator left them, and shows the amount once the focus moves on to
//    another control of its window,
//  - when left empty for another control of its window, takes a default text ("0,00" unless
//    another is given; a null QString leaves it empty); an amount typed with dots takes the form
//    it is stored in ("1.250,00" -> "1250,00", "35.5" -> "35,5"), and a text that is no amount
//    is refused (installFieldBehaviour's amount rule).
// Highlight and Enter-as-Tab stay with installFieldBehaviour, as for any other box.
//
//   installFieldBehaviour(box, kHighlight | kEnterAsTab);
//   AmountBox* fee = AmountBox::attach(box);
//   fee->setTyped(record.fee);                      // shown "1.234,50" until focused
//   std::optional<Money> amount = fee->amount();    // nothing when empty or not an amount
//
// Text put in the box with setText() counts as typed too.
class AmountBox : public QObject {
  public:
    // The widest amount a box shows: every amount box is made wide enough for it.
    static constexpr const char* kWidestAmount = "99.999,99";

    static AmountBox* attach(QLineEdit* box, const QString& whenLeftEmpty = QStringLiteral("0,00"));
    // The amount box attached to box, or nullptr.
    static AmountBox* of(const QLineEdit* box);

    QLineEdit* box() const { return box_; }
    // The text as typed (not as shown).
    QString typed() const;
    void setTyped(const QString& text);
    // The typed amount; nothing when the box is empty, holds no amount or a negative one.
    std::optional<Money> amount() const;
    Money amountOrZero() const { return amount().value_or(Money()); }

    bool eventFilter(QObject* watched, QEvent* event) override;
    // The window's teardown has begun: the box is no longer shown anew.
    void end();

  private:
    AmountBox(QLineEdit* box, const QString& whenLeftEmpty);
    void show();
    // Whether the box holds its window's focus: it has it, or a menu, the menu bar, a popup or
    // another window has taken it for a while (focusHeldIn).
    bool holdsFocus() const;

    QLineEdit* box_;
    QString typed_;
    QString whenLeftEmpty_;
    bool showing_ = false;
    // The focus went from the box to a menu, the menu bar, a popup or another window.
    bool away_ = false;
};

}  // namespace zelvora
