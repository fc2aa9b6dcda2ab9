#include "monthly/CustomerPrintouts.h"

#include <optional>

#include "data/DbError.h"
#include "monthly/MonthlyRegister.h"
#include "printing/RawPort.h"
#include "shell/common/Dialogs.h"
#include "shell/common/Money.h"

namespace zelvora::CustomerPrintouts {

namespace {

QString hyphens(int count) {
    return QString(count, '-');
}

QString vehicle(const MonthlyCustomerRecord& c) {
    return c.model + " - Placa: " + c.plate;
}

constexpr const char* kFailed = "Operação não realizada.";

// Every customer for a printout; nothing (after saying so) when the table cannot be read.
std::optional<Customers> readCustomers() {
    try {
        return MonthlyRegister::all();
    } catch (const DbError&) {
        showMessage(kFailed);
        return std::nullopt;
    }
}

}  // namespace

void dueDateReminders(QWidget*, const QString&) {}
void listOnPort(QWidget*, const QString&) {}
void framedReceipts(QWidget*, const QString&) {}
void rollReceipts(QWidget*, const QString&) {}
void listReport(QWidget*, const QString&) {}

void listOnPagePrinter(QWidget*, const QString& companyName) {
    if (!askYesNo("Confirma impressão?")) return;
    const auto customers = readCustomers();
    if (!customers) return;
    const PageDocument document = pageListDocument(pageListLines(*customers, companyName));
    switch (PagePrinter::current().print(document)) {
        case PagePrinter::Result::Printed:
            break;
        case PagePrinter::Result::NoPrinter:
            showMessage(kNoPrinterMessage);
            break;
        case PagePrinter::Result::Failed:
            showMessage(kPrintFailedMessage);
            break;
    }
}

QString plainFee(const QString& stored) {
    if (stored.isEmpty()) return {};
    const auto fee = Money::parse(stored);
    return fee ? fee->formatPlain() : stored;
}

QString barAt80(const QString& lineText) {
    // ESC and SI stand in front of every line and take two of the columns.
    const int standing = 2 + int(lineText.size());
    if (standing >= 80) return lineText + "\r\n" + QString(79, ' ') + "|";
    return lineText + QString(79 - standing, ' ') + "|";
}

QStringList reminderLines(const Customers& customers, const QString& company) {
    const QString rule = " " + hyphens(39);
    QStringList lines;
    for (const MonthlyCustomerRecord& c : customers) {
        lines << rule << " " + company << rule << "        LEMBRETE DE VENCIMENTO          "
              << " Prezado cliente;" << c.name + "\""
              << " Dia de vencimento :" + c.dueDay << " Veiculo:  " + vehicle(c) << rule << " "
              << " ";
    }
    return lines;
}

QStringList portListLines(const Customers& customers, const QString& company) {
    const QString rule = " " + hyphens(78);
    QStringList lines{rule, barAt80(" |" + company), rule, " |RELATORIO DE MENSALISTAS",
                      barAt80(" |")};
    for (const MonthlyCustomerRecord& c : customers) {
        lines << " |Nome:     " + c.name << " |Veiculo:  " + vehicle(c) << " |Dia venc.:" + c.dueDay
              << rule;
    }
    return lines;
}

QStringList framedReceiptLines(const Customers& customers, const QString& company) {
    const QString rule = " " + hyphens(78);
    const QString margin = " |" + QString(45, ' ');
    QStringList lines;
    for (const MonthlyCustomerRecord& c : customers) {
        lines << " " << rule << barAt80(" |" + company) << rule
              << " |                               RECIBO DE MENSALIDADE   " << barAt80(" |")
              << " | Data Recebimento: ______/_______/__________"
              << " | Recebemos o valor abaixo nesta data de: " + c.name
              << " | Referente mensalista do veiculo:" + vehicle(c)
              << " | Periodo de:(____/_____/____)a(____/_____/____) "
              << " | Dia venc.:   " + c.dueDay << barAt80(" | ")
              << margin + "Valores------------------------|"
              << margin + "Mensalidade  " + plainFee(c.fee)
              << margin + "Extra...... ____________       |"
              << margin + "Sub-Total.. ____________       |"
              << margin + "Multa...... ____________       |"
              << margin + "Total...... ____________       |" << barAt80(" |")
              << " |                        Para maior clareza firmo o presente.                |"
              << barAt80(" |")
              << " |                       _______________________________________              |"
              << rule << QString();
    }
    return lines;
}

QStringList rollReceiptLines(const Customers& customers, const QString& company) {
    QStringList lines;
    for (const MonthlyCustomerRecord& c : customers) {
        lines << " "
              << " " + company << " " + hyphens(43) + "  "
              << "              RECIBO MENSAL  "
              << "  Data Recebimento: (____/_____/____)"
              << "  Dia venc.:   " + c.dueDay << "  Recebemos de:" + c.name
              << "  Mensalidade  " + plainFee(c.fee) << "  Extra......    (             )"
              << "  Sub-Total..    (             )"
              << "  Multa......    (             )"
              << "  Total......    (             )" << QString()
              << "  Referente estadia como mensalista do veiculo:"
              << "  " + vehicle(c) << "  Periodo de:(____/_____/____)a(____/_____/____) "
              << "  "
              << "  Para maior clareza firmo o presente." << QString() << QString()
              << "  Recebido por:__________________________________";
        for (int i = 0; i < 5; ++i) lines << QString();
    }
    return lines;
}

QByteArray portJob(const QStringList& lines) {
    QByteArray job;
    for (const QString& line : lines) {
        // A line that goes on on the next one (the bar past column 80) breaks there by the
        // layout's own CR LF; the pieces around it are data text.
        const QStringList pieces = line.split("\r\n");
        job += escp::kCondensed;
        for (int i = 0; i < pieces.size(); ++i) {
            if (i > 0) job += escp::kNewLine;
            job += RawPort::encode(pieces[i]);
        }
        job += escp::kNewLine;
    }
    return job;
}

QStringList pageListLines(const Customers& customers, const QString& company) {
    QStringList lines{"  ", " ", " " + company, " " + hyphens(40), "  RELATORIO DE MENSALISTAS"};
    for (const MonthlyCustomerRecord& c : customers) {
        lines << "  Nome:     " + c.name << "  Veiculo:  " + vehicle(c) << "  Dia venc.:" + c.dueDay
              << " " + hyphens(41);
    }
    for (int i = 0; i < 7; ++i) lines << " ";
    lines << QString::fromLatin1(escp::kPaperCut);
    return lines;
}

PageDocument pageListDocument(const QStringList& lines) {
    PageWriter writer;
    writer.setFont(kPageFontFamily, kPageFontPoints, true);
    for (const QString& line : lines) writer.printLine(line);
    return writer.document("Relatório de Mensalistas");
}

}  // namespace zelvora::CustomerPrintouts
