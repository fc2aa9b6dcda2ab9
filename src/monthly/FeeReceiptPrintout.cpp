/*
 * Lays out the monthly fee receipt as text for two outputs that share header(): condensed lines
 * for the printer port and a page document for the system printer. Each output has its own copy
 * body and its own blank lines around the copies. The position on the paper comes from counting
 * lines alone, so a line added to header() or to a copy moves everything below it.
 */
#include "monthly/FeeReceiptPrintout.h"

#include "core/Money.h"
#include "core/PtBr.h"
#include "monthly/FeeReceipts.h"
#include "printing/PortText.h"

namespace zelvora::FeeReceiptPrintout {

namespace {

const QString kRule = " -------------------------------------------  ";
const QString kTitle = "              RECIBO MENSAL  ";

// An amount prints without a thousands separator, 1.234,50 as 1234,50; text that does not parse
// prints as it stands in the box.
QString amount(const QString& box) {
    const auto value = Money::parse(box);
    return value ? value->formatPlain() : box;
}

// Both copies take the time from printedAt, so they carry the same moment.
QString copyLine(const FeeReceiptFields& f, int copy) {
    return QString("  %1 via - ").arg(copy) + ptbr::formatDate(f.printedAt.date()) + " - " +
           f.printedAt.time().toString("hh:mm:ss");
}

// These 16 lines open every copy on both outputs, the last one being blank.
QStringList header(const FeeReceiptFields& f) {
    return {" " + f.companyName,
            " " + f.address,
            " " + f.phoneLine,
            " " + f.cnpj,
            kRule,
            kTitle,
            "                NR: " + f.number,
            kRule,
            "  Recebemos de: " + f.customer,
            "  Documento: " + f.document,
            "  Mensalidade  " + amount(f.fee),
            "  Extra......  " + amount(f.extra),
            "  Sub-Total..  " + amount(f.subtotal),
            "  Multa......  " + amount(f.fine),
            "  Total......  " + amount(f.total),
            QString()};
}

// Lines 1 to 29 of a copy on the port.
QStringList portCopy(const FeeReceiptFields& f, int copy) {
    QStringList lines{" ", " "};
    lines << header(f);
    lines << "  Referente estadia como mensalista do veiculo:";
    // The vehicle line is worded differently on the two copies: " - Placa: " on the first, "-
    // Placa " on the second.
    lines << (copy == 1 ? "  " + f.vehicle + " - Placa: " + f.plate
                        : "  " + f.vehicle + "- Placa " + f.plate);
    lines << "  No periodo de " + f.period << "  Dia de vencimento    " + f.dueDay
          << "  Recebido nesta data  " + f.receiptDate << "  "
          << "  "
          << "  " + f.employee << "  Funcionario Responsavel" << QString() << copyLine(f, copy);
    return lines;
}

// Lines 3 to 31 of a copy on the system printer.
QStringList pageCopy(const FeeReceiptFields& f, int copy) {
    QStringList lines = header(f);
    lines << "  Veiculo:"
          << "  " + f.vehicle << "  Placa: " + f.plate << "  No periodo de " + f.period
          << "  Dia de vencimento    " + f.dueDay << "  Recebido nesta data  " + f.receiptDate
          << "  "
          << "  "
          << "  " + f.employee << "  Recebido por" << kRule << QString() << copyLine(f, copy);
    return lines;
}

}  // namespace

// A copy has 29 lines. With 7 blank ones the first takes 36; the second adds 29 and 6 more, which
// makes 71.
QStringList portLines(const FeeReceiptFields& f) {
    QStringList lines = portCopy(f, 1);
    for (int i = 0; i < 7; ++i) lines << QString();
    if (f.twoCopies) {
        lines << portCopy(f, 2);
        for (int i = 0; i < 6; ++i) lines << QString();
    }
    return lines;
}

QByteArray portBytes(const FeeReceiptFields& f) {
    PortText bytes;
    for (const QString& line : portLines(f)) bytes.condensed(line);
    return bytes.bytes();
}

// Two lead lines, 29 of the copy and 7 blank make 38; a second copy adds 2 and 29, giving 69. The
// ten closing lines bring the totals to 48 and 79.
QStringList pageLines(const FeeReceiptFields& f) {
    QStringList lines{"  ", " "};
    lines << pageCopy(f, 1);
    for (int i = 0; i < 7; ++i) lines << QString();
    if (f.twoCopies)
        lines << " "
              << " " << pageCopy(f, 2);
    for (int i = 0; i < 9; ++i) lines << QString();
    lines << " ";
    return lines;
}

PageDocument pageDocument(const FeeReceiptFields& f, double points) {
    PageWriter writer;
    writer.setFont("ARIAL", points, true);
    // The rule and the title come from the same constants header() uses, so both arguments hold
    // identical text.
    writer.printLines(pageLines(f), {kRule, kTitle});
    return writer.document("Recibo mensal");
}

}  // namespace zelvora::FeeReceiptPrintout
