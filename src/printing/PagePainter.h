#pragma once

#include "printing/PagePrinter.h"

class QPagedPaintDevice;

namespace zelvora {

// Draws a document's pages on any paged device: the printer, the print preview, a PDF writer.
// Positions are twips; an A4 document sets the device to A4 with its orientation and no margins.
namespace PagePainter {
// Prepares the device's page layout for the document (before painting starts).
void preparePage(const PageDocument& document, QPagedPaintDevice& device);
// False when the device cannot be painted on or a page cannot be started.
bool paint(const PageDocument& document, QPagedPaintDevice& device);
}  // namespace PagePainter

}  // namespace zelvora
