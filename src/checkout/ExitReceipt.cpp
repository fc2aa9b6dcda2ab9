/*
 * Builds the receipt in two forms from one set of data and sends it to the channel the print
 * context names. The port form comes wholly from the data passed in. The page form needs a ticket
 * row as well: printPage reads it first, and page() takes the date, model, plate and entry time
 * from it but the exit time and amounts from the data. The caller learns from the result whether
 * the receipt was printed, was refused by the channel or was never sent.
 */
#include "checkout/ExitReceipt.h"

#include "core/Money.h"
#include "data/Database.h"
#include "gate/EntryTicket.h"
#include "gate/TicketStore.h"
#include "printing/PortText.h"
#include "printing/Printout.h"
#include "shell/common/Session.h"
#include "shell/company/CompanyRecord.h"

namespace zelvora {

namespace {

// Used by both forms; with its blanks it is 47 characters long (1 + 44 + 2).
const QString kLongRule = " " + QString(44, '-') + "  ";

}  // namespace

// The lines go out in the order of the calls, so moving a call moves its line on the paper. Only
// the number and the plate use the wide style.
QByteArray ExitReceipt::rawText(const ExitReceiptData& data) {
    PortText out;
    const GatePrintContext& p = data.print;
    out.condensed(" ");
    out.condensed(" ");
    out.condensed(" " + p.companyName);
    out.condensed(" " + p.address);
    out.condensed(" " + p.phoneLine);
    out.condensed(" " + p.cnpj);
    out.condensed(kLongRule);
    out.wide("    NR: " + p.ticketNumber);
    out.wide("    PLACA: " + data.plate);
    out.condensed("      SAIDA DE VEICULO");
    out.condensed("    DATA..............  " + data.today);
    if (!data.customerType.isEmpty()) out.condensed("    TIPO: " + data.customerType);
    out.condensed("    DIA ENTRADA.......  " + data.entryDate);
    out.condensed("    DIA SAIDA.........  " + data.exitDate);
    out.condensed("    DIAS..............  " + data.days);
    out.condensed("    VEICULO...........  " + data.model);
    out.condensed("    COR...............  " + data.colour);
    out.condensed("    HORARIO DE ENTRADA  " + data.entryTime);
    out.condensed("    HORARIO DE SAIDA..  " + data.exitTime);
    out.condensed("    PERMANENCIA.......  " + data.stay);
    out.condensed("    VALOR A PAGAR.....  " + data.due.formatGrid());
    out.condensed("    " + data.observation);
    out.condensed(" " + QString(35, '-') + "  ");
    out.condensed(data.operatorName);
    out.condensed(" RECIBO COMPROVANTE DO CLIENTE");
    out.condensed(" ");
    out.condensed("        AGRADECEMOS A PREFERENCIA ");
    out.condensed(" ");
    // These blank lines feed the paper on after the closing text.
    out.condensed(" ");
    out.condensed(" ");
    return out.bytes();
}

PageDocument ExitReceipt::page(const ExitReceiptData& data, const ExitReceiptTicket& ticket,
                               int points) {
    const GatePrintContext& p = data.print;
    PageWriter writer;
    writer.setFont("ARIAL", points, true);
    writer.printFreeLine("    " + p.companyName);
    writer.printFreeLine("    " + p.address);
    writer.printFreeLine("    " + p.phoneLine);
    writer.printFreeLine("    " + p.cnpj);
    writer.printLine(kLongRule);
    writer.printLine("      NR: " + p.ticketNumber);
    writer.printLine("      Saida de Veiculo");
    // This date is the ticket row's, while the raw form prints data.today in its date line.
    writer.printLine("      Data: " + ticket.date);
    if (!data.customerType.isEmpty()) writer.printFreeLine("      TIPO: " + data.customerType);
    writer.printFreeLine("      Veiculo:  " + ticket.model);
    writer.printLine("      Placa: " + ticket.plate);
    writer.printLine("      Entrada: " + ticket.entryTime);
    writer.printLine("      Saida: " + data.exitTime);
    writer.printLine("      Valor a pagar: " + data.due.format());
    // The paid amount arrives as text and is turned into Money to be formatted, whereas the change
    // below is printed exactly as it was handed over.
    writer.printLine("      Valor pago: " + Money::parseOrZero(data.paid).formatGrid());
    writer.printLine("      Valor troco: " + data.change);
    writer.printFreeLine("    " + data.observation);
    writer.printLine(" " + QString(41, '-') + "  ");
    writer.printFreeLine("       " + data.operatorName);
    writer.printLine(" ");
    return writer.document("Saida de Veiculo");
}

// A database error gives the same empty result as a number with no row, so callers cannot tell the
// two apart and no exception leaves this method.
std::optional<ExitReceiptTicket> ExitReceipt::ticketRow(const QString& ticketNumber) {
    try {
        const auto row = TicketStore::loadExact(ticketNumber);
        if (!row) return std::nullopt;
        return ExitReceiptTicket{row->date, row->model, row->plate, row->entryTime};
    } catch (const DbError&) {
        return std::nullopt;
    }
}

ExitReceipt::Result ExitReceipt::print(const ExitReceiptData& data) {
    if (data.print.channel == CompanyRecord::kChannelSystemPrinter) return printPage(data);
    if (data.print.channel == CompanyRecord::kChannelPort) return printRaw(data);
    // An unknown or empty channel ends here and is not counted as a failure.
    return Result::NothingPrinted;
}

ExitReceipt::Result ExitReceipt::printRaw(const ExitReceiptData& data) {
    return Printout::toPort(rawText(data)) ? Result::Printed : Result::Failed;
}

ExitReceipt::Result ExitReceipt::printPage(const ExitReceiptData& data) {
    const auto ticket = ticketRow(data.print.ticketNumber);
    // Without a row nothing is sent to the printer, so a ticket that could not be read ends as
    // NothingPrinted and not as Failed.
    if (!ticket) return Result::NothingPrinted;
    // page() expects points, so the font size of the print context is converted here first.
    return Printout::toPrinter(page(data, *ticket, printFontPoints(data.print.fontSize)))
               ? Result::Printed
               : Result::Failed;
}

}  // namespace zelvora
