#include "checkout/CarWashAtCheckout.h"

#include "data/Database.h"
#include "shell/common/PtBr.h"

namespace zelvora {

std::vector<CarWashAtCheckout::Order> CarWashAtCheckout::openOrders(const QString& plate,
                                                                    const QDate& day) {
    std::vector<Order> orders;
    if (plate.trimmed().isEmpty()) return orders;
    Database db = Database::open("servi.Mdb");
    for (const Row& row :
         db.select("SELECT rowid, R2, R10, R11 FROM servi WHERE R5 = ? ORDER BY rowid", {plate})) {
        if (row.value("R10") != "ABERTA" || ptbr::parseDate(row.value("R2")) != day) continue;
        orders.push_back(Order{row.rowid(), Money::parseOrZero(row.value("R11"))});
    }
    return orders;
}

}  // namespace zelvora
