#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

#include "ledger/CashEntryRecord.h"
#include "data/Database.h"
#include "core/Money.h"

namespace zelvora {

// Credits and debits of a span of days, summed exactly.
struct CashTotals {
    Money credit;
    Money debit;
    Money balance() const { return credit - debit; }
};

// What a poster fills of a cash row; the writer gives the number. A field left without a value
// is stored NULL. Rows posted by the gate, the car wash and the monthly fees carry an empty
// company name; the cash screen writes the name it shows, a bill's settlement none.
struct CashPosting {
    QString kind;                     // CashBook::kCredit or CashBook::kDebit
    std::optional<QString> document;  // document, ticket, order or bill number
    std::optional<QString> form;      // payment form or kind of movement
    Money amount;                     // never negative
    std::optional<QString> history;
    std::optional<QString> plan;  // the account plan
    std::optional<QString> operatorName;
    QDate date;
    std::optional<QString> companyName = QString("");
};

// The one builder and writer of cash rows, and the sums the cash book keeps per day.
class CashBook {
  public:
    static constexpr const char* kFile = "Caixa.Mdb";
    static constexpr const char* kCredit = "Crédito";
    static constexpr const char* kDebit = "Débito";
    static constexpr int kNumberWidth = 7;

    // Appends the row inside the caller's transaction, on a connection where Caixa.Mdb is
    // reachable under the schema name `schema` ("main" when the connection was opened on it, else
    // its ATTACH alias). The number is the highest stored plus one, seven digits, widening past
    // "9999999"; a number another station took meanwhile gives the next one. Returns the number.
    // Throws DbError when the row cannot be written.
    // The row a posting makes.
    static CashEntryRecord entry(const CashPosting& posting);

    static QString append(Database& db, const CashEntryRecord& entry,
                          const QString& schema = "main");
    // Opens Caixa.Mdb and appends the row in a transaction of its own.
    static QString append(const CashEntryRecord& entry);

    // The signed effect of an amount on a balance: credits add, debits subtract, any other
    // operation counts nothing (letter case ignored).
    static Money signedAmount(const QString& operation, Money amount);
    static bool isCredit(const QString& operation);
    static bool isDebit(const QString& operation);
    // The operation a typed text names, as it is stored ("Débito" or "Crédito"), letter case
    // ignored as every reader of the book ignores it; empty for any other text.
    static QString operationOf(const QString& typed);
    // The same rule as SQL: true when `column` names the operation `word` (kCredit or kDebit).
    static QString sqlIs(const QString& column, const char* word);
    // A typed amount as the book keeps it: rounded to cents, half away from zero, so that the
    // totals a screen adds are those of the stored rows.
    static Money toCents(Money amount);

    // Credits and debits of the rows dated from..to (both included), from the per-day and
    // per-month sums: a few hundred rows at most, whatever the book holds.
    static CashTotals totals(Database& db, const QDate& from, const QDate& to,
                             const QString& schema = "main");
    // Credits and debits of every row dated up to `to` (included).
    static CashTotals totalsUpTo(Database& db, const QDate& to, const QString& schema = "main");

    static CashEntryRecord fromRow(const Row& row);

    // For tests: runs after the number is chosen and before the row is written, on the writer's
    // connection, as another station writing at the same moment would.
    static void setBeforeInsertHook(std::function<void(Database&, const QString& number)> hook);
};

}  // namespace zelvora
