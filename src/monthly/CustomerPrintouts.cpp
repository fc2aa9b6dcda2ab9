/*
 * Prints the monthly customers as reminders, receipts and lists. Each printout reads the whole
 * register, builds its content from the customers and the company name, and hands it to one of
 * three outputs: raw bytes for the default printer's port, a page document for the printer, or a
 * report to show. The builders touch neither database nor printer, so a layout can be changed or
 * checked apart from the printing. The four raw printouts differ only in the job function they
 * give printRaw.
 */
#include "monthly/CustomerPrintouts.h"

#include <optional>

#include "core/Clock.h"
#include "core/Money.h"
#include "core/Plate.h"
#include "core/PtBr.h"
#include "data/DbError.h"
#include "monthly/MonthlyRegister.h"
#include "printing/DefaultPrinterPort.h"
#include "printing/PortText.h"
#include "printing/Printout.h"
#include "printing/RawPort.h"
#include "printing/Reports.h"
#include "shell/common/Dialogs.h"
#include "shell/common/Guard.h"

namespace zelvora::CustomerPrintouts {

namespace {

constexpr int kBarColumn = 80;

QString hyphens(int count) {
    return QString(count, '-');
}

// The page list's layout: its rules and title; every other line holds a customer's data.
const QString kPageListRule = " " + hyphens(40);
const QString kPageListTitle = "  RELATORIO DE MENSALISTAS";
const QString kPageListSeparator = " " + hyphens(41);

QString vehicle(const MonthlyCustomerRecord& c) {
    return c.model + " - Placa: " + c.plate;
}

// The port text of one printout: condensed lines, and lines that end with the bar at column 80.
class PortLayout {
  public:
    // The text is encoded by the default printer port's own encoder, since that port is where
    // printRaw sends the bytes.
    PortLayout() : text_(DefaultPrinterPort::encoder()) {}
    // Returns the layout itself so that lines can be chained; they print in the order of the
    // calls.
    PortLayout& line(const QString& text) {
        text_.condensed(text);
        return *this;
    }
    // Sets condensed print itself because the line is built from pieces. The tab, not padding,
    // places the bar, so it stands in the same column after texts of different lengths.
    PortLayout& barred(const QString& text) {
        text_.code(escp::kCondensed).text(text).tab(kBarColumn).text("|").endLine();
        return *this;
    }
    QByteArray bytes() const { return text_.bytes(); }

  private:
    PortText text_;
};

// Every customer for a printout; nothing (after saying so) when the table cannot be read.
std::optional<Customers> readCustomers() {
    // An empty register still gives a value; only a failed reading gives none. The message has
    // been shown by then, so callers just return.
    try {
        return MonthlyRegister::all();
    } catch (const DbError& failure) {
        showMessage(failureText(failure));
        return std::nullopt;
    }
}

// The frame of the four raw printouts: the question, the customers, one job to the default
// printer's port. A printout with nothing to print sends nothing.
void printRaw(const QString& company, QByteArray (*job)(const Customers&, const QString&)) {
    // Asked before the reading, so a refusal never opens the database.
    if (!askYesNo("Confirma impressão - somente matricial?")) return;
    const auto customers = readCustomers();
    if (!customers) return;
    const QByteArray bytes = job(*customers, company);
    // With no customers the reminders and both receipts have no lines at all, while the port list
    // still has its heading and is sent.
    if (!bytes.isEmpty()) Printout::toDefaultPrinterPort(bytes);
}

}  // namespace

QString plainFee(const QString& stored) {
    return shownAmount(stored, AmountPattern::Plain);
}

// One block for each customer, with the company heading repeated, as the reminders are handed out
// one by one; the two blank lines part it from the next.
QByteArray remindersJob(const Customers& customers, const QString& company) {
    const QString rule = " " + hyphens(39);
    PortLayout t;
    for (const MonthlyCustomerRecord& c : customers) {
        t.line(rule)
            .line(" " + company)
            .line(rule)
            .line("        LEMBRETE DE VENCIMENTO          ");
        t.line(" Prezado cliente;").line(c.name + "\"").line(" Dia de vencimento :" + c.dueDay);
        t.line(" Veiculo:  " + vehicle(c)).line(rule).line(" ").line(" ");
    }
    return t.bytes();
}

// The heading comes once, even for an empty list; each customer then takes three lines and a
// closing rule.
QByteArray portListJob(const Customers& customers, const QString& company) {
    const QString rule = " " + hyphens(78);
    PortLayout t;
    t.line(rule).barred(" |" + company).line(rule).line(" |RELATORIO DE MENSALISTAS").barred(" |");
    for (const MonthlyCustomerRecord& c : customers) {
        t.line(" |Nome:     " + c.name).line(" |Veiculo:  " + vehicle(c));
        t.line(" |Dia venc.:" + c.dueDay).line(rule);
    }
    return t.bytes();
}

// One receipt for each customer. Only the name, vehicle, due day and monthly fee are filled in;
// the dates, extras, fine and totals are left as blanks to complete by hand.
QByteArray framedReceiptsJob(const Customers& customers, const QString& company) {
    const QString rule = " " + hyphens(78);
    PortLayout t;
    for (const MonthlyCustomerRecord& c : customers) {
        t.line(" ").line(rule).barred(" |" + company).line(rule);
        t.line(" |                               RECIBO DE MENSALIDADE   ").barred(" |");
        t.line(" | Data Recebimento: ______/_______/__________");
        t.line(" | Recebemos o valor abaixo nesta data de: " + c.name);
        t.line(" | Referente mensalista do veiculo:" + vehicle(c));
        t.line(" | Periodo de:(____/_____/____)a(____/_____/____) ");
        t.line(" | Dia venc.:   " + c.dueDay).barred(" | ");
        // From here most closing bars are part of the text, so a caption may change only if the
        // line keeps its length, or its bar leaves the frame's edge.
        t.line(" |                                             Valores------------------------|");
        // Ends without a bar, as the length of the fee varies.
        t.line(" |                                             Mensalidade  " + plainFee(c.fee));
        t.line(" |                                             Extra...... ____________       |");
        t.line(" |                                             Sub-Total.. ____________       |");
        t.line(" |                                             Multa...... ____________       |");
        t.line(" |                                             Total...... ____________       |");
        t.barred(" |");
        t.line(" |                        Para maior clareza firmo o presente.                |");
        t.barred(" |");
        t.line(" |                       _______________________________________              |");
        t.line(rule).line(QString());
    }
    return t.bytes();
}

// The same receipt for narrow paper: the rule has 43 hyphens instead of 78, there is no side
// frame, and the blanks for the amounts are brackets.
QByteArray rollReceiptsJob(const Customers& customers, const QString& company) {
    PortLayout t;
    for (const MonthlyCustomerRecord& c : customers) {
        t.line(" ").line(" " + company).line(" " + hyphens(43) + "  ");
        t.line("              RECIBO MENSAL  ").line("  Data Recebimento: (____/_____/____)");
        t.line("  Dia venc.:   " + c.dueDay).line("  Recebemos de:" + c.name);
        t.line("  Mensalidade  " + plainFee(c.fee));
        t.line("  Extra......    (             )").line("  Sub-Total..    (             )");
        t.line("  Multa......    (             )").line("  Total......    (             )");
        t.line(QString()).line("  Referente estadia como mensalista do veiculo:");
        t.line("  " + vehicle(c)).line("  Periodo de:(____/_____/____)a(____/_____/____) ");
        t.line("  ").line("  Para maior clareza firmo o presente.").line(QString()).line(QString());
        t.line("  Recebido por:__________________________________");
        // Five empty lines separate the signature from the next customer's receipt.
        for (int i = 0; i < 5; ++i) t.line(QString());
    }
    return t.bytes();
}

// Five heading lines, four for each customer, seven blanks and the cut: two customers give 5 + 8 +
// 7 + 1 = 21 lines.
QStringList pageListLines(const Customers& customers, const QString& company) {
    QStringList lines{"  ", " ", " " + company, kPageListRule, kPageListTitle};
    for (const MonthlyCustomerRecord& c : customers) {
        lines << "  Nome:     " + c.name << "  Veiculo:  " + vehicle(c) << "  Dia venc.:" + c.dueDay
              << kPageListSeparator;
    }
    // The blanks move the last customer's lines on before the cut that follows.
    for (int i = 0; i < 7; ++i) lines << " ";
    // The cut command travels as a line of text; Latin-1 maps each byte to the character of the
    // same code, so none is altered on the way.
    lines << QString::fromLatin1(escp::kPaperCut);
    return lines;
}

PageDocument pageListDocument(const QStringList& lines) {
    PageWriter writer;
    writer.setFont(kPageFontFamily, kPageFontPoints, true);
    // These are the same constants pageListLines puts among the lines. Change a rule or the title
    // in its constant, so that both uses still match.
    writer.printLines(lines, {kPageListRule, kPageListTitle, kPageListSeparator});
    return writer.document("Relatório de Mensalistas");
}

// The date is passed in, so the same arguments give the same report.
Report listReportOf(const Customers& customers, const QString& company, const QDate& today) {
    Report report;
    report.name = "mensa";
    report.title = "Relatório de Mensalistas";
    report.header = {company, "Data: " + ptbr::formatDate(today)};
    report.columns = {ReportColumn::text("Nome", 4), ReportColumn::text("Veículo", 2.5),
                      ReportColumn::text("Placa", 1.5), ReportColumn::text("Dia venc.", 1.2),
                      ReportColumn::amount("Mensalidade", 1.8)};
    // The cells follow the order of the columns above. The fee goes in as stored, without
    // plainFee, because its column is an amount column; the plate gets its dashed form.
    for (const MonthlyCustomerRecord& c : customers)
        report.rows << QStringList{c.name, c.model, Plate::dashed(c.plate), c.dueDay, c.fee};
    report.totalsCaption = "Total";
    // Counts customers, not distinct names or plates: one with two records counts twice.
    report.closing = {"Quantidade de mensalistas: " + QString::number(customers.size())};
    return report;
}

// The window argument is unused in this and the other entry points; it has no name for that
// reason.
void dueDateReminders(QWidget*, const QString& companyName) {
    printRaw(companyName, remindersJob);
}

void listOnPort(QWidget*, const QString& companyName) {
    printRaw(companyName, portListJob);
}

void framedReceipts(QWidget*, const QString& companyName) {
    printRaw(companyName, framedReceiptsJob);
}

void rollReceipts(QWidget*, const QString& companyName) {
    printRaw(companyName, rollReceiptsJob);
}

// Has its own question because this list goes to the printer as a page, not to the port as raw
// text. An empty register still prints the heading.
void listOnPagePrinter(QWidget*, const QString& companyName) {
    if (!askYesNo("Confirma impressão?")) return;
    const auto customers = readCustomers();
    if (!customers) return;
    Printout::toPrinter(pageListDocument(pageListLines(*customers, companyName)));
}

// Asks nothing beforehand, as the report is shown rather than sent straight to a printer.
void listReport(QWidget*, const QString& companyName) {
    const auto customers = readCustomers();
    if (!customers) return;
    Reports::current().show(listReportOf(*customers, companyName, Clock::current().today()));
}

}  // namespace zelvora::CustomerPrintouts
