#include "cashbook/CashReport.h"

#include <QDateTime>
#include <algorithm>
#include <limits>
#include <map>
#include <optional>

#include "core/PtBr.h"
#include "data/Database.h"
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

// Where the copy stands in the cash book: the last entry read, in the order of the index on date
// and number (the row id breaks a tie between two numbers that read as the same integer).
struct SliceKey {
    QString date;
    qint64 number = 0;
    qint64 rowid = 0;
};

// The sums of some lines of the work table, in units of the MONEY_UNITS function.
struct LineSums {
    qint64 lines = 0;
    qint64 debits = 0;  // every line
    qint64 credits = 0;
    qint64 countedDebits = 0;  // lines dated from balanceStart(), which the balance counts
    qint64 countedCredits = 0;
};

// The sums of the work table's lines. Each line's amount is read once (the sums run over every
// line of a report of years); the lines the balance does not count, dated before balanceStart(),
// are few and found through the index on A1.
LineSums sumsOfLines(Database& db) {
    const QString sums =
        "SELECT count(*) AS n, "
        "COALESCE(SUM(MONEY_UNITS(CASE WHEN L = 'D' THEN DE END)), 0) AS de, "
        "COALESCE(SUM(MONEY_UNITS(CASE WHEN L = 'C' THEN CR END)), 0) AS cr FROM main.Rela2";
    LineSums all;
    if (const auto row = db.first(sums)) {
        all.lines = row->raw("n").toLongLong();
        all.debits = row->raw("de").toLongLong();
        all.credits = row->raw("cr").toLongLong();
    }
    all.countedDebits = all.debits;
    all.countedCredits = all.credits;
    if (const auto early =
            db.first(sums + " WHERE A1 < ?", {ptbr::isoDate(CashReport::balanceStart())})) {
        all.countedDebits -= early->raw("de").toLongLong();
        all.countedCredits -= early->raw("cr").toLongLong();
    }
    return all;
}

// The lines of the work table as the A4 report shows them, read a page at a time in the order
// they were written (date and number). The connection stays open while the report is shown.
class WorkTableRows : public ReportRowSource {
  public:
    WorkTableRows(qint64 count, Money debits, Money credits)
        : count_(count), debits_(debits), credits_(credits) {}

    qint64 count() const override { return count_; }

    QList<QStringList> rows(qint64 first, int count) const override {
        QList<QStringList> out;
        if (first < 0 || count <= 0 || first >= count_) return out;
        if (!db_) db_.emplace(Database::open(CashReport::kFile));
        // Start from the nearest place already read at or before `first`.
        auto known = after_.upper_bound(first);
        --known;
        qint64 position = known->first;
        qint64 lastRowid = known->second;
        db_->forEach(
            "SELECT rowid, CODIGO, A1, A3, A4, A6, DE, CR, L FROM Rela2 WHERE rowid > ? "
            "ORDER BY rowid LIMIT ? OFFSET ?",
            {lastRowid, count, first - position}, [&](const Row& row) {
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
                lastRowid = row.rowid();
                return true;
            });
        if (!out.isEmpty()) after_[first + out.size()] = lastRowid;
        return out;
    }

    QString sum(int column) const override {
        if (column == 5) return debits_.format();
        if (column == 6) return credits_.format();
        return QString();
    }

  private:
    qint64 count_;
    Money debits_;
    Money credits_;
    mutable std::optional<Database> db_;
    // Positions already reached: the rows from position P on follow the row id kept for P.
    mutable std::map<qint64, qint64> after_{{0, std::numeric_limits<qint64>::min()}};
};

}  // namespace

CashReportFill CashReport::fill(const QDate& from, const QDate& to, CashReportOption option,
                                const QString& companyName, const Progress& progress) {
    Database db = Database::open(kFile);
    db.attach(CashBook::kFile, "cx");
    const QString isoFrom = ptbr::isoDate(from);
    const QString isoTo = ptbr::isoDate(to);
    const bool debitsOnly = option == CashReportOption::DebitsOnly;
    const bool creditsOnly = option == CashReportOption::CreditsOnly;

    // The state the print starts from, read in one short read of the cash book: the highest row
    // id (entries posted later are not copied), what stood before the period, and the period's
    // sums, which the copy checks against what it read.
    CashTotals before;
    CashTotals period;
    qint64 lastRowid = 0;
    db.execute("BEGIN");
    try {
        lastRowid = db.scalar("SELECT COALESCE(MAX(rowid), 0) FROM cx.Cada").toLongLong();
        const QDate periodStart = std::max(from, balanceStart());
        before = CashBook::totals(db, balanceStart(), std::min(from.addDays(-1), to), "cx");
        period = CashBook::totals(db, periodStart, to, "cx");
        db.execute("COMMIT");
    } catch (...) {
        db.rollback();
        throw;
    }
    const QString balance = (before.balance() + period.balance()).formatCurrencyText();

    // The work table is the report's own: emptied and filled without a transaction that spans
    // the cash book. Its lines keep the order they are written in; CODIGO is unique in it, so an
    // entry met twice (moved ahead of the copy by another station) is written once.
    // The lines of the last print are copies of entries the cash book keeps: their pages are
    // freed without being overwritten first (which would write the whole table once more).
    db.execute("PRAGMA main.secure_delete = OFF");
    db.execute("DELETE FROM main.Rela2");
    db.execute("CREATE UNIQUE INDEX IF NOT EXISTS main.Rela2_codigo ON Rela2 (CODIGO)");

    const qint64 total =
        progress ? db.scalar(
                         "SELECT count(*) FROM cx.Cada INDEXED BY Cada_data WHERE A1 BETWEEN "
                         "? AND ? AND rowid <= ?",
                         {isoFrom, isoTo, lastRowid})
                       .toLongLong()
                 : 0;
    if (progress && !progress(0, total)) return {0, {}, {}, balance, true};

    const QString debit = CashBook::sqlIs("A2", CashBook::kDebit);
    const QString credit = CashBook::sqlIs("A2", CashBook::kCredit);
    QString only;
    if (debitsOnly) only = "AND " + debit;
    if (creditsOnly) only = "AND " + credit;
    const QString name = option == CashReportOption::Coupon ? "?" : "NOME";
    const QString key = "(A1, CAST(codigo AS INTEGER), rowid)";
    const QString order = " ORDER BY A1, CAST(codigo AS INTEGER), rowid";
    const QString inPeriod =
        " FROM cx.Cada INDEXED BY Cada_data WHERE A1 BETWEEN ? AND ? AND rowid <= ? ";
    // The last entry of the next slice (none: the rest of the period is one slice).
    const QString sliceEnd = "SELECT A1, CAST(codigo AS INTEGER) AS n, rowid" + inPeriod + "AND " +
                             key + " > (?, ?, ?)" + order + " LIMIT 1 OFFSET ?";
    const QString copy = QString(
                             "INSERT OR IGNORE INTO main.Rela2 "
                             "(CODIGO, A1, A2, A3, A4, A6, DI, DF, NOME, SALDO, DE, CR, L) "
                             "SELECT codigo, A1, A2, A3, A4, A6, ?, ?, %1, ?, "
                             "CASE WHEN %2 THEN COALESCE(A5, '0,00') ELSE '0,00' END, "
                             "CASE WHEN %3 THEN COALESCE(A5, '0,00') ELSE '0,00' END, "
                             "CASE WHEN %2 THEN 'D' WHEN %3 THEN 'C' END")
                             .arg(name, debit, credit) +
                         inPeriod + "AND " + key + " > (?, ?, ?) ";
    const QString copyTo = copy + "AND " + key + " <= (?, ?, ?) " + only + order;
    const QString copyRest = copy + only + order;

    SliceKey last{QString(""), std::numeric_limits<qint64>::min(),
                  std::numeric_limits<qint64>::min()};
    qint64 done = 0;
    bool cancelled = false;
    for (;;) {
        // The slice is searched in the index from the day of the last entry read (only that day's
        // entries already copied are passed over again) up to the day the slice ends on: a
        // search from the start of the period, or to its end, would read the period again at
        // every slice.
        const QString start = std::max(isoFrom, last.date);
        const Params after{lastRowid, last.date, last.number, last.rowid};
        const auto end = db.first(sliceEnd, Params{start, isoTo} << after << (kSliceRows - 1));
        Params params{layoutDate(from), layoutDate(to)};
        if (option == CashReportOption::Coupon) params << companyName;
        params << balance;
        if (end) {
            const SliceKey next{end->value("A1"), end->raw("n").toLongLong(), end->rowid()};
            params << start << next.date << after << next.date << next.number << next.rowid;
            db.execute(copyTo, params);
            last = next;
            done += kSliceRows;
        } else {
            params << start << isoTo << after;
            db.execute(copyRest, params);
            done = total;
        }
        if (!end) break;
        if (progress && !progress(std::min(done, total), total)) {
            cancelled = true;
            break;
        }
        if (betweenSlicesHook()) betweenSlicesHook()();
    }

    const LineSums sums = sumsOfLines(db);
    // The balance is what stood before the period plus the period's entries as they were copied
    // (for a report of one kind, the other kind as it stood when the print began). It differs from
    // the balance written on the lines only when another station changed an entry of the period
    // while the copy ran; the lines then get the balance that agrees with them.
    Money credits = Money::fromUnits(sums.countedCredits);
    Money debits = Money::fromUnits(sums.countedDebits);
    if (debitsOnly) credits = period.credit;
    if (creditsOnly) debits = period.debit;
    const QString agreed = (before.balance() + credits - debits).formatCurrencyText();
    if (!cancelled && agreed != balance) db.execute("UPDATE main.Rela2 SET SALDO = ?", {agreed});
    return {sums.lines, Money::fromUnits(sums.debits), Money::fromUnits(sums.credits),
            cancelled ? balance : agreed, cancelled};
}

std::vector<CashReportLineRecord> CashReport::lines() {
    std::vector<CashReportLineRecord> lines;
    Database db = Database::open(kFile);
    db.forEach("SELECT * FROM Rela2 ORDER BY A1, rowid", {}, [&](const Row& row) {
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
    report.source = std::make_shared<WorkTableRows>(filled.lines, filled.debits, filled.credits);
    report.totalsCaption = "Totais";
    report.closing = {"Saldo em caixa até " + ptbr::formatDate(to) + ": " +
                      Money::parseOrZero(filled.balance).format()};
    return report;
}

QStringList CashReport::couponLines(const std::vector<CashReportLineRecord>& lines,
                                    const QDateTime& now) {
    QStringList out{
        "  ",
        " ",
        " ",
        " ",
        " " + QString(37, '-') + "  ",
        "        MOVIMENTO DE CAIXA  ",
        " DATA: " + ptbr::formatDate(now.date()) + " HORA:" + now.time().toString("hh:mm:ss"),
        "  ",
        " DESCRITIVO            VALOR",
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
        << "  "
        << "      " + QString(25, '-') << "          Ass. funcionario "
        << ""
        << ""
        << "";
    for (int i = 0; i < 6; ++i) out << " ";
    out << QString::fromLatin1(escp::kPaperCut);
    return out;
}

}  // namespace zelvora
