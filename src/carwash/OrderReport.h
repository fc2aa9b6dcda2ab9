#pragma once

#include <QDate>
#include <functional>
#include <vector>

#include "carwash/OrderSearch.h"

namespace zelvora {

// The A4 report of the order search list: company header, the period, the listed orders with
// their count and total.
class OrderReport {
  public:
    using ShowHook =
        std::function<void(const std::vector<OrderListRow>&, const QDate&, const QDate&)>;
    static void show(const std::vector<OrderListRow>& rows, const QDate& from, const QDate& to);
    // Tests see the report instead of a preview.
    static void setShowHook(ShowHook hook);
};

}  // namespace zelvora
