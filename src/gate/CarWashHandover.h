#pragma once

#include "carwash/WashOrderPrefill.h"

namespace zelvora {

// A new car-wash order for the vehicle on a gate screen: the order window gets the plate and the
// model and is shown modal; returns when it closes. Nothing opens while the car-wash order window
// is not part of the program.
void openCarWashOrder(const WashOrderPrefill& prefill);

}  // namespace zelvora
