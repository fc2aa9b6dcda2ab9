#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/Money.h"
#include "printing/Report.h"

namespace zelvora {

class PrintWork;

// One line of a cash report's work table (Rela2, laid out as in Rela2.MDB).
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

// What a print wrote into its work table: its lines, the sums of their two amount columns and
// the balance of the cash up to the end date that every line carries in SALDO.
struct CashReportFill {
    qint64 lines = 0;
    Money debits;            // DE of the lines
    Money credits;           // CR of the lines
    QString balance;         // SALDO, in the plain currency text ("1234,5", "0", "-20,75")
    bool cancelled = false;  // the operator stopped the copy: the table holds part of the period
    // The print's own work table. The report's rows and the coupon's lines are read from it; it
    // goes with the last copy of this fill and the last report made of it.
    std::shared_ptr<PrintWork> work;
};

// The data work of the cash reports: the balance up to an end date, each print's work table and
// the coupon's lines. Every call throws DbError when a file cannot be read or written.
class CashReport {
  public:
    // The data file whose layout a print's work table takes (the program writes no line to it).
    static constexpr const char* kLayoutFile = "Rela2.MDB";
    // The entries one step of the fill reads while it holds the cash book.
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

    // Told how far the copy has gone (entries read of about `total`); false stops it.
    using Progress = std::function<bool(qint64 done, qint64 total)>;

    // Makes the print's own work table and fills it with one line per entry of the period in date
    // and number order, as the option says; `companyName` goes into NOME on a coupon's lines.
    // Another print, at this station or another, running at the same time or while this one's
    // report is shown, neither waits for these lines nor changes them.
    //
    // The copy reads the cash book a slice of kSliceRows entries at a time, so a station posting
    // a cash row meanwhile waits at most one slice. The lines describe the book as it stands when
    // the last slice is read, each entry once: an entry another station changes, moves, deletes
    // or posts while the copy runs is found by the next slice wherever it lies, before or after
    // the part already copied. The balance in SALDO is read in the same read as the last slice.
    // When more changed between two slices than the book keeps a record of, the copy starts over;
    // a book that keeps changing so through kMaxStarts copies throws BookKeptChanging. The
    // progress is told before the copy starts (the operator may stop it there) and between slices.
    static CashReportFill fill(const QDate& from, const QDate& to, CashReportOption option,
                               const QString& companyName, const Progress& progress = {});
    // How many times a fill starts its copy before it gives up.
    static constexpr int kMaxStarts = 3;
    struct BookKeptChanging : std::runtime_error {
        BookKeptChanging() : std::runtime_error("the cash book kept changing during the copy") {}
    };

    // The lines of a print's work table, read back in date order (the coupon; a short period).
    static std::vector<CashReportLineRecord> lines(const CashReportFill& filled);

    // The coupon's lines: heading, one line per work line (a debit with a leading minus), the
    // balance of the lines (credits minus debits) and the footer, ending with the paper cut.
    static QStringList couponLines(const std::vector<CashReportLineRecord>& lines,
                                   const QDateTime& now);
    // The coupon's lines that make its layout (rules, title, column heads); every other line holds
    // its data (a history, the company's name) and goes on onto the next line where it is long.
    static QStringList couponLayout();

    // The A4 report of a print's lines: company and period on top, one row per line with its
    // amount in the debit or the credit column, the totals of both columns and the balance of the
    // cash up to the end date. Its rows are read from the print's work table a page at a time
    // while the report is shown or printed, never all at once; the report holds the table.
    static Report report(const CashReportFill& filled, CashReportOption option, const QDate& from,
                         const QDate& to, const QString& companyName);

    // For tests: runs between two slices of a fill, as another station writing then would.
    static void setBetweenSlicesHook(std::function<void()> hook);
};

}  // namespace zelvora
