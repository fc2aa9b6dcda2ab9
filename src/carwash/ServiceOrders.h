#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "carwash/ServiceOrderRecord.h"
#include "core/Money.h"
#include "data/RecordRead.h"

namespace zelvora {

class Database;

// The car-wash orders of servi.Mdb: numbering, loading, saving and deleting, and the one writer of
// an order's status and of its payment. Whether an order has been paid is a fact of the order,
// stored with it (column CAIXA: the number of the cash row that paid it) in the same commit as the
// cash row, whoever posts it: the desk's closing, the exit slip or the checkout.
class ServiceOrders {
  public:
    static constexpr const char* kFile = "servi.Mdb";
    static constexpr int kNumberWidth = 4;
    // What CAIXA holds for an order counted as paid before the row's number was kept.
    static constexpr const char* kPaidUnknownRow = "-";
    // The index that finds a plate's orders however the plate was typed (PLATE_KEY); a folder of
    // the earlier layout gets it at start-up.
    static constexpr const char* kPlateIndex =
        "DROP INDEX IF EXISTS servi_r5;"
        "CREATE INDEX IF NOT EXISTS servi_placa ON servi (PLATE_KEY(R5));";

    // A typed order number as it is stored: "7" -> "0007"; empty stays empty.
    static QString padNumber(const QString& typed);
    // The number a new order gets: the highest stored plus one ("0001" for none).
    static QString nextNumber();
    // How many orders are stored, whatever their status.
    static int count();
    static std::optional<ServiceOrderRecord> find(const QString& number);

    // An order as the window shows it: its fields and the read its save, deletion and postings
    // check ("A ordem de serviço 0003").
    struct Loaded {
        ServiceOrderRecord order;
        RecordRead read;
    };
    static std::optional<Loaded> load(const QString& number);
    // How messages name the order of that number.
    static QString recordName(const QString& number);
    // The read of the stored order of that number, on a connection where servi.Mdb is `schema`
    // (inside the transaction that wrote it, so that the window's next write is its own).
    static RecordRead readOrder(Database& db, const QString& number,
                                const QString& schema = "main");

    struct Saved {
        ServiceOrderRecord order;   // as stored: its final number and date
        bool offerPosting = false;  // it is "FECHADA" and has not been paid
        RecordRead read;            // the order as stored, for the window's next write
    };
    // Stores the order shown on the screen. loadedNumber is the number of the stored order the
    // screen shows (empty for a new order) and loaded its read: only that order is replaced, its
    // payment kept, and only while it is still as read, checked in the transaction that writes;
    // else nothing is written and ChangedElsewhere says so (an order deleted meanwhile is never
    // stored again). A new order takes the number in its box, or the next free one when the box is
    // empty or the number is taken; paidBy is the cash row that already paid the order shown before
    // it was first stored (its exit slip), empty for none. A date that is not a real day is stored
    // as today's. The value is stored as an amount text.
    static Saved save(const ServiceOrderRecord& shown, const QString& loadedNumber,
                      const RecordRead& loaded, const QDate& today, const QString& paidBy = {});
    // Deletes the order of that number (its payment goes with it); false when there was none.
    // shown: the order's read when the window shows that stored order (an empty read for a number
    // only typed): it is deleted only while still as read, else ChangedElsewhere.
    static bool remove(const QString& number, const RecordRead& shown = {});

    // An order a leaving vehicle pays at the checkout.
    struct Charge {
        qint64 rowid = 0;
        Money value;
        QString number;  // CODIGO
    };
    // The plate's orders dated day whose status is exactly "ABERTA" and that have not been paid,
    // in the order the file holds them. A plate is one plate however it was typed, here or on the
    // order (blanks, dash, letter case: Plate::normalise).
    static std::vector<Charge> toChargeAtExit(const QString& plate, const QDate& day);
    // The same on the caller's connection (inside its transaction), servi.Mdb reachable as schema.
    static std::vector<Charge> toChargeAtExit(Database& db, const QString& schema,
                                              const QString& plate, const QDate& day);

    // What became of the orders a checkout showed to be charged with a stay, since it read them.
    struct ChargeChange {
        enum class Kind {
            Value,   // its value was changed
            Closed,  // its status is no longer "ABERTA" (status holds the new one)
            Paid,    // it was paid elsewhere
            Gone,    // it was deleted
            Moved,   // its plate or its date was changed: it is no longer this exit's
            Added,   // an order to charge that was not shown
        };
        Kind kind = Kind::Value;
        QString number;
        Money shown;  // the value shown (Added: nothing)
        Money now;    // the value stored now
        QString status;
    };
    // Within the caller's transaction on a connection where servi.Mdb is reachable as schema: the
    // first difference between the orders shown (as toChargeAtExit gave them for plate and day)
    // and the orders to charge now, nothing when each still holds its value, its status
    // "ABERTA", its plate and date and is unpaid, and no other order is to be charged.
    static std::optional<ChargeChange> changedSince(Database& db, const QString& schema,
                                                    const QString& plate, const QDate& day,
                                                    const std::vector<Charge>& shown);

    // Within a caller's transaction on a connection where servi.Mdb is reachable as schema: the
    // stored order's row when it exists and has not been paid.
    static std::optional<qint64> unpaidRow(Database& db, const QString& schema,
                                           const QString& number);
    // Within the caller's transaction: marks the unpaid order of that row paid by cashRow; a
    // stored "ABERTA" becomes "FECHADA" (closeIfOpen) so the checkout no longer charges it, and
    // onlyIfOpen marks it only when it is still "ABERTA". False when nothing was marked (the order
    // was paid, deleted or closed meanwhile).
    static bool markPaid(Database& db, const QString& schema, qint64 rowid, const QString& cashRow,
                         bool closeIfOpen, bool onlyIfOpen = false);
};

}  // namespace zelvora
