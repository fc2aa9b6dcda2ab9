#include "monthly/CustomerPrintouts.h"

// The layouts of the customer printouts are not built yet: each entry does nothing for now.
namespace zelvora::CustomerPrintouts {

void dueDateReminders(QWidget*, const QString&) {}
void listOnPort(QWidget*, const QString&) {}
void listOnPagePrinter(QWidget*, const QString&) {}
void listReport(QWidget*, const QString&) {}
void framedReceipts(QWidget*, const QString&) {}
void rollReceipts(QWidget*, const QString&) {}

}  // namespace zelvora::CustomerPrintouts
