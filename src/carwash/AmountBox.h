#pragma once

#include <QString>

class QLineEdit;

namespace zelvora {

// An amount box of the car-wash windows: highlighted while focused, Enter moves on, only an
// amount can be typed, and while it does not have the focus it shows the amount "#,##0.00"
// ("0,00" when left empty).
void makeAmountBox(QLineEdit* box);
// Puts an amount text into the box, shown "#,##0.00" when the box does not have the focus; text
// that is not an amount is shown as it is.
void setAmountText(QLineEdit* box, const QString& text);

}  // namespace zelvora
