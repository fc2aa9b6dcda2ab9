#pragma once

#include <functional>

#include "printing/PagePrinter.h"

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;

namespace zelvora {

// Draws a document's pages on any paged device: the printer, a PDF writer, and one page on any
// device (the preview's picture of a page). Positions are twips; an A4 document sets the device
// to A4 with its orientation and no margins.
namespace PagePainter {

// The pages of a document held whole, as a page source.
class DocumentPages : public PageSource {
  public:
    explicit DocumentPages(const PageDocument& document) : document_(document) {}
    int pageCount() const override { return int(document_.pages.size()); }
    QList<PageText> page(int index) const override { return document_.pages.value(index); }

  private:
    const PageDocument& document_;
};

// Prepares the device's page layout for the document (before painting starts): an A4 report on
// A4 with its orientation and no margins; any other document upright on `page` when one is
// given (the page of the printer it goes to, PrinterPaper::pageFor), with the device's margins.
void preparePage(const PageDocument& document, QPagedPaintDevice& device,
                 const QPageSize& page = {});
// The page of an A4 report: A4 in its orientation, with no margins.
QPageLayout reportLayout(const PageDocument& document);
// False when the device cannot be painted on or a page cannot be started.
bool paint(const PageDocument& document, QPagedPaintDevice& device);
// Draws the pages one at a time, each asked of `pages` just before it is drawn and dropped after;
// `onPage(n)` runs before page n and stops the painting (false) when it gives false. A document
// that is not A4 is narrowed as a whole to the device's width (fitFactor, which reads its pages
// once more beforehand), its free texts go on onto the next line where they pass that width
// (PageFlow::wrapped), and it flows onto the device's pages (PageFlow): a page of it that is longer
// than the device's goes on on the next.
bool paint(const PageDocument& setup, const PageSource& pages, QPagedPaintDevice& device,
           const std::function<bool(int)>& onPage = {});
// How much a document is narrowed to lie whole inside the device's printable width: the width
// over the widest right edge its items reach as paintPage draws them (a text at the end of its
// last character that is not a blank, a rule at its end; a free text, which goes on onto the next
// line instead, does not count); 1 when it fits. An A4 report is laid
// out for its page and is neither read nor narrowed (1).
double fitFactor(const PageDocument& setup, const PageSource& pages, const QPaintDevice& device);
// The height of the device's page (its printable area), in twips.
int pageHeightOf(const QPaintDevice& device);
// Draws one page's items with a painter already begun on `device`.
void paintPage(QPainter& painter, const QList<PageText>& items, const QPaintDevice& device);

}  // namespace PagePainter

}  // namespace zelvora
