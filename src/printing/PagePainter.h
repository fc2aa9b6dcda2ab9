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
// False when the device cannot be painted on or a page cannot be started.
bool paint(const PageDocument& document, QPagedPaintDevice& device);
// Draws the pages one at a time, each asked of `pages` just before it is drawn and dropped after;
// `onPage(n)` runs before page n and stops the painting (false) when it gives false. A document
// that is not A4 flows onto the device's pages (PageFlow): a page of it that is longer than the
// device's goes on on the next.
bool paint(const PageDocument& setup, const PageSource& pages, QPagedPaintDevice& device,
           const std::function<bool(int)>& onPage = {});
// The height of the device's page (its printable area), in twips.
int pageHeightOf(const QPaintDevice& device);
// Draws one page's items with a painter already begun on `device`.
void paintPage(QPainter& painter, const QList<PageText>& items, const QPaintDevice& device);

}  // namespace PagePainter

}  // namespace zelvora
