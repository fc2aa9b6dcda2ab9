/*
 * Each call opens SERVI2.Mdb for itself and works on table SERVI, so nothing is cached and a
 * service just added or removed shows in the next read.
 */
#include "carwash/WashServices.h"

#include "data/Database.h"
#include "data/Numbering.h"

namespace zelvora {

std::vector<WashServiceRecord> WashServices::all() {
    std::vector<WashServiceRecord> services;
    Database db = Database::open(kFile);
    // The rowid settles the order of services that share a description.
    for (const Row& row : db.select("SELECT cod, A1, A2 FROM SERVI ORDER BY A1, rowid"))
        services.push_back({row.value("cod"), row.value("A1"), row.value("A2")});
    return services;
}

QStringList WashServices::descriptions() {
    QStringList names;
    for (const WashServiceRecord& service : all()) names << service.description;
    return names;
}

std::optional<QString> WashServices::priceOf(const QString& description) {
    Database db = Database::open(kFile);
    // When several services share the description, the one with the lowest rowid gives the price.
    const auto row =
        db.first("SELECT A2 FROM SERVI WHERE A1 = ? ORDER BY rowid LIMIT 1", {description});
    if (!row) return std::nullopt;
    return row->value("A2");
}

WashServiceRecord WashServices::add(const QString& description, const QString& price) {
    WashServiceRecord service{QString(), description,
                              price.isEmpty() ? QStringLiteral("0,00") : price};
    Database db = Database::open(kFile);
    Transaction tx(db);
    // The insert must use the code handed to the lambda: service.code is still empty while it runs
    // and is set only once insertNext returns.
    service.code = Numbering::insertNext(db, "SERVI", "cod", kCodeWidth, [&](const QString& code) {
        db.execute("INSERT INTO SERVI (cod, A1, A2) VALUES (?, ?, ?)",
                   {code, service.description, service.price});
    });
    tx.commit();
    return service;
}

bool WashServices::remove(const QString& code) {
    Database db = Database::open(kFile);
    return db.execute("DELETE FROM SERVI WHERE cod = ?", {code}) > 0;
}

}  // namespace zelvora
