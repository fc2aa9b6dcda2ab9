#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "gate/GatePrintContext.h"
#include "printing/PagePrinter.h"

namespace zelvora {

// The boxes of the one-off receipt, as typed.
struct OneOffReceiptFields {
    QString payer;     // X1 "Recebemos de:"
    QString document;  // X2 CPF or CNPJ
    QString address;   // X3
    QString vehicle;   // X4
    QString plate;     // X5
    QString stay;      // X6
    QString amount;    // X7, the text of the box as typed (not its display pattern)
};

// The one-off payment receipt ("RECIBO DE PAGAMENTO"): always a page on the system printer, in
// bold Arial of the gate desk's font size, headed by the desk's company fields and stay number.
namespace OneOffReceipt {

// The receipt's lines, top to bottom; an empty text is an empty line.
QStringList lines(const OneOffReceiptFields& fields, const GatePrintContext& context,
                  const QDate& today);
// The page: every line of lines() one below the other, in the size of context.fontSize.
PageDocument page(const OneOffReceiptFields& fields, const GatePrintContext& context,
                  const QDate& today);
// Prints the page as one document; a printer that is missing or refuses the job is reported to
// the operator. True when it printed.
bool print(const OneOffReceiptFields& fields, const GatePrintContext& context, const QDate& today);

}  // namespace OneOffReceipt

}  // namespace zelvora
