#include "checkout/ExitReceipt.h"

#include "data/Database.h"
#include "printing/RawPort.h"
#include "shell/CompanyRecord.h"
#include "shell/common/Money.h"

namespace zelvora {

namespace {

const QString kLongRule = " " + QString(44, '-') + "  ";

}  // namespace

QByteArray ExitReceipt::rawText(const ExitReceiptData& data) {
    QByteArray out;
    auto line = [&out](const QString& text, bool wide = false) {
        out += wide ? escp::kNormalWidth : escp::kCondensed;
        out += RawPort::encode(text);
        out += escp::kNewLine;
    };
    const GatePrintContext& p = data.print;
    line(" ");
    line(" ");
    line(" " + p.companyName);
    line(" " + p.address);
    line(" " + p.phoneLine);
    line(" " + p.cnpj);
    line(kLongRule);
    line("    NR: " + p.ticketNumber, true);
    line("    PLACA: " + data.plate, true);
    line("      SAIDA DE VEICULO");
    line("    DATA..............  " + data.today);
    if (!data.customerType.isEmpty()) line("    TIPO: " + data.customerType);
    line("    DIA ENTRADA.......  " + data.entryDate);
    line("    DIA SAIDA.........  " + data.exitDate);
    line("    DIAS..............  " + data.days);
    line("    VEICULO...........  " + data.model);
    line("    COR...............  " + data.colour);
    line("    HORARIO DE ENTRADA  " + data.entryTime);
    line("    HORARIO DE SAIDA..  " + data.exitTime);
    line("    PERMANENCIA.......  " + data.stay);
    const Money due = Money::parseOrZero(data.price) + Money::parseOrZero(data.carWash);
    line("    VALOR A PAGAR.....  " + due.formatGrid());
    line("    " + data.observation);
    line(" " + QString(35, '-') + "  ");
    line(data.operatorName);
    line(" RECIBO COMPROVANTE DO CLIENTE");
    line(" ");
    line("        AGRADECEMOS A PREFERENCIA ");
    line(" ");
    line(" ");
    line(" ");
    return out;
}

PageDocument ExitReceipt::page(const ExitReceiptData& data, const ExitReceiptTicket& ticket,
                               int points) {
    const GatePrintContext& p = data.print;
    PageWriter writer;
    writer.setFont("ARIAL", points, true);
    writer.printLine("    " + p.companyName);
    writer.printLine("    " + p.address);
    writer.printLine("    " + p.phoneLine);
    writer.printLine("    " + p.cnpj);
    writer.printLine(kLongRule);
    writer.printLine("      NR: " + p.ticketNumber);
    writer.printLine("      Saida de Veiculo");
    writer.printLine("      Data: " + ticket.date);
    if (!data.customerType.isEmpty()) writer.printLine("      TIPO: " + data.customerType);
    writer.printLine("      Veiculo:  " + ticket.model);
    writer.printLine("      Placa: " + ticket.plate);
    writer.printLine("      Entrada: " + ticket.entryTime);
    writer.printLine("      Saida: " + data.exitTime);
    writer.printLine("      Valor a pagar: " + data.price);
    writer.printLine("      Valor pago: " + Money::parseOrZero(data.paid).formatGrid());
    writer.printLine("      Valor troco: " + data.change);
    writer.printLine("    " + data.observation);
    writer.printLine(" " + QString(41, '-') + "  ");
    writer.printLine("       " + data.operatorName);
    writer.printLine(" ");
    return writer.document("Saida de Veiculo");
}

std::optional<ExitReceiptTicket> ExitReceipt::ticketRow(const QString& ticketNumber) {
    try {
        Database db = Database::open("CADA.mdb");
        const auto row =
            db.first("SELECT D, A10, A1, A2 FROM PEDIDO WHERE Codigo = ?", {ticketNumber});
        if (!row) return std::nullopt;
        return ExitReceiptTicket{row->value("D"), row->value("A10"), row->value("A1"),
                                 row->value("A2")};
    } catch (const DbError&) {
        return std::nullopt;
    }
}

ExitReceipt::Result ExitReceipt::print(const ExitReceiptData& data) {
    if (data.print.channel == CompanyRecord::kChannelSystemPrinter) return printPage(data);
    if (data.print.channel == CompanyRecord::kChannelPort) return printRaw(data);
    return Result::NothingPrinted;
}

ExitReceipt::Result ExitReceipt::printRaw(const ExitReceiptData& data) {
    return RawPort::current().write(rawText(data)) ? Result::Printed : Result::Failed;
}

ExitReceipt::Result ExitReceipt::printPage(const ExitReceiptData& data) {
    const auto ticket = ticketRow(data.print.ticketNumber);
    if (!ticket) return Result::NothingPrinted;
    bool ok = false;
    int points = data.print.fontSize.trimmed().toInt(&ok);
    if (!ok || points <= 0) points = 9;
    switch (PagePrinter::current().print(page(data, *ticket, points))) {
        case PagePrinter::Result::Printed:
            return Result::Printed;
        case PagePrinter::Result::NoPrinter:
            return Result::NoPrinter;
        case PagePrinter::Result::Failed:
            break;
    }
    return Result::Failed;
}

}  // namespace zelvora
