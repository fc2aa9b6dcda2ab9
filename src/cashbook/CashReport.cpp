#include "cashbook/CashReport.h"

#include <QDateTime>

#include "cashbook/CashBook.h"
#include "data/Database.h"
#include "printing/RawPort.h"
#include "shell/common/PtBr.h"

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
    Transaction tx(db);
    db.execute("DELETE FROM Rela2");
    QString only;
    if (option == CashReportOption::DebitsOnly) only = "AND A2 = 'Débito' COLLATE UNICASE";
    if (option == CashReportOption::CreditsOnly) only = "AND A2 = 'Crédito' COLLATE UNICASE";
    const QString name = option == CashReportOption::Coupon ? "?" : "NOME";
    Params params{layoutDate(from), layoutDate(to)};
    if (option == CashReportOption::Coupon) params << companyName;
    params << balance << ptbr::isoDate(from) << ptbr::isoDate(to);
    db.execute(
        QString("INSERT INTO Rela2 (CODIGO, A1, A2, A3, A4, A6, DI, DF, NOME, SALDO, DE, CR, L) "
                "SELECT codigo, A1, A2, A3, A4, A6, ?, ?, %1, ?, "
                "CASE WHEN A2 = 'Débito' COLLATE UNICASE THEN COALESCE(A5, '0,00') "
                "ELSE '0,00' END, "
                "CASE WHEN A2 = 'Crédito' COLLATE UNICASE THEN COALESCE(A5, '0,00') "
                "ELSE '0,00' END, "
                "CASE WHEN A2 = 'Débito' COLLATE UNICASE THEN 'D' "
                "WHEN A2 = 'Crédito' COLLATE UNICASE THEN 'C' END "
                "FROM cx.Cada WHERE A1 BETWEEN ? AND ? %2 "
                "ORDER BY A1, CAST(codigo AS INTEGER)")
            .arg(name, only),
        params);
    std::vector<CashReportLineRecord> lines;
    db.forEach("SELECT * FROM Rela2 ORDER BY A1, rowid", {}, [&](const Row& row) {
        lines.push_back(lineOf(row));
        return true;
    });
    tx.commit();
    return lines;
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
