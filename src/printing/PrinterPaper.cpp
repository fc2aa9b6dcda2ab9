/*
 * Looks up what an installed printer reports of its paper and settles which page a document is
 * laid on, falling back from the picked paper to the printer's default and then to A4.
 */
#include "printing/PrinterPaper.h"

#include <QPrinterInfo>
#include <algorithm>

namespace zelvora {

PrinterPaper PrinterPaper::of(const QString& printerName) {
    const QPrinterInfo printer = QPrinterInfo::printerInfo(printerName);
    if (printer.isNull()) return {};
    return {printer.defaultPageSize(), printer.supportedPageSizes(),
            printer.supportsCustomPageSizes()};
}

QPageSize PrinterPaper::pageFor(const PageDocument& document) const {
    return document.a4 ? QPageSize(QPageSize::A4) : paperFor(document.paper);
}

QPageSize PrinterPaper::paperFor(const QPageSize& picked) const {
    // An empty list refuses nothing, so an unknown printer keeps the picked paper. Pages are
    // matched by size, whatever their names.
    const bool offersPicked =
        offered.isEmpty() || takesCustomSizes ||
        std::any_of(offered.begin(), offered.end(),
                    [&](const QPageSize& page) { return page.isEquivalentTo(picked); });
    if (picked.isValid() && offersPicked) return picked;
    return defaultPage.isValid() ? defaultPage : QPageSize(QPageSize::A4);
}

}  // namespace zelvora
