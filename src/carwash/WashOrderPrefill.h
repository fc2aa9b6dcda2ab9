#pragma once

#include <QString>

namespace zelvora {

// What the gate hands to a new car-wash order: the vehicle's plate and model.
struct WashOrderPrefill {
    QString plate;  // the order's plate box R5
    QString model;  // the order's model box R6
};

// The car-wash order window takes the hand-over through this: it puts the plate and the model
// into its boxes (its load has already prepared a new open order).
class WashOrderPrefillTarget {
  public:
    virtual ~WashOrderPrefillTarget() = default;
    virtual void prefill(const WashOrderPrefill& prefill) = 0;
};

}  // namespace zelvora
