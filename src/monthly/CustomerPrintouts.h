#pragma once

#include <QString>

class QWidget;

namespace zelvora {

// The printouts of the register's "Relatórios" menu: each prints every monthly customer. window is
// the register (for a preview or a printer choice placed over it); companyName is what its
// company box N1 holds.
namespace CustomerPrintouts {

void dueDateReminders(QWidget* window, const QString& companyName);   // "Lembrete de vencimento"
void listOnPort(QWidget* window, const QString& companyName);         // list, raw port
void listOnPagePrinter(QWidget* window, const QString& companyName);  // list, system printer
void listReport(QWidget* window, const QString& companyName);         // list, A4 report
void framedReceipts(QWidget* window, const QString& companyName);     // continuous forms
void rollReceipts(QWidget* window, const QString& companyName);       // paper roll

}  // namespace CustomerPrintouts

}  // namespace zelvora
