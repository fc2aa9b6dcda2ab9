#include "carwash/OrderReport.h"

namespace zelvora {

namespace {
OrderReport::ShowHook& hook() {
    static OrderReport::ShowHook h;
    return h;
}
}  // namespace

void OrderReport::show(const std::vector<OrderListRow>& rows, const QDate& from, const QDate& to) {
    if (hook()) hook()(rows, from, to);
}

void OrderReport::setShowHook(ShowHook h) {
    hook() = std::move(h);
}

}  // namespace zelvora
