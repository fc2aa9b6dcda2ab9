#pragma once

#include <QHash>
#include <QSet>
#include <optional>

#include "cashbook/CashReport.h"
#include "cashbook/CashScreenFixture.h"
#include "core/PtBr.h"
#include "data/PrintWork.h"

namespace zelvora::test {

class CashReportTest : public CashScreenTest {
  protected:
    // A year of entries (by default one slice of the copy and a few more), in place of what the
    // book held, read under the program's busy timeout (the test's own is given back when the test
    // ends), as a station posting meanwhile meets it. Gives the number of entries.
    int fillPastOneSlice(int entries = CashReport::kSliceRows + 5) {
        if (!programBusyTimeout_) programBusyTimeout_.emplace();
        replaceBookWith(entries);
        return entries;
    }
    void TearDown() override {
        programBusyTimeout_.reset();
        CashScreenTest::TearDown();
    }

  private:
    std::optional<ProgramBusyTimeout> programBusyTimeout_;
};

// A print's lines in the order the report shows them, and the entries of a period as the book
// holds them now, in the same form: number, date, kind and amount.
inline QStringList reportedLines(const std::vector<CashReportLineRecord>& lines) {
    QStringList out;
    for (const auto& l : lines)
        out << QString("%1 %2 %3 %4")
                   .arg(l.number, ptbr::isoDate(l.date), l.kind,
                        (l.kind == "D" ? l.debit : l.credit).format());
    return out;
}
// The book's entries of a period that an option selects.
inline QStringList bookLines(const QDate& from, const QDate& to,
                             CashReportOption option = CashReportOption::Complete) {
    QStringList out;
    Database db = Database::open(CashBook::kFile);
    db.forEach(
        "SELECT codigo, A1, A2, A5 FROM Cada WHERE A1 BETWEEN ? AND ? "
        "ORDER BY A1, CAST(codigo AS INTEGER)",
        {ptbr::isoDate(from), ptbr::isoDate(to)}, [&](const Row& row) {
            const bool debit = CashBook::isDebit(row.value("A2"));
            if ((option == CashReportOption::DebitsOnly && !debit) ||
                (option == CashReportOption::CreditsOnly && !CashBook::isCredit(row.value("A2"))))
                return true;
            out << QString("%1 %2 %3 %4")
                       .arg(row.value("codigo"), row.value("A1"), debit ? "D" : "C",
                            Money::parseOrZero(row.value("A5")).format());
            return true;
        });
    return out;
}

// What sets the report's lines apart from the book's: the lines missing, the lines too many, and
// the first place where the order differs; empty when they are the same.
inline std::string differences(const QStringList& book, const QStringList& report) {
    const QSet<QString> inBook(book.begin(), book.end());
    QHash<QString, int> inReport;
    for (const QString& line : report) ++inReport[line];
    QStringList missing, extra;
    for (const QString& line : book)
        if (!inReport.contains(line)) missing << line;
    for (const QString& line : report)
        if (!inBook.contains(line) || inReport[line] > 1) extra << line;
    QString out;
    if (!missing.isEmpty()) out += "missing: " + missing.mid(0, 5).join(", ") + "; ";
    if (!extra.isEmpty()) out += "too many: " + extra.mid(0, 5).join(", ") + "; ";
    if (out.isEmpty() && book != report) {
        qsizetype i = 0;
        while (i < book.size() && i < report.size() && book[i] == report[i]) ++i;
        out += QString("out of order at line %1: %2").arg(i).arg(report.value(i));
    }
    return out.toStdString();
}

}  // namespace zelvora::test
