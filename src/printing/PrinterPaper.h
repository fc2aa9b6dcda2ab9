#pragma once

#include <QList>
#include <QPageSize>
#include <QString>

#include "printing/PagePrinter.h"

namespace zelvora {

// What a printer says of its paper: the page it prints on unless told otherwise (a receipt
// printer's driver gives its roll, cut at a length of its own) and the pages it offers.
struct PrinterPaper {
    QPageSize defaultPage;  // invalid: the printer reports none
    QList<QPageSize> offered;
    bool takesCustomSizes = false;  // a page of any size may be asked of it

    // What the installed printer `printerName` reports; nothing for a printer that is not there.
    static PrinterPaper of(const QString& printerName);

    // The page a ticket, a receipt, a coupon or a narrow list is laid on when it prints on this
    // printer: the paper picked for it in the print dialog unless the printer offers a list of
    // pages without it and takes no custom size, else the printer's own default page, else (a
    // printer that reports no page) A4.
    QPageSize paperFor(const QPageSize& picked) const;
    // The page a document is laid on: an A4 report on A4, any other on paperFor(its paper).
    QPageSize pageFor(const PageDocument& document) const;
};

}  // namespace zelvora
