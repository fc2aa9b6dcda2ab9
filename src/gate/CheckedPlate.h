#pragma once

#include <QString>

class QLineEdit;

namespace zelvora {

// The plate a plate box has been checked for. The check that runs when the box is left (the
// monthly customer's notice and panel, the note, the model and colour it fills) belongs to the
// plate typed, not to the focus: leaving the box again while it still holds that plate checks
// nothing, however the focus came back to it. Any other text in the box (another plate typed over
// it, the box emptied to type a plate again, the screen cleared for the next vehicle) forgets it,
// so the plate typed next is checked afresh, the same plate typed again included. A plate is one
// plate however it is typed (letter case, blanks, a dash).
class CheckedPlate {
  public:
    // Follows the box's text, typed or set by the screen.
    void follow(QLineEdit* box);
    // Leaving the box with this text: true unless its plate is the one already checked.
    bool isNew(const QString& text) const;
    // The plate in the box (as typed or as the check rewrote it) has been checked.
    void checked(const QString& text);

  private:
    // The box's text changed: another plate forgets the one checked.
    void textChanged(const QString& text);

    QString plate_;  // normalised; empty when nothing is checked
};

}  // namespace zelvora
