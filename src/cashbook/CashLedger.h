#pragma once

#include <QDate>
#include <QString>
#include <vector>

#include "cashbook/CashEntryRecord.h"
#include "shell/common/Money.h"

namespace zelvora {

// Cash rows as the cash screen lists them, with the debits and credits of the listed rows.
struct CashListing {
    std::vector<CashEntryRecord> rows;  // in order of number
    Money debit;
    Money credit;
};

// What the cash screen reads from and deletes in the cash book. Every call opens Caixa.Mdb for
// itself and throws DbError when the file cannot be read or written.
class CashLedger {
  public:
    // The rows dated `day`, in order of number.
    static CashListing day(const QDate& day);
    // The rows whose history is exactly `plate`, letter case and blanks included, every date.
    static CashListing plate(const QString& plate);
    // Credits minus debits of the rows dated `day`.
    static Money balanceOf(const QDate& day);
    // Credits minus debits of every row dated `day` or earlier.
    static Money balanceUpTo(const QDate& day);
    // Deletes the row with this number; false when no row has it.
    static bool remove(const QString& number);

    // The list's date and amount cells: "dd/mm/yyyy" and "###,###.00".
    static QString dateCell(const CashEntryRecord& row);
    static QString amountCell(const CashEntryRecord& row);
};

}  // namespace zelvora
