/*
 * Supplies two lists for the order window, reading the clients from CADA.mdb and leaving the
 * models to the vehicle catalogue.
 */
#include "carwash/OrderLists.h"

#include "catalogues/VehicleModels.h"
#include "data/Database.h"

namespace zelvora::OrderLists {

// Opens the file on each call; a name stored twice is listed twice.
QStringList clientNames() {
    QStringList names;
    Database db = Database::open("CADA.mdb");
    db.forEach("SELECT A1 FROM CADA ORDER BY A1", {}, [&](const Row& row) {
        names << row.value("A1");
        return true;
    });
    return names;
}

QStringList modelNames() {
    return VehicleModels::names();
}

}  // namespace zelvora::OrderLists
