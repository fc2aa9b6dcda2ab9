#include "gate/YardReport.h"

#include <optional>

#include "core/Clock.h"
#include "core/PtBr.h"
#include "data/DbError.h"
#include "gate/EntryTicket.h"
#include "gate/TicketStore.h"
#include "printing/PortText.h"
#include "printing/Printout.h"
#include "printing/RawPort.h"
#include "shell/common/Dialogs.h"

namespace zelvora::YardReport {

namespace {

// DC2 alone ends the condensed print of the three head lines; on the system printer it stays in
// the text and is not drawn.
const QByteArray kDc2("\x12", 1);
constexpr int kStampColumn = 55;
constexpr int kEntryTimeColumn = 28;
constexpr int kBlankLinesAtEnd = 11;
constexpr double kDeskPoints = 8;
constexpr double kEntryOnlyPoints = 10;

constexpr const char* kTitle = "  RELATORIO DE MOVIMENTACAO DE VEICULOS NO PATIO";
constexpr const char* kHeading = "  PLACA    /  VEICULO      ENTRADA";
constexpr const char* kDeskHeadingEnd = " / NR";

// The three head lines that end at column 55 with DC2: title, date and time of printing.
QStringList stampLines(const QDateTime& now) {
    return {kTitle, "  DATA EMISSAO  " + ptbr::formatDate(now.date()),
            "  HORARIO.....  " + now.time().toString("hh:mm:ss")};
}

// The start of a vehicle's second line; its entry time follows at column 28.
QString plateAndModel(const TicketRecord& row) {
    return "  " + row.plate + "  " + row.model;
}

QString totalLine(const std::vector<TicketRecord>& rows) {
    return "  Total de veiculos " + QString::number(rows.size()).rightJustified(3, '0');
}

// The listed vehicles, or nothing (after saying so) when the ticket file cannot be read.
std::optional<std::vector<TicketRecord>> listedVehicles() {
    try {
        return TicketStore::inYard();
    } catch (const DbError&) {
        showMessage(kPrintFailedMessage);
        return std::nullopt;
    }
}

}  // namespace

QByteArray portReport(const GatePrintContext& context, const std::vector<TicketRecord>& rows,
                      const QDateTime& now) {
    PortText t;
    t.condensed(" ");
    t.condensed(" " + context.companyName);
    for (const QString& stamp : stampLines(now))
        t.code(escp::kCondensed).text(stamp).tab(kStampColumn).code(kDc2).endLine();
    t.condensed(kHeading);
    for (const TicketRecord& row : rows) {
        t.condensed("  " + row.operatorName);
        t.code(escp::kCondensed)
            .text(plateAndModel(row))
            .tab(kEntryTimeColumn)
            .text(row.entryTime)
            .endLine();
    }
    t.condensed(totalLine(rows));
    for (int i = 0; i < kBlankLinesAtEnd; ++i) t.condensed(" ");
    return t.bytes();
}

PageDocument pageReport(const GatePrintContext& context, const std::vector<TicketRecord>& rows,
                        const QDateTime& now, Screen screen) {
    const bool desk = screen == Screen::GateDesk;
    PageWriter w;
    w.setFont(EntryTicket::kFontFamily, desk ? kDeskPoints : kEntryOnlyPoints, true);
    w.printLine("  ");
    w.printLine(" ");
    w.printFreeLine(" " + context.companyName);
    for (const QString& stamp : stampLines(now)) {
        w.print(stamp);
        w.tab(kStampColumn);
        w.printLine(QString::fromLatin1(kDc2));
    }
    w.printLine(desk ? QString(kHeading) + kDeskHeadingEnd : QString(kHeading));
    for (const TicketRecord& row : rows) {
        w.printFreeLine("  " + row.operatorName);
        w.print(plateAndModel(row));
        w.tab(kEntryTimeColumn);
        w.printLine(row.entryTime);
        if (desk) w.printLine("  " + row.number);
    }
    w.printLine(totalLine(rows));
    return w.document("Relatório de veículos no pátio");
}

void run(const GatePrintContext& context, Screen screen) {
    if (!askYesNo(kQuestion)) return;
    if (!context.printsOnSystemPrinter() && !context.printsOnPort()) return;
    const auto rows = listedVehicles();
    if (!rows) return;
    const QDateTime now = Clock::current().now();
    // Each form is built whole before it is sent, so a failure leaves nothing half printed.
    if (context.printsOnSystemPrinter())
        Printout::toPrinter(pageReport(context, *rows, now, screen));
    else
        Printout::toPort(portReport(context, *rows, now));
}

}  // namespace zelvora::YardReport
