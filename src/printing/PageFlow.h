#pragma once

#include <QList>
#include <functional>

#include "printing/PagePrinter.h"

namespace zelvora {

// How a printer lays out a document that flows from line to line (a ticket, a receipt, a coupon,
// a narrow list): a line that would pass the bottom of the page starts the next page, as a
// printer starts a new page when one is full. Nothing is lost however long the document is, and
// what comes last (a total, a signature line, the paper cut) comes last, once.
//
// A line is the items written at one height; it goes to the next page whole. A line that draws
// nothing (blanks, printer codes such as the paper cut) never starts a page of its own. A page
// the document itself started (PageWriter::newPage) starts a page of the printer too.
namespace PageFlow {

// The width a piece of an item's text takes where it is drawn, in twips.
using Measure = std::function<double(const PageText& item, const QString& text)>;

// The items of a written page with every free text that passes `right` (twips, the printable
// width) carried on onto the lines below it, whole and at its size: broken between words (a word
// longer than a line is cut where the line ends), the lines after the first starting where its
// text starts after its leading blanks. Everything written below it moves down by as many lines.
QList<PageText> wrapped(QList<PageText> written, double right, const Measure& width);

// The printer's pages, `pageHeight` twips high, that one written page fills. With no height
// (0 or less) the page is returned as written.
QList<QList<PageText>> pages(QList<PageText> written, int pageHeight);

// Every page of the printer that the document fills. An A4 document (a report) is laid out for
// its page already and comes back as written.
QList<QList<PageText>> printed(const PageDocument& document, int pageHeight);

}  // namespace PageFlow

}  // namespace zelvora
