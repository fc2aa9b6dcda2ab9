/*
 * Lays out the gate's tickets as text, either as raw bytes for the printer port or as a page
 * document; sending them to a printer is left to the caller. Each function works only from its
 * arguments: the print context gives the company's texts, the row gives the stored ticket, and the
 * remaining strings are what the screen shows. The desk and the entry-only screen share one
 * builder for port entry tickets and one for page entry tickets, so a change in either builder
 * reaches both screens.
 */
#include "gate/EntryTicket.h"

#include "catalogues/StayPricing.h"
#include "core/Money.h"
#include "core/Plate.h"
#include "printing/PortText.h"
#include "shell/common/Session.h"

namespace zelvora {

namespace EntryTicket {

namespace {

// The page layouts all get their writer here, so the font family is set in one place and only the
// size varies.
PageWriter pageWriter(double points) {
    PageWriter writer;
    writer.setFont(kFontFamily, points, true);
    return writer;
}

}  // namespace

// Comes to 47 characters: 1 blank, 44 hyphens and 2 blanks.
QString rule() {
    return " " + QString(44, '-') + "  ";
}

namespace {
// The company header every ticket opens with: name, address, phone and CNPJ after the layout's
// indent, then the rule.
QStringList companyHeader(const GatePrintContext& c, const QString& indent) {
    // Gives five lines. The indent goes on the four company lines only; the rule brings its own
    // leading blank, so it starts in the same column whatever the layout.
    return {indent + c.companyName, indent + c.address, indent + c.phoneLine, indent + c.cnpj,
            rule()};
}

// The block of an entry fee taken at the entry, printed when a fee is charged.
void entryFeeBlock(PageWriter& w, const QString& entryFee) {
    const auto fee = EntryFee::charged(entryFee);
    // Without a charged fee not even the blank lines are printed, so the ticket closes up with no
    // gap.
    if (!fee) return;
    w.printLine("    ");
    w.printLine("   - PAGAMENTO NA ENTRADA - ");
    w.printLine("    RECEBEMOS R$: " + fee->format());
    w.printLine("   - -  - - - - - - - - - - - - - - - - - ");
    w.printLine("    ");
}

// The raw entry ticket both gate screens print: number and plate at normal width, the rest
// condensed; the note lines and the blank lines that feed the paper differ by screen.
QByteArray portEntryTicket(const GatePrintContext& c, const TicketRecord& row,
                           const QString& number, const QString& colour, const QStringList& notes,
                           int feedLines) {
    PortText t;
    t.condensed(" ");
    for (const QString& line : companyHeader(c, " ")) t.condensed(line);
    t.wide("    NR: " + number);
    t.wide("    PLACA: " + Plate::dashed(row.plate));
    t.condensed("      ENTRADA DE VEICULO");
    t.condensed("    DATA.......  " + row.date + " ");
    t.condensed("    VEICULO....  " + row.model);
    if (!colour.isEmpty()) t.condensed("    COR........  " + colour);
    t.condensed("    HORARIO DE ENTRADA  " + row.entryTime);
    t.condensed(rule());
    t.condensed(" " + c.operatorName);
    t.condensed(" ");
    t.condensed("        HORARIO   DE   FUNCIONAMENTO            ");
    t.condensed(" " + c.openingHours);
    t.condensed(" ");
    // An empty note still prints as a blank line, so the ticket's length does not depend on how
    // many notes the company filled in.
    for (const QString& note : notes) t.condensed(" " + note);
    // After the blank line under the opening hours, the desk's ticket has 3 notes and 2 feed
    // lines, 5 in all; the entry-only ticket has 4 and 9, 13 in all.
    for (int i = 0; i < feedLines; ++i) t.condensed(" ");
    return t.bytes();
}
}  // namespace

QByteArray portEntry(const GatePrintContext& c, const TicketRecord& row, const QString& deskNumber,
                     const QString& deskColour) {
    return portEntryTicket(c, row, deskNumber, deskColour, {c.note1, c.note2, c.note3}, 2);
}

// Unlike the entry tickets, everything about the stay comes from the stored row, so the exit time
// and amount must already be in it. The layout carries no ticket number, colour or note lines.
QByteArray portExit(const GatePrintContext& c, const TicketRecord& row) {
    PortText t;
    t.condensed(" ");
    for (const QString& line : companyHeader(c, " ")) t.condensed(line);
    t.condensed("     SAIDA DE VEICULO");
    t.condensed("   DATA..............  " + row.date);
    t.condensed("   VEICULO...........  " + row.model);
    t.condensed("   PLACA DO VEICULO..  " + Plate::dashed(row.plate));
    t.condensed("   HORARIO DE ENTRADA  " + row.entryTime);
    t.condensed("   HORARIO DE SAIDA..  " + row.exitTime);
    t.condensed("   VALOR A PAGAR.....  " + shownAmount(row.amount, AmountPattern::Grid));
    t.condensed(rule());
    t.condensed(" " + c.operatorName);
    t.condensed(" RECIBO DE PAGAMENTO - COMPROVANTE DO CLIENTE");
    t.condensed("         HORARIO   DE   FUNCIONAMENTO            ");
    t.condensed(" " + c.openingHours);
    t.condensed(" ");
    t.condensed("                    AGRADECEMOS A PREFERENCIA ");
    // These closing blanks feed the paper past the last printed line.
    t.condensed(" ");
    t.condensed(" ");
    t.condensed(" ");
    return t.bytes();
}

namespace {
// How the page entry ticket of each gate screen is laid out: the lines before the header, the
// indents, the note lines and the empty lines after them.
struct PageEntryLayout {
    QStringList leadLines;
    // Used for the company lines only.
    QString headerIndent;
    // Shared by the number, date, vehicle, colour, plate and entry time lines, which keeps them in
    // one column.
    QString labelIndent;
    // Separate from the label indent because the entry-only ticket sets its title two blanks
    // further in (6 against 4); on the desk's ticket both are 7.
    QString titleIndent;
    QStringList notes;
    int trailingLines = 0;
};

// The number is the one on the screen, while plate, model, colour and times come from the row. The
// steps follow the paper from top to bottom, so moving a call moves its line on the ticket.
PageDocument pageEntryTicket(const GatePrintContext& c, const TicketRecord& row,
                             const QString& number, const PageEntryLayout& l) {
    PageWriter w = pageWriter(printFontPoints(c.fontSize));
    for (const QString& line : l.leadLines) w.printLine(line);
    for (const QString& line : companyHeader(c, l.headerIndent)) w.printFreeLine(line);
    w.printLine(l.labelIndent + "NR: " + number);
    w.printLine(l.titleIndent + "ENTRADA DE VEICULO");
    w.printLine(l.labelIndent + "DATA.....  " + row.date);
    w.printFreeLine(l.labelIndent + "VEICULO..  " + row.model);
    // Taken from the row and printed even when empty, where the port ticket takes the screen's
    // colour and drops the line.
    w.printFreeLine(l.labelIndent + "COR......  " + row.colour);
    // Printed as the row holds it; the port tickets pass the plate through Plate::dashed first.
    w.printLine(l.labelIndent + "PLACA DO VEICULO..  " + row.plate);
    w.printLine(l.labelIndent + "HORARIO DE ENTRADA  " + row.entryTime);
    // The fee comes from the print context, and only the page entry tickets have this block; the
    // port tickets leave it out.
    entryFeeBlock(w, c.entryFee);
    w.printLine(rule());
    w.printFreeLine(" " + c.operatorName);
    w.printFreeLine(" " + c.openingHours);
    w.printLine(" ");
    for (const QString& note : l.notes) w.printFreeLine(" " + note);
    for (int i = 0; i < l.trailingLines; ++i) w.printLine();
    return w.document("Controle de entrada");
}
}  // namespace

PageDocument pageEntry(const GatePrintContext& c, const TicketRecord& row,
                       const QString& deskNumber) {
    // The values fill PageEntryLayout by position. Three neighbouring fields are plain strings, so
    // reordering them in the struct would swap indents here and in pageEntryOnly without a compile
    // error.
    return pageEntryTicket(c, row, deskNumber,
                           {{" "}, "     ", "       ", "       ", {c.note1, c.note2}, 3});
}

QByteArray portEntryOnly(const GatePrintContext& c, const TicketRecord& row,
                         const QString& screenNumber, const QString& screenColour) {
    return portEntryTicket(c, row, screenNumber, screenColour, {c.note1, c.note2, c.note3, c.note4},
                           9);
}

PageDocument pageEntryOnly(const GatePrintContext& c, const TicketRecord& row,
                           const QString& screenNumber) {
    // Two lead lines and no trailing ones, where the desk's page ticket has one and three.
    return pageEntryTicket(
        c, row, screenNumber,
        {{"  ", " "}, " ", "    ", "      ", {c.note1, c.note2, c.note3, c.note4}, 0});
}

// Leaves out plate, model and colour, since a waiting ticket's row holds only the fixed
// placeholders for the first two and no colour. The number is what identifies the customer's
// ticket.
PageDocument pageWaiting(const GatePrintContext& c, const TicketRecord& row,
                         const QString& deskNumber) {
    // The waiting ticket sets no size of its own: it prints at the desk's usual size.
    PageWriter w = pageWriter(printFontPoints(c.fontSize));
    w.printLine(" ");
    for (const QString& line : companyHeader(c, " ")) w.printFreeLine(line);
    w.printLine("    SENHA: " + deskNumber);
    w.printLine("      ENTRADA DE VEICULO");
    w.printLine("    DATA..............  " + row.date);
    w.printLine("    HORARIO DE ENTRADA. " + row.entryTime);
    w.printLine(rule());
    w.printLine(" ");
    w.printFreeLine(" " + c.openingHours);
    w.printFreeLine(" " + c.note1);
    w.printFreeLine(" " + c.note2);
    w.printFreeLine(" " + c.note3);
    w.printFreeLine(" " + c.note4);
    w.printLine(" ");
    w.printLine(" ");
    return w.document("Senha");
}

// The exit time and total are printed exactly as passed in, not read from the row or formatted
// here, so the caller must supply them ready to show. Vehicle, date and entry time still come from
// the row.
PageDocument pageExitReprint(const GatePrintContext& c, const TicketRecord& row,
                             const QString& deskNumber, const QString& deskExitTime,
                             const QString& deskTotal) {
    PageWriter w = pageWriter(printFontPoints(c.fontSize));
    w.printLine("  ");
    w.printLine(" ");
    for (const QString& line : companyHeader(c, "    ")) w.printFreeLine(line);
    w.printLine("       NR: " + deskNumber);
    w.printLine("       SAIDA DE VEICULO - REIMPRESSAO");
    w.printLine("       DATA.....  " + row.date);
    w.printFreeLine("       VEICULO..  " + row.model);
    w.printFreeLine("       COR......  " + row.colour);
    w.printLine("       PLACA DO VEICULO..  " + row.plate);
    w.printLine("       HORARIO DE ENTRADA  " + row.entryTime);
    w.printLine(rule());
    w.printLine("       HORARIO DE SAIDA  " + deskExitTime);
    w.printLine("       TOTAL  " + deskTotal);
    w.printLine(rule());
    w.printFreeLine(" " + c.operatorName);
    w.printFreeLine(" " + c.openingHours);
    w.printLine(" ");
    w.printFreeLine(" " + c.note1);
    w.printFreeLine(" " + c.note2);
    w.printFreeLine(" " + c.note3);
    w.printFreeLine(" " + c.note4);
    for (int i = 0; i < 4; ++i) w.printLine(" ");
    return w.document("Reimpressão de saída");
}

}  // namespace EntryTicket

}  // namespace zelvora
