#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace zelvora {

// One car-wash service on sale (table SERVI of SERVI2.Mdb).
struct WashServiceRecord {
    QString code;         // cod: six digits
    QString description;  // A1
    QString price;        // A2: amount text with a decimal comma, as typed
};

// The catalogue of car-wash services: added and deleted, never edited.
class WashServices {
  public:
    static constexpr const char* kFile = "SERVI2.Mdb";
    static constexpr int kCodeWidth = 6;

    // Every service, in description order.
    static std::vector<WashServiceRecord> all();
    // The descriptions alone, in description order (the order screen's service list).
    static QStringList descriptions();
    // The price of the first service with that description (letter case ignored); nothing when
    // no service has it.
    static std::optional<QString> priceOf(const QString& description);
    // Stores a service under the next free code and gives it back with that code. An empty price
    // is stored as "0,00".
    static WashServiceRecord add(const QString& description, const QString& price);
    // Deletes the service of that code; false when no service had it.
    static bool remove(const QString& code);
};

}  // namespace zelvora
