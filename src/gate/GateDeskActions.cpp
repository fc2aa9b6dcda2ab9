/*
 * Keeps one shared set of desk actions, created on first use.
 */
#include "gate/GateDeskActions.h"

namespace zelvora {

GateDeskActions& GateDeskActions::instance() {
    static GateDeskActions actions;
    return actions;
}

}  // namespace zelvora
