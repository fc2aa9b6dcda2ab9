#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "carwash/ServiceOrderRecord.h"
#include "data/Database.h"

namespace zelvora {

class Database;

// The one cash-book credit of a car-wash order. An order counts as posted when it is stored
// "FECHADA" (the checkout charged it, or a save closed it) or when a car-wash row of the cash
// book carries its number; a row of another kind with the same document number does not count.
class OrderPosting {
  public:
    static constexpr const char* kSlipPlan = "O.S.";
    static constexpr const char* kClosingPlan = "Receita O.S.";

    // The car-wash orders (servi.Mdb, schema "sv"; its table also by its bare name) with the cash
    // book as the main file. A transaction over both locks the cash book first, as the checkout
    // does, so the desk and the gate writing at the same moment never wait on each other.
    static Database openWithCashBook();
    // Whether a car-wash row of the cash book carries the order number (a connection from
    // openWithCashBook).
    static bool carWashRowCarries(Database& db, const QString& number);

    // The posting a "FECHADA" save offers: a "Crédito" of the order's value under its number,
    // kind "O.S.", plan "Receita O.S.". Gives the cash row's number; nothing when a car-wash row
    // carries the order number meanwhile.
    static std::optional<QString> postClosedOrder(const ServiceOrderRecord& order,
                                                  const QDate& today);
    // The exit slip's posting, for an order not posted yet: a "Crédito" of the order's value,
    // kind the employee, history client and model, plan "O.S."; in the same step a stored
    // "ABERTA" order of that number becomes "FECHADA", so the checkout no longer charges it.
    // False when the order was posted already (nothing is written).
    static bool postExitSlip(const ServiceOrderRecord& order, const QDate& today);
};

}  // namespace zelvora
