#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "monthly/MonthlyCustomer.h"
#include "printing/PagePrinter.h"

class QWidget;

namespace zelvora {

// The printouts of the register's "Relatórios" menu: each prints every monthly customer, active or
// not, in name order. window is the register (for a preview placed over it); companyName is what
// its company box N1 holds.
namespace CustomerPrintouts {

void dueDateReminders(QWidget* window, const QString& companyName);   // "Lembrete de vencimento"
void listOnPort(QWidget* window, const QString& companyName);         // list, raw port
void listOnPagePrinter(QWidget* window, const QString& companyName);  // list, system printer
void listReport(QWidget* window, const QString& companyName);         // list, A4 report
void framedReceipts(QWidget* window, const QString& companyName);     // continuous forms
void rollReceipts(QWidget* window, const QString& companyName);       // paper roll

// The layouts. The line lists hold each line's text; on the port every line starts with ESC SI
// (condensed) and ends with CR LF.
inline constexpr const char* kPageFontFamily = "ARIAL";
inline constexpr double kPageFontPoints = 10;

// "###.00": no thousands separator, a decimal comma, no digit before it below one real; empty
// prints nothing and a text that is not an amount prints as stored.
QString plainFee(const QString& stored);

// Ends a port line with a bar at column 80, counting the ESC SI pair in front of the line: blanks
// up to column 79, or, when the line already reaches column 80, a new line of 79 blanks.
QString barAt80(const QString& lineText);

using Customers = QList<MonthlyCustomerRecord>;
QStringList reminderLines(const Customers& customers, const QString& company);
QStringList portListLines(const Customers& customers, const QString& company);
QStringList framedReceiptLines(const Customers& customers, const QString& company);
QStringList rollReceiptLines(const Customers& customers, const QString& company);
// The job for the port: ESC SI, the line in the port's code page, CR LF, line after line.
QByteArray portJob(const QStringList& lines);

// The list on the system printer: header, four lines per customer, the closing lines and the
// paper-cut line (kept in the text; the system printer draws no control character).
QStringList pageListLines(const Customers& customers, const QString& company);
PageDocument pageListDocument(const QStringList& lines);

}  // namespace CustomerPrintouts

}  // namespace zelvora
