/*
 * Loads the order window before showing it, so the prefill is in place when showModal() blocks; a
 * null window ends the call.
 */
#include "gate/CarWashHandover.h"

#include "shell/common/WindowRegistry.h"
#include "shell/navigation/Navigation.h"

namespace zelvora {

void openCarWashOrder(const WashOrderPrefill& prefill) {
    WindowRegistry& registry = WindowRegistry::instance();
    QWidget* order = registry.load(navigation::kCarWashOrders);
    if (!order) return;
    if (auto* target = dynamic_cast<WashOrderPrefillTarget*>(order)) target->prefill(prefill);
    registry.showModal(navigation::kCarWashOrders);
}

}  // namespace zelvora
