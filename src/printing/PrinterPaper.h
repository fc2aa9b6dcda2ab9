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

    // The page a document is laid on when it prints on this printer. An A4 report on A4; any
    // other document (a ticket, a receipt, a coupon, a narrow list) on the paper picked for it in
    // the print dialog (PageDocument::paper) unless the printer offers a list of pages without
    // it and takes no custom size, else on the printer's own default page, else (a printer that
    // reports no page) on A4.
    QPageSize pageFor(const PageDocument& document) const;
};

}  // namespace zelvora
