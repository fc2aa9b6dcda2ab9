#include "cashbook/CashReport.h"

#include <QDateTime>
#include <algorithm>
#include <limits>
#include <map>
#include <optional>

#include "core/PtBr.h"
#include "data/Database.h"
#include "data/PrintWork.h"
#include "ledger/CashBook.h"
#include "printing/RawPort.h"

namespace zelvora {

namespace {

const QStringList kOptions = {"COMPLETO", "SOMENTE DÉBITOS", "SOMENTE CRÉDITOS", "COMPLETO-CUPOM"};

CashReportLineRecord lineOf(const Row& row) {
    CashReportLineRecord line;
    line.number = row.value("CODIGO");
    line.date = ptbr::fromIso(row.value("A1"));
    line.operation = row.value("A2");
    line.document = row.value("A3");
    line.form = row.value("A4");
    line.history = row.value("A6");
    line.from = row.value("DI");
    line.to = row.value("DF");
    line.name = row.value("NOME");
    line.balance = row.value("SALDO");
    line.debit = Money::parseOrZero(row.value("DE"));
    line.credit = Money::parseOrZero(row.value("CR"));
    line.kind = row.value("L");
    return line;
}

std::function<void()>& betweenSlicesHook() {
    static std::function<void()> hook;
    return hook;
}

}  // namespace

QStringList CashReport::optionNames() {
    return kOptions;
}

CashReportOption CashReport::optionOf(const QString& name) {
    switch (kOptions.indexOf(name)) {
        case 1:
            return CashReportOption::DebitsOnly;
        case 2:
            return CashReportOption::CreditsOnly;
        case 3:
            return CashReportOption::Coupon;
        default:
            return CashReportOption::Complete;
    }
}

QString CashReport::balanceText(const QDate& to) {
    Database db = Database::open(CashBook::kFile);
    return CashBook::totals(db, balanceStart(), to).balance().formatCurrencyText();
}

QString CashReport::layoutDate(const QDate& date) {
    if (!date.isValid()) return QString();
    return QString::number(date.day()) + '/' +
           QString::number(date.month()).rightJustified(2, '0') + '/' +
           QString::number(date.year()).rightJustified(4, '0');
}

namespace {

// Where the copy stands in the cash book: the last entry copied, in the order of the index on date
// and number (the row id breaks a tie between two numbers that read as the same integer).
struct SliceKey {
    QString date;
    qint64 number = 0;
    qint64 rowid = 0;
};

// How far the copy has seen the book's history: the last change counted (CadaMudanca) and the last
// key given to a new entry (CadaChave), both read in the same read as a slice.
struct BookMark {
    qint64 change = 0;
    qint64 key = 0;
};

BookMark markOf(Database& db) {
    return {db.scalar("SELECT ultima FROM cx.CadaMudanca").toLongLong(),
            db.scalar("SELECT ultima FROM cx.CadaChave").toLongLong()};
}

// True when the book still lists every change made after `seen`: only the last ones are kept.
bool changesKeptSince(Database& db, qint64 seen) {
    const QVariant oldest = db.scalar("SELECT MIN(seq) FROM cx.CadaMudou");
    return !oldest.isNull() && oldest.toLongLong() <= seen + 1;
}

// The sums of some lines of the work table, in units of the MONEY_UNITS function.
struct LineSums {
    qint64 lines = 0;
    qint64 debits = 0;  // every line
    qint64 credits = 0;
};

// The sums of the work table's lines, read a piece at a time (the lines of a report of years take
// seconds to read), the progress told between pieces.
LineSums sumsOfLines(Database& db, const CashReport::Progress& progress, qint64 total) {
    LineSums all;
    qint64 after = std::numeric_limits<qint64>::min();
    for (;;) {
        const auto row = db.first(
            "SELECT count(*) AS n, MAX(rowid) AS last, "
            "COALESCE(SUM(MONEY_UNITS(CASE WHEN L = 'D' THEN DE END)), 0) AS de, "
            "COALESCE(SUM(MONEY_UNITS(CASE WHEN L = 'C' THEN CR END)), 0) AS cr FROM "
            "(SELECT rowid, DE, CR, L FROM main.Rela2 WHERE rowid > ? ORDER BY rowid LIMIT ?)",
            {after, CashReport::kSliceRows});
        if (!row || row->raw("n").toLongLong() == 0) return all;
        all.lines += row->raw("n").toLongLong();
        all.debits += row->raw("de").toLongLong();
        all.credits += row->raw("cr").toLongLong();
        after = row->raw("last").toLongLong();
        if (progress) progress(total, total);
    }
}

// The order the work table's lines are shown in: date and number, as the copy walks the book.
const char* kLineOrder = "A1, CAST(CODIGO AS INTEGER), CODIGO";

// Tells the progress that a copy starts and empties the print's table in one statement: a copy
// that starts over drops the lines of the one before, and with no trigger on the table and nothing
// to overwrite (secure_delete off) SQLite frees their pages without reading them. False when the
// operator stopped the print.
bool startCopy(Database& db, const CashReport::Progress& progress, qint64 total) {
    if (progress && !progress(0, total)) return false;
    db.execute("DELETE FROM main.Rela2");
    return true;
}

// Writes `balance` on every line a piece at a time, telling the progress between two pieces.
void writeBalance(Database& db, const QString& balance, const CashReport::Progress& progress,
                  qint64 total) {
    qint64 after = std::numeric_limits<qint64>::min();
    for (;;) {
        const QVariant last = db.scalar(
            "SELECT MAX(rowid) FROM (SELECT rowid FROM main.Rela2 WHERE rowid > ? ORDER BY rowid "
            "LIMIT ?)",
            {after, CashReport::kSliceRows});
        if (last.isNull()) return;
        db.execute("UPDATE main.Rela2 SET SALDO = ? WHERE rowid > ? AND rowid <= ?",
                   {balance, after, last});
        after = last.toLongLong();
        if (progress) progress(total, total);
    }
}

// The lines of a print's work table as the A4 report shows them, read a page at a time in date
// and number order. The table stays while the report is shown.
class WorkTableRows : public ReportRowSource {
  public:
    WorkTableRows(std::shared_ptr<PrintWork> work, qint64 count, Money debits, Money credits)
        : work_(std::move(work)), count_(count), debits_(debits), credits_(credits) {}

    qint64 count() const override { return count_; }

    QList<QStringList> rows(qint64 first, int count) const override {
        QList<QStringList> out;
        if (!work_ || first < 0 || count <= 0 || first >= count_) return out;
        // Start from the nearest place already read at or before `first`.
        auto known = after_.upper_bound(first);
        --known;
        const qint64 position = known->first;
        LineKey last = known->second;
        work_->db().forEach(
            QString("SELECT A1, CAST(CODIGO AS INTEGER) AS n, CODIGO, A3, A4, A6, DE, "
                    "CR, L FROM Rela2 WHERE (%1) > (?, ?, ?) ORDER BY %1 LIMIT ? OFFSET ?")
                .arg(kLineOrder),
            {last.date, last.number, last.code, count, first - position}, [&](const Row& row) {
                const bool debit = row.value("L") == "D";
                const bool credit = row.value("L") == "C";
                out << QStringList{
                    row.value("A1"),
                    row.value("CODIGO"),
                    row.value("A3"),
                    row.value("A4"),
                    row.value("A6"),
                    debit ? Money::parseOrZero(row.value("DE")).format() : QString(),
                    credit ? Money::parseOrZero(row.value("CR")).format() : QString()};
                last = {row.value("A1"), row.raw("n").toLongLong(), row.value("CODIGO")};
                return true;
            });
        if (!out.isEmpty()) after_[first + out.size()] = last;
        return out;
    }

    QString sum(int column) const override {
        if (column == 5) return debits_.format();
        if (column == 6) return credits_.format();
        return QString();
    }

  private:
    // A line's place in the order: its date, its number read as an integer, its number.
    struct LineKey {
        QString date;
        qint64 number = std::numeric_limits<qint64>::min();
        QString code;
    };
    std::shared_ptr<PrintWork> work_;
    qint64 count_;
    Money debits_;
    Money credits_;
    // Positions already reached: the lines from position P on follow the line kept for P.
    mutable std::map<qint64, LineKey> after_{{0, LineKey{QString(""), {}, QString("")}}};
};

// The statements of one fill: each copies the entries its condition selects into the work table,
// as lines of the print's option.
class LineCopy {
  public:
    LineCopy(const QDate& from, const QDate& to, CashReportOption option,
             const QString& companyName)
        : isoFrom_(ptbr::isoDate(from)), isoTo_(ptbr::isoDate(to)) {
        const QString debit = CashBook::sqlIs("A2", CashBook::kDebit);
        const QString credit = CashBook::sqlIs("A2", CashBook::kCredit);
        if (option == CashReportOption::DebitsOnly) only_ = " AND " + debit;
        if (option == CashReportOption::CreditsOnly) only_ = " AND " + credit;
        const bool coupon = option == CashReportOption::Coupon;
        insert_ = QString(
                      "INSERT OR IGNORE INTO main.Rela2 "
                      "(CODIGO, A1, A2, A3, A4, A6, DI, DF, NOME, SALDO, DE, CR, L) "
                      "SELECT codigo, A1, A2, A3, A4, A6, ?, ?, %1, ?, "
                      "CASE WHEN %2 THEN COALESCE(A5, '0,00') ELSE '0,00' END, "
                      "CASE WHEN %3 THEN COALESCE(A5, '0,00') ELSE '0,00' END, "
                      "CASE WHEN %2 THEN 'D' WHEN %3 THEN 'C' END ")
                      .arg(coupon ? "?" : "NOME", debit, credit);
        head_ = {CashReport::layoutDate(from), CashReport::layoutDate(to)};
        if (coupon) head_ << companyName;
    }

    const QString& isoFrom() const { return isoFrom_; }
    const QString& isoTo() const { return isoTo_; }

    // The entries of the period from the day `start` on, after the key `after` and up to the key
    // `upTo` (none: to the end of the period), searched in the index on date and number.
    void walk(Database& db, const QString& balance, const QString& start, const SliceKey& after,
              const std::optional<SliceKey>& upTo) const {
        QString sql = insert_ + "FROM cx.Cada INDEXED BY Cada_data WHERE A1 BETWEEN ? AND ? AND " +
                      kKey + " > (?, ?, ?)";
        Params params = head_;
        params << balance << start << (upTo ? upTo->date : isoTo_) << after.date << after.number
               << after.rowid;
        if (upTo) {
            sql += QString(" AND ") + kKey + " <= (?, ?, ?)";
            params << upTo->date << upTo->number << upTo->rowid;
        }
        db.execute(sql + only_ + " ORDER BY A1, CAST(codigo AS INTEGER), rowid", params);
    }

    // The entries of the period that `which` selects, from the start of the period up to the key
    // `upTo`: the part of the book the copy has passed already.
    void passed(Database& db, const QString& balance, const QString& source, const QString& which,
                const Params& values, const SliceKey& upTo) const {
        Params params = head_;
        params << balance;
        params += values;
        params << isoFrom_ << isoTo_ << upTo.date << upTo.number << upTo.rowid;
        db.execute(insert_ + "FROM " + source + " WHERE " + which + " AND A1 BETWEEN ? AND ? AND " +
                       kKey + " <= (?, ?, ?)" + only_,
                   params);
    }

    static constexpr const char* kKey = "(A1, CAST(codigo AS INTEGER), rowid)";

  private:
    QString isoFrom_;
    QString isoTo_;
    QString only_;
    QString insert_;
    Params head_;
};

// The entries the copy has passed that changed, were deleted or were added since it saw the book
// at `seen`: their lines are taken out and the entries, as they stand now, copied again.
void retake(Database& db, const LineCopy& copy, const QString& balance, const BookMark& seen,
            const BookMark& now, const SliceKey& passed) {
    if (now.change != seen.change) {
        db.execute(
            "DELETE FROM main.Rela2 WHERE CODIGO IN "
            "(SELECT codigo FROM cx.CadaMudou WHERE seq > ?)",
            {seen.change});
        copy.passed(db, balance, "cx.Cada",
                    "rowid IN (SELECT linha FROM cx.CadaMudou WHERE seq > ?)", {seen.change},
                    passed);
    }
    // The entries added are found by their key, which only grows.
    if (now.key != seen.key)
        copy.passed(db, balance, "cx.Cada INDEXED BY Cada_por_chave", "chave > ?", {seen.key},
                    passed);
}

}  // namespace

CashReportFill CashReport::fill(const QDate& from, const QDate& to, CashReportOption option,
                                const QString& companyName, const Progress& progress) {
    CashReportFill filled;
    filled.work = PrintWork::create(kLayoutFile);
    Database& db = filled.work->db();
    db.attach(CashBook::kFile, "cx");
    const LineCopy copy(from, to, option, companyName);
    const QDate periodStart = std::max(from, balanceStart());
    // The balance up to the end date, as the book stands in the read that runs.
    const auto balanceNow = [&] {
        const CashTotals before =
            CashBook::totals(db, balanceStart(), std::min(from.addDays(-1), to), "cx");
        const CashTotals period = CashBook::totals(db, periodStart, to, "cx");
        return (before.balance() + period.balance()).formatCurrencyText();
    };

    // The work table is the print's own: filled without a transaction that spans the cash book.
    // CODIGO is unique in it, so an entry met twice is written once. The lines of a copy that
    // starts over are copies of entries the cash book keeps: their pages are freed without being
    // overwritten first (which would write the whole table once more).
    db.execute("PRAGMA main.secure_delete = OFF");

    // The copy reads the book a slice at a time, each slice in one short read. Between two slices
    // other stations write: every read first takes out the lines of the entries already copied
    // that changed or went meanwhile, and copies again those of them, and the entries added, that
    // now lie in the part already copied; the slice then goes on from where the last one ended.
    // So when the last slice is read the lines are the period's entries as the book then stands,
    // each once, and the balance is read in that same read. When more changed between two slices
    // than the book keeps a record of, the copy starts over (kMaxStarts times at most).
    const qint64 total = progress ? db.scalar(
                                          "SELECT count(*) FROM cx.Cada INDEXED BY Cada_data "
                                          "WHERE A1 BETWEEN ? AND ?",
                                          {copy.isoFrom(), copy.isoTo()})
                                        .toLongLong()
                                  : 0;
    int starts = 0;
    bool startOver = true;
    bool cancelled = false;
    SliceKey last;
    BookMark seen;
    QString written;  // the balance written on the lines
    QString balance;  // the balance as the book stood at the last slice
    qint64 done = 0;
    for (;;) {
        if (startOver) {
            if (++starts > kMaxStarts) throw BookKeptChanging();
            if (!startCopy(db, progress, total)) return {0, {}, {}, QString(), true, nullptr};
            db.execute("CREATE UNIQUE INDEX IF NOT EXISTS main.Rela2_codigo ON Rela2 (CODIGO)");
            db.execute(QString("CREATE INDEX IF NOT EXISTS main.Rela2_ordem ON Rela2 (%1)")
                           .arg(kLineOrder));
            last = SliceKey{QString(""), std::numeric_limits<qint64>::min(),
                            std::numeric_limits<qint64>::min()};
            done = 0;
        }
        bool finished = false;
        db.execute("BEGIN");
        try {
            const BookMark now = markOf(db);
            if (startOver) {
                written = balanceNow();
                startOver = false;
            } else if (now.change != seen.change && !changesKeptSince(db, seen.change)) {
                startOver = true;
            } else {
                retake(db, copy, written, seen, now, last);
            }
            if (!startOver) {
                seen = now;
                // The slice is searched in the index from the day of the last entry copied up to
                // the day the slice ends on: a search from the start of the period, or to its
                // end, would read the period again at every slice.
                const QString start = std::max(copy.isoFrom(), last.date);
                const auto end = db.first(
                    QString("SELECT A1, CAST(codigo AS INTEGER) AS n, rowid FROM cx.Cada "
                            "INDEXED BY Cada_data WHERE A1 BETWEEN ? AND ? AND ") +
                        LineCopy::kKey +
                        " > (?, ?, ?) ORDER BY A1, CAST(codigo AS INTEGER), "
                        "rowid LIMIT 1 OFFSET ?",
                    {start, copy.isoTo(), last.date, last.number, last.rowid, kSliceRows - 1});
                if (end) {
                    const SliceKey next{end->value("A1"), end->raw("n").toLongLong(), end->rowid()};
                    copy.walk(db, written, start, last, next);
                    last = next;
                    done += kSliceRows;
                } else {
                    copy.walk(db, written, start, last, std::nullopt);
                    balance = balanceNow();
                    finished = true;
                }
            }
            db.execute("COMMIT");
        } catch (...) {
            db.rollback();
            throw;
        }
        if (finished) break;
        if (startOver) continue;
        if (progress && !progress(std::min(done, total), total)) {
            cancelled = true;
            break;
        }
        if (betweenSlicesHook()) betweenSlicesHook()();
    }

    // The print keeps no hold on the cash book while its lines are read.
    db.execute("DETACH DATABASE cx");

    // Lines copied before the book changed carry the balance it had then: every line gets the
    // balance of the state the lines describe.
    const Progress tell = cancelled ? Progress() : progress;
    if (!cancelled && balance != written) writeBalance(db, balance, tell, total);
    const LineSums sums = sumsOfLines(db, tell, total);
    filled.lines = sums.lines;
    filled.debits = Money::fromUnits(sums.debits);
    filled.credits = Money::fromUnits(sums.credits);
    filled.balance = cancelled ? written : balance;
    filled.cancelled = cancelled;
    return filled;
}

std::vector<CashReportLineRecord> CashReport::lines(const CashReportFill& filled) {
    std::vector<CashReportLineRecord> lines;
    if (!filled.work) return lines;
    filled.work->db().forEach(QString("SELECT * FROM Rela2 ORDER BY %1").arg(kLineOrder), {},
                              [&](const Row& row) {
                                  lines.push_back(lineOf(row));
                                  return true;
                              });
    return lines;
}

void CashReport::setBetweenSlicesHook(std::function<void()> hook) {
    betweenSlicesHook() = std::move(hook);
}

Report CashReport::report(const CashReportFill& filled, CashReportOption option, const QDate& from,
                          const QDate& to, const QString& companyName) {
    Report report;
    report.name = "rela2";
    report.title = "MOVIMENTO DE CAIXA";
    if (option == CashReportOption::DebitsOnly) report.title += " - SOMENTE DÉBITOS";
    if (option == CashReportOption::CreditsOnly) report.title += " - SOMENTE CRÉDITOS";
    report.header = {companyName,
                     "Período: " + ptbr::formatDate(from) + " a " + ptbr::formatDate(to)};
    report.columns = {ReportColumn::date("Data", 1.3),      ReportColumn::text("Número", 1.2),
                      ReportColumn::text("Documento", 1.4), ReportColumn::text("Forma", 1.5),
                      ReportColumn::text("Histórico", 3.6), ReportColumn::amount("Débito", 1.5),
                      ReportColumn::amount("Crédito", 1.5)};
    report.source =
        std::make_shared<WorkTableRows>(filled.work, filled.lines, filled.debits, filled.credits);
    report.totalsCaption = "Totais";
    report.closing = {"Saldo em caixa até " + ptbr::formatDate(to) + ": " +
                      Money::parseOrZero(filled.balance).format()};
    return report;
}

namespace {
// The coupon's own layout: its rules, title and column heads.
const QString kCouponRule = " " + QString(37, '-') + "  ";
const QString kCouponTitle = "        MOVIMENTO DE CAIXA  ";
const QString kCouponHeads = " DESCRITIVO            VALOR";
const QString kCouponSignature = "      " + QString(25, '-');
}  // namespace

QStringList CashReport::couponLayout() {
    return {kCouponRule, kCouponTitle, kCouponHeads, kCouponSignature};
}

QStringList CashReport::couponLines(const std::vector<CashReportLineRecord>& lines,
                                    const QDateTime& now) {
    QStringList out{
        "  ",
        " ",
        " ",
        " ",
        kCouponRule,
        kCouponTitle,
        " DATA: " + ptbr::formatDate(now.date()) + " HORA:" + now.time().toString("hh:mm:ss"),
        "  ",
        kCouponHeads,
        "  "};
    Money total;
    for (const CashReportLineRecord& line : lines) {
        // A debit takes money out of the cash: it is shown with a minus and subtracted.
        const Money amount = line.kind == "D" ? -line.debit : line.credit;
        total += amount;
        out << line.history + "  x  " + amount.format();
    }
    out << "  "
        << "  "
        << "  SALDO EM CAIXA: " + total.format() << "  "
        << "  " << kCouponSignature << "          Ass. funcionario "
        << ""
        << ""
        << "";
    for (int i = 0; i < 6; ++i) out << " ";
    out << QString::fromLatin1(escp::kPaperCut);
    return out;
}

}  // namespace zelvora
