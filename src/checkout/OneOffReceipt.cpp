/*
 * Turns the typed fields, the desk's print context and a date into a fixed list of lines, sets
 * them on a page and sends it to the printer, each step calling the one before.
 */
#include "checkout/OneOffReceipt.h"

#include "core/PtBr.h"
#include "gate/EntryTicket.h"
#include "printing/Printout.h"
#include "shell/common/Session.h"

namespace zelvora::OneOffReceipt {

namespace {
const QString kTitle = "            RECIBO DE PAGAMENTO";
}  // namespace

QStringList lines(const OneOffReceiptFields& f, const GatePrintContext& c, const QDate& today) {
    const QString rule = EntryTicket::rule();
    // The typed texts go in unchecked, so an empty box still takes its line and the list always
    // has 24 entries.
    return {
        "  ",
        " ",
        " " + c.companyName,
        " " + c.address,
        " " + c.phoneLine,
        " " + c.cnpj,
        rule,
        "  NR: " + c.ticketNumber + " - " + ptbr::formatDate(today),
        kTitle,
        "  Recebemos de:",
        f.payer,
        "  Documento:",
        f.document,
        "  Endereco:",
        f.address,
        rule,
        "  VEICULO: " + f.vehicle,
        "  PLACA: " + f.plate,
        "  PERMANENCIA: " + f.stay,
        "  VALOR RECEBIDO: " + f.amount,
        rule,
        "        AGRADECEMOS A PREFERENCIA ",
        " ",
        " ",
    };
}

PageDocument page(const OneOffReceiptFields& fields, const GatePrintContext& context,
                  const QDate& today) {
    PageWriter writer;
    writer.setFont(EntryTicket::kFontFamily, printFontPoints(context.fontSize), true);
    // The rule and the title are named again for printLines; they must equal the entries in
    // lines(), which is why both places use the same source.
    writer.printLines(lines(fields, context, today), {EntryTicket::rule(), kTitle});
    return writer.document("Recibo Avulso");
}

bool print(const OneOffReceiptFields& fields, const GatePrintContext& context, const QDate& today) {
    return Printout::toPrinter(page(fields, context, today));
}

}  // namespace zelvora::OneOffReceipt
