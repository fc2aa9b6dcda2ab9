#pragma once

#include <QDateTime>
#include <QString>
#include <vector>

#include "gate/TicketRecord.h"
#include "printing/PagePrinter.h"

namespace zelvora {

// The day movement on the system printer: "  FECHAMENTO DE CAIXA-ENTRADA E SAIDA", two lines per
// ticket row, the counts by type code and the total of the rows printed, then the paper-cut code
// (kept in the text, never drawn). Two layouts: 10 pt when the company prints on "USB", else 9 pt;
// each with a day variant and an operator variant.
namespace DayMovementPrint {

struct Request {
    QString companyName;
    QString channel;  // the company's printer channel
    bool byOperator;  // an operator was chosen
    QDateTime now;    // date and time printed
};

// The question asked before printing.
QString question(const QString& operatorName);

// The counts of the printed rows: agreement ("C"), hourly ("N") and monthly ("5" in the 9 pt day
// variant, else "M").
struct Counts {
    int agreement = 0;
    int hourly = 0;
    int monthly = 0;
};
Counts count(const std::vector<TicketRecord>& rows, bool largeLayout, bool byOperator);

PageDocument document(const Request& request, const std::vector<TicketRecord>& rows);

}  // namespace DayMovementPrint

}  // namespace zelvora
