#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "printing/Report.h"
#include "core/Money.h"

namespace zelvora {

// One line of the cash reports' work table (Rela2.MDB, table Rela2).
struct CashReportLineRecord {
    QString number;     // CODIGO
    QDate date;         // A1
    QString operation;  // A2
    QString document;   // A3
    QString form;       // A4
    QString history;    // A6
    QString from;       // DI, "5/12/2024"
    QString to;         // DF
    QString name;       // NOME
    QString balance;    // SALDO, "1234,5"
    Money debit;        // DE
    Money credit;       // CR
    QString kind;       // L: "D" or "C"
};

// The four options of the cash reports.
enum class CashReportOption { Complete, DebitsOnly, CreditsOnly, Coupon };

// The data work of the cash reports: the balance up to an end date, the work table and the
// coupon's lines. Every call throws DbError when a file cannot be read or written.
class CashReport {
  public:
    static constexpr const char* kFile = "Rela2.MDB";
    // The entries one step of the fill copies while it reads the cash book.
    static constexpr int kSliceRows = 20000;
    // The first day the balance counts.
    static QDate balanceStart() { return QDate(1980, 1, 1); }

    static QStringList optionNames();
    static CashReportOption optionOf(const QString& name);

    // Credits minus debits from balanceStart() up to `to`, in the plain currency text ("1234,5",
    // "0", "-20,75").
    static QString balanceText(const QDate& to);
    // A date laid out "##/##/####" from a date box's eight digits: "5/12/2024", "25/12/2024".
    static QString layoutDate(const QDate& date);

    // Empties the work table and fills it with one line per entry of the period in date order,
    // as the option says, a slice of kSliceRows entries at a time; `companyName` goes into NOME
    // on a coupon's lines. Gives the lines written, read back.
    static std::vector<CashReportLineRecord> fill(const QDate& from, const QDate& to,
                                                  CashReportOption option,
                                                  const QString& companyName);

    // The coupon's lines: heading, one line per work line (a debit with a leading minus), the
    // balance of the lines (credits minus debits) and the footer, ending with the paper cut.
    static QStringList couponLines(const std::vector<CashReportLineRecord>& lines,
                                   const QDateTime& now);

    // The A4 report of the work lines: company and period on top, one row per line with its
    // amount in the debit or the credit column, the totals of both columns and the balance of the
    // cash up to the end date (`balance` in the plain currency text, as SALDO holds it).
    static Report report(const std::vector<CashReportLineRecord>& lines, CashReportOption option,
                         const QDate& from, const QDate& to, const QString& companyName,
                         const QString& balance);

    // For tests: runs between two slices of a fill, as another station writing then would.
    static void setBetweenSlicesHook(std::function<void()> hook);
};

}  // namespace zelvora
