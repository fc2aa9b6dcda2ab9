#include "cashbook/CashReport.h"

#include <QDateTime>
#include <limits>

#include "ledger/CashBook.h"
#include "data/Database.h"
#include "printing/RawPort.h"
#include "core/PtBr.h"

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

std::vector<CashReportLineRecord> CashReport::fill(const QDate& from, const QDate& to,
                                                   CashReportOption option,
                                                   const QString& companyName) {
    const QString balance = balanceText(to);
    Database db = Database::open(kFile);
    db.attach(CashBook::kFile, "cx");
    const QString debit = CashBook::sqlIs("A2", CashBook::kDebit);
    const QString credit = CashBook::sqlIs("A2", CashBook::kCredit);
    QString only;
    if (option == CashReportOption::DebitsOnly) only = "AND " + debit;
    if (option == CashReportOption::CreditsOnly) only = "AND " + credit;
    const QString name = option == CashReportOption::Coupon ? "?" : "NOME";
    // The work table is the report's own: emptied and filled without a transaction that spans the
    // cash book. Each step copies a slice of the period in date and number order, reading the
    // cash book only while that one statement runs, so the stations that post cash rows wait at
    // most one slice, however long the period.
    const QString copy =
        QString(
            "INSERT INTO main.Rela2 (CODIGO, A1, A2, A3, A4, A6, DI, DF, NOME, SALDO, DE, CR, L) "
            "SELECT codigo, A1, A2, A3, A4, A6, ?, ?, %1, ?, "
            "CASE WHEN %3 THEN COALESCE(A5, '0,00') ELSE '0,00' END, "
            "CASE WHEN %4 THEN COALESCE(A5, '0,00') ELSE '0,00' END, "
            "CASE WHEN %3 THEN 'D' WHEN %4 THEN 'C' END "
            "FROM cx.Cada INDEXED BY Cada_data WHERE A1 BETWEEN ? AND ? AND A1 >= ? "
            "AND NOT (A1 = ? AND CAST(codigo AS INTEGER) <= ?) %2 "
            "ORDER BY A1, CAST(codigo AS INTEGER) LIMIT ?")
            .arg(name, only, debit, credit);
    db.execute("DELETE FROM main.Rela2");
    QString lastDate = ptbr::isoDate(from);
    qint64 lastNumber = std::numeric_limits<qint64>::min();
    for (;;) {
        Params params{layoutDate(from), layoutDate(to)};
        if (option == CashReportOption::Coupon) params << companyName;
        params << balance << ptbr::isoDate(from) << ptbr::isoDate(to) << lastDate << lastDate
               << lastNumber << kSliceRows;
        const int copied = db.execute(copy, params);
        if (copied < kSliceRows) break;
        const auto last =
            db.first("SELECT A1, CAST(CODIGO AS INTEGER) AS n FROM main.Rela2 WHERE rowid = ?",
                     {db.lastInsertRowid()});
        if (!last) break;
        lastDate = last->value("A1");
        lastNumber = last->raw("n").toLongLong();
        if (betweenSlicesHook()) betweenSlicesHook()();
    }
    std::vector<CashReportLineRecord> lines;
    db.forEach("SELECT * FROM main.Rela2 ORDER BY A1, rowid", {}, [&](const Row& row) {
        lines.push_back(lineOf(row));
        return true;
    });
    return lines;
}

void CashReport::setBetweenSlicesHook(std::function<void()> hook) {
    betweenSlicesHook() = std::move(hook);
}

Report CashReport::report(const std::vector<CashReportLineRecord>& lines, CashReportOption option,
                          const QDate& from, const QDate& to, const QString& companyName,
                          const QString& balance) {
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
    for (const CashReportLineRecord& line : lines) {
        const bool debit = line.kind == "D";
        const bool credit = line.kind == "C";
        report.rows << QStringList{ptbr::isoDate(line.date),
                                   line.number,
                                   line.document,
                                   line.form,
                                   line.history,
                                   debit ? line.debit.format() : QString(),
                                   credit ? line.credit.format() : QString()};
    }
    report.totalsCaption = "Totais";
    report.closing = {"Saldo em caixa até " + ptbr::formatDate(to) + ": " +
                      Money::parseOrZero(balance).format()};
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
