#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

#include "shell/common/Money.h"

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
    // as the option says, in one transaction; `companyName` goes into NOME on a coupon's lines.
    // Gives the lines written, read back in the same transaction.
    static std::vector<CashReportLineRecord> fill(const QDate& from, const QDate& to,
                                                  CashReportOption option,
                                                  const QString& companyName);

    // The coupon's lines: heading, one line per work line (a debit with a leading minus), the
    // balance of the lines (credits minus debits) and the footer, ending with the paper cut.
    static QStringList couponLines(const std::vector<CashReportLineRecord>& lines,
                                   const QDateTime& now);
};

}  // namespace zelvora
