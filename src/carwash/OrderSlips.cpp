/*
 * Builds the entry and exit slips of an order in two layouts, one for the port printer and one for
 * the system printer. Each layout is first made as plain lines; portJob then turns the port lines
 * into condensed bytes, and pageDocument writes the page lines into a document. The caller gives
 * the moment to print, so date and time on a slip come from one value and the clock is not read
 * here.
 */
#include "carwash/OrderSlips.h"

#include "core/Money.h"
#include "core/PtBr.h"
#include "printing/PortText.h"
#include "printing/RawPort.h"

namespace zelvora {

namespace {

// The layout of the page slips: their rules and titles keep the slip's width, every other line
// holds the order's data.
const QString kSlipRule = " -------------------------------------  ";
// pageDocument also names this constant among the fixed lines, so the slip's line and that list
// must keep the same text.
const QString kSignatureRule = "      -------------------------";
// Index 0 is the entry title and 1 the exit title, as pageLines picks them. The port layout has
// its own titles, with two more blanks in front.
const QString kPageTitles[] = {"      ORDEM DE SERVICO - ENTRADA   ",
                               "      ORDEM DE SERVICO - SAIDA   "};

// The value is formatted anew instead of printed as typed; text that is not an amount prints as
// zero.
QString valueOf(const SlipContent& slip) {
    return Money::parseOrZero(slip.order.value).format();
}

QString dateOf(const QDateTime& now) {
    return ptbr::formatDate(now.date());
}

QString timeOf(const QDateTime& now) {
    return now.time().toString("HH:mm:ss");
}

}  // namespace

QStringList OrderSlips::portLines(Kind kind, const SlipContent& slip, const QDateTime& now) {
    const bool exit = kind == Kind::Exit;
    const ServiceOrderRecord& o = slip.order;
    // A line is kept even when its field is empty, so slips of one kind have the same number of
    // lines whatever the order holds.
    QStringList lines{
        " " + slip.companyName,
        " " + slip.phoneLine,
        " " + slip.cnpj,
        " " + slip.extraLine,
        kSlipRule,
        exit ? "        ORDEM DE SERVICO - SAIDA   " : "        ORDEM DE SERVICO - ENTRADA   ",
        " NR." + o.number + " DATA: " + dateOf(now) + " HORA:" + timeOf(now),
        " ",
        "  Cliente   " + o.client,
        "  Telefone  " + o.phone,
        "  Placa     " + o.plate,
        "  Veiculo   " + o.model,
        "",
        "  Servico a realizar no veiculo:",
        "  " + o.service,
        "  " + o.service2,
        "  " + o.status,
    };
    if (exit) lines << "  Executado por " + o.doneBy;
    // The + binds before <<, so the label and the value make one line, while the blanks that
    // follow are a line of their own.
    lines << "  "
          << "        Valor total " + valueOf(slip) << "  "
          << "  " << kSignatureRule
          << (exit ? "          Ass. cliente " : "          Ass. funcionario ") << ""
          << ""
          << "";
    return lines;
}

QByteArray OrderSlips::portJob(Kind kind, const SlipContent& slip, const QDateTime& now) {
    PortText job;
    for (const QString& line : portLines(kind, slip, now)) job.condensed(line);
    return job.bytes();
}

QStringList OrderSlips::pageLines(Kind kind, const SlipContent& slip, const QDateTime& now) {
    const bool exit = kind == Kind::Exit;
    const ServiceOrderRecord& o = slip.order;
    // The exit slip's lines are indented one blank further than the entry slip's.
    const QString in = exit ? "     " : "    ";
    // Only the lines that begin with the variable indent move on the exit slip; the company lines,
    // the services and the status keep four blanks on both slips.
    QStringList lines{
        "    " + slip.companyName,
        "    " + slip.phoneLine,
        "    " + slip.cnpj,
        "    " + slip.extraLine,
        kSlipRule,
        kPageTitles[exit ? 1 : 0],
        in + "NR." + o.number + " DATA: " + dateOf(now) + " - " + timeOf(now),
        " ",
        in + "Cliente   " + o.client,
        in + "Telefone  " + o.phone,
        in + "Placa     " + o.plate,
        in + "Veiculo   " + o.model,
        "",
        in + "Servico a realizar no veiculo:",
        "    " + o.service,
        "    " + o.service2,
        "    " + o.status,
    };
    // The five blanks are written out because this line exists only on the exit slip; they equal
    // that slip's indent.
    if (exit) lines << "     Executado por " + o.doneBy;
    lines << "  "
          << "     Valor total " + valueOf(slip) << "  "
          << "  " << kSignatureRule
          << (exit ? "          Ass. cliente " : "          Ass. funcionario ") << "";
    // The exit slip gets two more blank lines before the cut.
    if (exit)
        lines << ""
              << " ";
    // The cut travels as the last text line, so lines added to the slip must go above it. Latin-1
    // turns each byte of the code into one character, leaving the escape byte intact.
    lines << QString::fromLatin1(escp::kPaperCut);
    return lines;
}

PageDocument OrderSlips::pageDocument(Kind kind, const SlipContent& slip, const QDateTime& now) {
    PageWriter writer;
    writer.setFont("ARIAL", 10, true);
    // Both titles are in the list of fixed lines although a slip carries just one, so the same
    // list serves both kinds.
    writer.printLines(pageLines(kind, slip, now),
                      {kSlipRule, kSignatureRule, kPageTitles[0], kPageTitles[1]});
    return writer.document(kind == Kind::Exit ? "Ordem de serviço - saída"
                                              : "Ordem de serviço - entrada");
}

}  // namespace zelvora
