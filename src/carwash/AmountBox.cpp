/*
 * Loads an amount box through the same function that tidies its text when the focus leaves.
 */
#include "carwash/AmountBox.h"

#include <QLineEdit>

#include "shell/common/FieldBehaviour.h"
#include "shell/common/Money.h"

namespace zelvora {

void makeAmountBox(QLineEdit* box) {
    installFieldBehaviour(box, kHighlight | kEnterAsTab | kAmountKeys);
    onLeave(box, [box] {
        if (box->text().isEmpty())
            box->setText("0,00");
        else
            setAmountText(box, box->text());
    });
}

void setAmountText(QLineEdit* box, const QString& text) {
    // While the box is being typed in, the text goes in unformatted even if it parses.
    const auto amount = Money::parse(text);
    box->setText(amount && !box->hasFocus() ? amount->format() : text);
}

}  // namespace zelvora
