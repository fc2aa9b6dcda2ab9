#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "printing/PagePrinter.h"

namespace zelvora {

// What the printed fee receipt shows, as the receipt window holds it after the save.
struct FeeReceiptFields {
    QString companyName;
    QString address;
    QString phoneLine;
    QString cnpj;
    QString number;  // the receipt number just written
    QString customer;
    QString document;  // CPF or CNPJ
    // The five amounts as their boxes hold them; printed "###.00" when they read as amounts.
    QString fee;
    QString extra;
    QString subtotal;
    QString fine;
    QString total;
    QString vehicle;
    QString plate;
    QString period;
    QString dueDay;
    QString receiptDate;  // laid out "##/##/####" (5/12/2024)
    QString employee;
    bool twoCopies = false;
    QDateTime printedAt;  // the copy line's date and time
};

// The two layouts of the printed fee receipt.
namespace FeeReceiptPrintout {

// The lines for the printer port (each sent after ESC SI and ended by CR LF): 36 for one copy,
// 71 for two.
QStringList portLines(const FeeReceiptFields& fields);
QByteArray portBytes(const FeeReceiptFields& fields);

// The lines for the system printer, one below the other, both copies in one job, nine empty
// lines and " " at the end.
QStringList pageLines(const FeeReceiptFields& fields);
PageDocument pageDocument(const FeeReceiptFields& fields, double points);

}  // namespace FeeReceiptPrintout

}  // namespace zelvora
