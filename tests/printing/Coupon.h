#pragma once

#include <QString>

#include "printing/PagePrinter.h"
#include "printing/RawPort.h"

namespace zelvora::test {

// A coupon as the narrow printouts write it, in Arial bold 10: a heading, one line per entry
// ("ENTRADA N  x  10,00"), the total, the signature line, blank lines and the paper cut.
inline PageDocument coupon(int entries, const QString& heading = "        MOVIMENTO DE CAIXA  ") {
    PageWriter w;
    w.setFont("ARIAL", 10, true);
    w.printLine("  ");
    w.printLine(heading);
    for (int i = 1; i <= entries; ++i) w.printLine(QString("ENTRADA %1  x  10,00").arg(i));
    w.printLine("  SALDO EM CAIXA: 3.000,00");
    w.printLine("      " + QString(25, '-'));
    w.printLine("          Ass. funcionario ");
    for (int i = 0; i < 6; ++i) w.printLine(" ");
    w.printLine(QString::fromLatin1(escp::kPaperCut));
    return w.document("Movimento de caixa");
}

}  // namespace zelvora::test
