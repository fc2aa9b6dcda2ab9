/*
 * Holds one normalised plate: checked() stores it, isNew() compares with it, and a change of the
 * box's text to another plate clears it.
 */
#include "gate/CheckedPlate.h"

#include <QLineEdit>

#include "core/Plate.h"

namespace zelvora {

void CheckedPlate::follow(QLineEdit* box) {
    // The connection lasts as long as the box, so this object must stay alive while the box's text
    // can change.
    QObject::connect(box, &QLineEdit::textChanged, box,
                     [this](const QString& text) { textChanged(text); });
}

void CheckedPlate::textChanged(const QString& text) {
    if (Plate::normalise(text) != plate_) plate_.clear();
}

bool CheckedPlate::isNew(const QString& text) const {
    const QString plate = Plate::normalise(text);
    return plate.isEmpty() || plate != plate_;
}

void CheckedPlate::checked(const QString& text) {
    plate_ = Plate::normalise(text);
}

}  // namespace zelvora
