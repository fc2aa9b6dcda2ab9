#pragma once

#include <QString>

#include "gate/GatePrintContext.h"

namespace zelvora {

// The company's print fields as a gate screen copies them when it opens: the header as the main
// window shows it (read from the company record when the main window is not there), the address,
// opening hours, note lines, font size, printer channel and fixed entry fee from the record.
struct CompanyPrintFields {
    GatePrintContext print;   // no ticket number and no operator: those belong to the moment
    QString spaces;           // the number of parking spaces (COMP), as stored
    bool recordRead = false;  // false when the company record could not be read
};

// Reads the company's print fields now. A company record that cannot be read leaves every field
// but the main window's header empty.
CompanyPrintFields loadCompanyPrintFields();

}  // namespace zelvora
