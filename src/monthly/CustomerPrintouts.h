#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "printing/PagePrinter.h"

namespace zelvora {

// What the customer printouts print of a monthly customer: name, due day, main plate (as stored,
// without a dash), its model and the monthly fee.
struct PrintedCustomer {
    QString name;
    QString dueDay;
    QString plate;
    QString model;
    QString fee;
};

// The printouts of every monthly customer offered by the register's "Relatórios" menu: reminders,
// customer lists and blank fee receipts for the receipt printer as raw text, the customer list on
// the system printer. The line lists hold each line's text; on the port every line starts with
// ESC SI (condensed) and ends with CR LF.
namespace CustomerPrintouts {

inline constexpr const char* kPageFontFamily = "ARIAL";
inline constexpr double kPageFontPoints = 10;

// Every customer, active or not, in name order. Throws DbError when the table cannot be read.
QList<PrintedCustomer> readAll();

// "###.00": no thousands separator, a decimal comma, no digit before it below one real; empty
// prints nothing and a text that is not an amount prints as stored.
QString plainFee(const QString& stored);

// Ends a port line with a bar at column 80, counting the ESC SI pair in front of the line: blanks
// up to column 79, or, when the line already reaches column 80, a new line of 79 blanks.
QString barAt80(const QString& lineText);

// Port layouts.
QStringList reminderLines(const QList<PrintedCustomer>& customers, const QString& company);
QStringList portListLines(const QList<PrintedCustomer>& customers, const QString& company);
QStringList framedReceiptLines(const QList<PrintedCustomer>& customers, const QString& company);
QStringList rollReceiptLines(const QList<PrintedCustomer>& customers, const QString& company);
// The job for the port: ESC SI, the line in the port's code page, CR LF, line after line.
QByteArray portJob(const QStringList& lines);

// The list on the system printer: header, four lines per customer, the closing lines and the
// paper-cut line (kept in the text; the system printer draws no control character).
QStringList pageListLines(const QList<PrintedCustomer>& customers, const QString& company);
PageDocument pageListDocument(const QStringList& lines);

}  // namespace CustomerPrintouts

}  // namespace zelvora
