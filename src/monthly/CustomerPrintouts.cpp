#include "monthly/CustomerPrintouts.h"

#include "data/Database.h"
#include "printing/RawPort.h"
#include "shell/common/Money.h"

namespace zelvora::CustomerPrintouts {

namespace {

QString hyphens(int count) {
    return QString(count, '-');
}

QString vehicle(const PrintedCustomer& c) {
    return c.model + " - Placa: " + c.plate;
}

}  // namespace

QList<PrintedCustomer> readAll() {
    QList<PrintedCustomer> customers;
    Database db = Database::open("CADA.mdb");
    db.forEach("SELECT A1, a10, a15, a16, a17 FROM CADA ORDER BY A1", {},
               [&customers](const Row& row) {
                   customers << PrintedCustomer{row.value("A1"), row.value("a10"), row.value("a15"),
                                                row.value("a16"), row.value("a17")};
                   return true;
               });
    return customers;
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

QStringList reminderLines(const QList<PrintedCustomer>& customers, const QString& company) {
    const QString rule = " " + hyphens(39);
    QStringList lines;
    for (const PrintedCustomer& c : customers) {
        lines << rule << " " + company << rule << "        LEMBRETE DE VENCIMENTO          "
              << " Prezado cliente;" << c.name + "\""
              << " Dia de vencimento :" + c.dueDay << " Veiculo:  " + vehicle(c) << rule << " "
              << " ";
    }
    return lines;
}

QStringList portListLines(const QList<PrintedCustomer>& customers, const QString& company) {
    const QString rule = " " + hyphens(78);
    QStringList lines{rule, barAt80(" |" + company), rule, " |RELATORIO DE MENSALISTAS",
                      barAt80(" |")};
    for (const PrintedCustomer& c : customers) {
        lines << " |Nome:     " + c.name << " |Veiculo:  " + vehicle(c) << " |Dia venc.:" + c.dueDay
              << rule;
    }
    return lines;
}

QStringList framedReceiptLines(const QList<PrintedCustomer>& customers, const QString& company) {
    const QString rule = " " + hyphens(78);
    const QString margin = " |" + QString(45, ' ');
    QStringList lines;
    for (const PrintedCustomer& c : customers) {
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

QStringList rollReceiptLines(const QList<PrintedCustomer>& customers, const QString& company) {
    QStringList lines;
    for (const PrintedCustomer& c : customers) {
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
    for (const QString& line : lines)
        job += escp::kCondensed + RawPort::encode(line) + escp::kNewLine;
    return job;
}

QStringList pageListLines(const QList<PrintedCustomer>& customers, const QString& company) {
    QStringList lines{"  ", " ", " " + company, " " + hyphens(40), "  RELATORIO DE MENSALISTAS"};
    for (const PrintedCustomer& c : customers) {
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
