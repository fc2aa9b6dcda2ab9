#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "data/RecordRead.h"
#include "payables/BillRecord.h"

namespace zelvora {

class Database;

// The bills' data work: every call opens Contas.Mdb (and the cash book for a settlement) and
// closes it before it returns. Failures of a file come out as DbError. Every write checks the
// dates it stores (issue, due, and the payment date of a settlement): one that is not a real day
// is Refused, naming its box, and nothing is written.
class BillStore {
  public:
    static constexpr int kCodeWidth = 6;
    static constexpr const char* kFile = "Contas.Mdb";

    // Adds a new open bill under the next free control number and returns that number.
    static QString add(const BillRecord& bill);
    static std::optional<BillRecord> find(const QString& code);

    // A bill as a window opens it: its fields and the read its change, deletion or settlement
    // checks ("A conta 000002").
    struct Opened {
        BillRecord bill;
        RecordRead read;
    };
    static std::optional<Opened> open(const QString& code);
    // How messages name the bill of that control number.
    static QString recordName(const QString& code);

    // Open bills of one operation due from..to (both included), in due-date order; restricted to
    // one supplier (exact text) when supplier is given. visit returns false to stop.
    static void forEachOpen(const QDate& from, const QDate& to, const QString& operation,
                            const std::optional<QString>& supplier,
                            const std::function<bool(const BillRecord&)>& visit);
    // Every bill, in control-number order.
    static void forEachBill(const std::function<bool(const BillRecord&)>& visit);
    // Open bills with this document number (letter case ignored), in due-date order.
    static void forEachOpenWithDocument(const QString& document,
                                        const std::function<bool(const BillRecord&)>& visit);
    // The list rebuilt after a change: open bills of one operation in due-date order whose due
    // date is not outside from..to; a bound or a due date that is not a date excludes nothing.
    static void forEachForRefresh(const QDate& from, const QDate& to, const QString& operation,
                                  const std::function<bool(const BillRecord&)>& visit);

    // The change, deletion and settlement of a bill a window opened: each writes only while the
    // bill is still as `shown` read it, checked in the transaction that writes; else, or when no
    // bill has the code, it writes nothing and throws ChangedElsewhere naming the bill.

    // Rewrites a bill's own fields (not its status nor its payment).
    static void change(const BillRecord& bill, const RecordRead& shown);
    // Deletes a bill (a settled one's cash row stays in the cash book).
    static void remove(const QString& code, const RecordRead& shown);

    enum class Settlement { Settled, AlreadySettled };
    // Settles a bill with the payment fields of bill and posts its cash row ("Débito" for
    // "Pagar", "Crédito" for "Receber", nothing for another operation), both in one commit.
    // A bill already settled is left alone.
    static Settlement settle(const BillRecord& bill, const RecordRead& shown, const QDate& today);
};

}  // namespace zelvora
