#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "carwash/ServiceOrderRecord.h"

namespace zelvora {

// The car-wash orders of servi.Mdb: numbering, loading, saving and deleting.
class ServiceOrders {
  public:
    static constexpr const char* kFile = "servi.Mdb";
    static constexpr int kNumberWidth = 4;

    // A typed order number as it is stored: "7" -> "0007"; empty stays empty.
    static QString padNumber(const QString& typed);
    // The number a new order gets: the highest stored plus one ("0001" for none).
    static QString nextNumber();
    // How many orders are stored, whatever their status.
    static int count();
    static std::optional<ServiceOrderRecord> find(const QString& number);

    struct Saved {
        ServiceOrderRecord order;   // as stored: its final number and date
        bool offerPosting = false;  // it became "FECHADA" and nothing has posted it yet
        QString storedStatus;       // the status it had before this save ("ABERTA" when new)
    };
    // Stores the order shown on the screen. loadedNumber is the number of the stored order the
    // screen shows (empty for a new order): only that order is replaced. A new order takes the
    // number in its box, or the next free one when the box is empty or the number is taken. A date
    // that is not a real day is stored as today's. The value is stored as an amount text.
    static Saved save(const ServiceOrderRecord& shown, const QString& loadedNumber,
                      const QDate& today);
    // Deletes the order of that number; false when there was none.
    static bool remove(const QString& number);
    // Puts a stored order's status back (a closing whose cash posting could not be written).
    static void setStatus(const QString& number, const QString& status);
};

}  // namespace zelvora
