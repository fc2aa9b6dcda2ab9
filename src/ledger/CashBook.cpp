/*
 * Turns postings into numbered rows of table Cada, reads such rows back, and answers credit and
 * debit totals for a span of days. A posting passes through entry to append, which lets Numbering
 * choose the number and inserts the row under it; fromRow is the way back. Totals never scan Cada:
 * they read the per-day and per-month sum tables, which nothing here writes, so they are right
 * only while the triggers on Cada keep those tables in step. The static test hook is the one state
 * shared between calls.
 */
#include "ledger/CashBook.h"

#include "data/Numbering.h"
#include "core/PtBr.h"

namespace zelvora {

namespace {

// The setter and append reach the same object through this reference; it is built on first use and
// stays empty until a hook is set.
std::function<void(Database&, const QString&)>& beforeInsertHook() {
    static std::function<void(Database&, const QString&)> hook;
    return hook;
}

// No value becomes NULL, while a present but null QString is turned into "" first, so that the two
// cases stay apart in the book.
QVariant textOrNull(const std::optional<QString>& value) {
    if (!value) return QVariant();
    return value->isNull() ? QString("") : *value;
}

// Mirror of textOrNull: NULL comes back as no value and "" as an empty text.
std::optional<QString> fieldOf(const Row& row, const QString& column) {
    if (row.isNull(column)) return std::nullopt;
    return row.value(column);
}

// The ISO form cut to year and month: 15 March 2024 is "2024-03-15" and gives "2024-03", the form
// `mes` is compared with.
QString monthKey(const QDate& date) {
    return ptbr::isoDate(date).left(7);
}

// The query must name its columns credito and debito and give them in whole Money units, which are
// read as 64-bit integers without passing through text.
CashTotals sumOf(Database& db, const QString& sql, const Params& params) {
    CashTotals totals;
    if (auto row = db.first(sql, params)) {
        totals.credit = Money::fromUnits(row->raw("credito").toLongLong());
        totals.debit = Money::fromUnits(row->raw("debito").toLongLong());
    }
    return totals;
}

// An inverted span gives zero totals; the caller counts on this when a span has no loose days at
// one end.
CashTotals daySums(Database& db, const QString& schema, const QDate& from, const QDate& to) {
    if (from > to) return {};
    return sumOf(
        db,
        QString(
            "SELECT COALESCE(SUM(credito), 0) AS credito, COALESCE(SUM(debito), 0) AS debito FROM "
            "%1.CadaDia WHERE A1 BETWEEN ? AND ?")
            .arg(schema),
        {ptbr::isoDate(from), ptbr::isoDate(to)});
}

CashTotals operator+(const CashTotals& a, const CashTotals& b) {
    return {a.credit + b.credit, a.debit + b.debit};
}

}  // namespace

// The number stays empty here; append chooses its own and does not look at the record's.
CashEntryRecord CashBook::entry(const CashPosting& p) {
    CashEntryRecord row;
    row.date = p.date;
    row.operation = p.kind;
    row.document = p.document;
    row.form = p.form;
    row.amount = p.amount;
    row.history = p.history;
    row.plan = p.plan;
    row.companyName = p.companyName;
    row.operatorName = p.operatorName;
    return row;
}

QString CashBook::append(Database& db, const CashEntryRecord& e, const QString& schema) {
    const QString table = schema + ".Cada";
    // The insert is handed over as a callback, so the choice of a number and its use stay together
    // and another number can be tried if this one was taken.
    return Numbering::insertNext(db, table, "codigo", kNumberWidth, [&](const QString& number) {
        if (beforeInsertHook()) beforeInsertHook()(db, number);
        // An invalid date is stored NULL. The table name is part of the text because SQL cannot
        // bind an identifier.
        db.execute(
            QString("INSERT INTO %1 (codigo, A1, A2, A3, A4, A5, A6, PLANO, NOME, X1) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(table),
            {number, e.date.isValid() ? QVariant(ptbr::isoDate(e.date)) : QVariant(), e.operation,
             textOrNull(e.document), textOrNull(e.form), e.amount.toText(), textOrNull(e.history),
             textOrNull(e.plan), textOrNull(e.companyName), textOrNull(e.operatorName)});
    });
}

// The number is returned only after the commit, so a caller never holds the number of a row that
// was not kept.
QString CashBook::append(const CashEntryRecord& entry) {
    Database db = Database::open(kFile);
    Transaction tx(db);
    const QString number = append(db, entry);
    tx.commit();
    return number;
}

bool CashBook::isCredit(const QString& operation) {
    return operation.compare(kCredit, Qt::CaseInsensitive) == 0;
}

bool CashBook::isDebit(const QString& operation) {
    return operation.compare(kDebit, Qt::CaseInsensitive) == 0;
}

QString CashBook::operationOf(const QString& typed) {
    if (isCredit(typed)) return kCredit;
    if (isDebit(typed)) return kDebit;
    return QString();
}

// Both arguments go into the text as they are, so `word` has to be one of the constants, which
// hold no quote.
QString CashBook::sqlIs(const QString& column, const char* word) {
    // The collation ignores letter case as isCredit and isDebit do; the triggers that keep the
    // sums per day use the same comparison.
    return QString("%1 = '%2' COLLATE %3").arg(column, QString::fromUtf8(word), kCaseFoldCollation);
}

// Goes through the same text that append stores and fromRow parses, so the result equals what a
// later reading gives.
Money CashBook::toCents(Money amount) {
    return Money::parseOrZero(amount.toText());
}

Money CashBook::signedAmount(const QString& operation, Money amount) {
    if (isCredit(operation)) return amount;
    if (isDebit(operation)) return -amount;
    return Money();
}

// From 15 January to 10 April 2024, firstWhole is 1 February and lastWholeEnd 31 March: two
// monthly sums, plus the days 15-31 January and 1-10 April.
CashTotals CashBook::totals(Database& db, const QDate& from, const QDate& to,
                            const QString& schema) {
    if (!from.isValid() || !to.isValid() || from > to) return {};
    // Whole months come from the monthly sums, the days at either end from the daily ones.
    const QDate firstWhole =
        from.day() == 1 ? from : QDate(from.year(), from.month(), 1).addMonths(1);
    const QDate lastWholeEnd =
        to.day() == to.daysInMonth() ? to : QDate(to.year(), to.month(), 1).addDays(-1);
    // Without a whole month the two ends would overlap: for 5-20 March 2024 firstWhole is 1 April
    // and lastWholeEnd 29 February, and the sum below would count days twice.
    if (firstWhole > lastWholeEnd) return daySums(db, schema, from, to);
    const CashTotals months = sumOf(db,
                                    QString("SELECT COALESCE(SUM(credito), 0) AS credito, "
                                            "COALESCE(SUM(debito), 0) AS debito FROM %1.CadaMes "
                                            "WHERE mes BETWEEN ? AND ?")
                                        .arg(schema),
                                    {monthKey(firstWhole), monthKey(lastWholeEnd)});
    // The three spans never share a day. When `from` is the first of a month, or `to` the last,
    // that end is inverted and adds zero.
    return months + daySums(db, schema, from, firstWhole.addDays(-1)) +
           daySums(db, schema, lastWholeEnd.addDays(1), to);
}

// The start is the first day of a month, so no loose days precede the months and the daily sums
// serve only an unfinished last month.
CashTotals CashBook::totalsUpTo(Database& db, const QDate& to, const QString& schema) {
    return totals(db, QDate(1, 1, 1), to, schema);
}

CashEntryRecord CashBook::fromRow(const Row& row) {
    CashEntryRecord e;
    e.number = row.value("codigo");
    e.date = ptbr::fromIso(row.value("A1"));
    e.operation = row.value("A2");
    e.document = fieldOf(row, "A3");
    e.form = fieldOf(row, "A4");
    e.amount = Money::parseOrZero(row.value("A5"));
    e.history = fieldOf(row, "A6");
    e.plan = fieldOf(row, "PLANO");
    e.companyName = fieldOf(row, "NOME");
    e.operatorName = fieldOf(row, "X1");
    return e;
}

// Replaces the earlier hook for the whole process; an empty function removes it.
void CashBook::setBeforeInsertHook(std::function<void(Database&, const QString&)> hook) {
    beforeInsertHook() = std::move(hook);
}

}  // namespace zelvora
