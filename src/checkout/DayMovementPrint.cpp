/*
 * Builds the text of the cash-closing printout from rows that the caller has already selected.
 * document() picks the layout from the printer channel, has count() tally the type codes, adds up
 * the amounts and writes the page line by line through a PageWriter. rowLines() is shared by both
 * layouts, which differ in indent, font size and blank lines. Nothing is read from the database or
 * sent to a printer here.
 */
#include "checkout/DayMovementPrint.h"

#include "core/Money.h"
#include "core/PtBr.h"
#include "shell/company/CompanyRecord.h"

namespace zelvora::DayMovementPrint {

namespace {

const QString kRule44 = " " + QString(44, '-');
const QString kEsc = QString(QChar(0x1B));
const QString kDc2 = QString(QChar(0x12));

QString threeDigits(int count) {
    // Three is a minimum width: 7 gives "007", while 1234 is printed in full.
    return QString("%1").arg(count, 3, 10, QChar('0'));
}

// The two lines of a row: number, type and amount; then plate, entry time at column 15 and exit
// time at column 22.
void rowLines(PageWriter& w, const TicketRecord& row, const QString& indent) {
    w.printLine(indent + row.number + " Tp: " + row.type +
                " R$: " + shownAmount(row.amount, AmountPattern::Plain));
    // print() leaves the line open so that the times can follow the plate; the printLine() at the
    // end closes it.
    w.print(indent + row.plate);
    w.tab(15);
    // The tabs run even when a time is missing, so an exit time stays in its own column when there
    // is no entry time.
    if (!row.entryTime.isEmpty()) w.print(row.entryTime);
    w.tab(22);
    if (!row.exitTime.isEmpty()) w.print(row.exitTime);
    w.printLine();
}

}  // namespace

QString question(const QString& operatorName) {
    if (operatorName.isEmpty())
        return QString::fromUtf8("Confirma impressão da movimentação do dia?");
    return QString::fromUtf8("Confirma impressão da movimentação do funcionário: ") + operatorName;
}

Counts count(const std::vector<TicketRecord>& rows, bool largeLayout, bool byOperator) {
    // The code "5" applies only when both flags are false. Rows of type "M" are then left out of
    // this count, though they are still printed.
    const QString monthlyCode = !largeLayout && !byOperator ? QString("5") : QString("M");
    Counts counts;
    for (const TicketRecord& row : rows) {
        if (row.type == "C") ++counts.agreement;
        if (row.type == "N") ++counts.hourly;
        if (row.type == monthlyCode) ++counts.monthly;
    }
    return counts;
}

PageDocument document(const Request& r, const std::vector<TicketRecord>& rows) {
    const bool large = r.channel == CompanyRecord::kChannelSystemPrinter;
    const Counts counts = count(rows, large, r.byOperator);
    Money total;
    // The total takes in rows of any type, also those that count() puts in no group. A text that
    // does not parse as an amount adds nothing.
    for (const TicketRecord& row : rows)
        if (const auto amount = Money::parse(row.amount)) total += *amount;
    const QString date = ptbr::formatDate(r.now.date());
    const QString time = r.now.time().toString("hh:mm:ss");

    PageWriter w;
    w.setFont("ARIAL", large ? 10 : 9, true);
    // The 9 pt layout is written completely in this block and returns; the code after it serves
    // the 10 pt layout only.
    if (!large) {
        w.printLine();
        w.printLine(" ");
        w.printLine();
        w.printFreeLine(r.companyName);
        w.printLine("  FECHAMENTO DE CAIXA-ENTRADA E SAIDA");
        w.printLine("  DATA EMISSAO  " + date);
        w.printLine("  HORARIO.....  " + time);
        w.printLine("  PLACA      ENTRADA / SAIDA       VALOR ");
        w.printLine(kRule44 + "  ");
        for (const TicketRecord& row : rows) rowLines(w, row, QString());
        w.printLine(kRule44 + "  ");
        w.printLine("Quant. de convenio..... " + threeDigits(counts.agreement));
        w.printLine("Quant. de horista ..... " + threeDigits(counts.hourly));
        w.printLine("Quant. de mensalistas.. " + threeDigits(counts.monthly));
        w.printLine("Total.................. " + total.formatGrid());
        w.printLine(" ");
        w.printLine(" ");
        w.printLine(kEsc + "i");
        return w.document("Fechamento de caixa");
    }

    w.printLine("  ");
    w.printLine(" ");
    if (!r.byOperator) w.printLine(" ");
    w.printFreeLine(" " + r.companyName);
    w.printLine("  FECHAMENTO DE CAIXA-ENTRADA E SAIDA");
    // The operator variant adds the kDc2 character at column 55 of the two stamp lines; the day
    // variant prints the text alone.
    auto stampLine = [&](const QString& text) {
        if (!r.byOperator) {
            w.printLine(text);
            return;
        }
        w.print(text);
        w.tab(55);
        w.print(kDc2);
        w.printLine();
    };
    stampLine("  DATA EMISSAO  " + date);
    stampLine("  HORARIO.....  " + time);
    w.printLine("  PLACA      ENTRADA / SAIDA       VALOR ");
    w.printLine(kRule44 + (r.byOperator ? "  " : " "));
    for (const TicketRecord& row : rows) rowLines(w, row, "  ");
    if (!r.byOperator) w.printLine();
    w.printLine("  Quant. de convenio..... " + threeDigits(counts.agreement));
    w.printLine("  Quant. de horista ..... " + threeDigits(counts.hourly));
    w.printLine("  Quant. de mensalistas.. " + threeDigits(counts.monthly));
    w.printLine("  Total.................. " + total.formatGrid());
    // The feed before the cut code is 4 blank lines for an operator and 11 for a day.
    for (int i = 0, blanks = r.byOperator ? 4 : 11; i < blanks; ++i) w.printLine(" ");
    w.printLine(kEsc + "i");
    w.printLine(" ");
    return w.document("Fechamento de caixa");
}

}  // namespace zelvora::DayMovementPrint
