#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "monthly/MonthlyCustomer.h"
#include "printing/PagePrinter.h"
#include "printing/Report.h"

class QWidget;

namespace zelvora {

// The printouts of the register's "Relatórios" menu: each prints every monthly customer, active or
// not, in name order. window is the register (for a preview placed over it); companyName is what
// its company box N1 holds. The four raw printouts go to the port of the system's default printer
// (not to the company's printer channel), each as one job.
namespace CustomerPrintouts {

void dueDateReminders(QWidget* window, const QString& companyName);   // "Lembrete de vencimento"
void listOnPort(QWidget* window, const QString& companyName);         // list, raw port
void listOnPagePrinter(QWidget* window, const QString& companyName);  // list, system printer
void listReport(QWidget* window, const QString& companyName);         // list, A4 report
void framedReceipts(QWidget* window, const QString& companyName);     // continuous forms
void rollReceipts(QWidget* window, const QString& companyName);       // paper roll

// The layouts.
inline constexpr const char* kPageFontFamily = "ARIAL";
inline constexpr double kPageFontPoints = 10;

// "###.00": no thousands separator, a decimal comma, no digit before it below one real; empty
// prints nothing and a text that is not an amount prints as stored.
QString plainFee(const QString& stored);

using Customers = QList<MonthlyCustomerRecord>;

// Raw text for the port: every line starts with ESC SI (condensed) and ends with CR LF; the framed
// lines end with a bar at column 80, ESC and SI counted.
QByteArray remindersJob(const Customers& customers, const QString& company);
QByteArray portListJob(const Customers& customers, const QString& company);
QByteArray framedReceiptsJob(const Customers& customers, const QString& company);
QByteArray rollReceiptsJob(const Customers& customers, const QString& company);

// The list on the system printer: header, four lines per customer, the closing lines and the
// paper-cut line (kept in the text; the system printer draws no control character).
QStringList pageListLines(const Customers& customers, const QString& company);
PageDocument pageListDocument(const QStringList& lines);

// The A4 customer list: company and date in the heading; name, vehicle, plate, due day and fee
// per customer; the fee total and the count at the end.
Report listReportOf(const Customers& customers, const QString& company, const QDate& today);

}  // namespace CustomerPrintouts

}  // namespace zelvora
