#pragma once

#include <QString>

namespace zelvora {

// The window name of the one-off receipt ("Recibo Avulso").
inline constexpr const char* kOneOffReceiptWindow = "RECICOM";

// What the checkout dialog hands to a new one-off receipt: the stay being closed, as the dialog
// shows it.
struct ReceiptPrefill {
    QString vehicle;  // X4: the model
    QString plate;    // X5: the plate with its dash
    QString stay;     // X6: the length of stay
    QString amount;   // X7: what the customer pays for the stay, car wash included
};

// The one-off receipt takes the hand-over through this: it puts the four values into its boxes
// (its load has already emptied the others).
class ReceiptPrefillTarget {
  public:
    virtual ~ReceiptPrefillTarget() = default;
    virtual void prefill(const ReceiptPrefill& prefill) = 0;
};

}  // namespace zelvora
