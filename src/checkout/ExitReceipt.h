#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "checkout/CheckoutHandover.h"
#include "core/Money.h"
#include "printing/PagePrinter.h"

namespace zelvora {

// What the exit receipt prints: the checkout dialog's fields as they stand, the gate desk's print
// context and the logged operator.
struct ExitReceiptData {
    QString plate;  // with dash
    QString model;
    QString colour;
    QString entryTime;
    QString exitTime;
    QString stay;
    QString entryDate;
    QString exitDate;
    QString days;
    Money due;  // what is collected at this exit: the stay and its car-wash orders
    QString paid;
    QString change;
    QString observation;
    QString customerType;  // may be empty: the type line is left out
    QString operatorName;
    QString today;  // dd/mm/yyyy
    GatePrintContext print;
};

// The ticket row fields the system-printer receipt takes from PEDIDO.
struct ExitReceiptTicket {
    QString date;
    QString model;
    QString plate;
    QString entryTime;
};

// The exit receipt handed to the customer when a stay is closed: raw ESC/P text on the port
// "LPT1", or a page on the system printer ("USB").
class ExitReceipt {
  public:
    // Failed: the channel did not take the receipt; the operator has been told why (no printer,
    // or the printout failed).
    enum class Result { Printed, NothingPrinted, Failed };

    // The raw receipt, every line with its control pair and CR LF.
    static QByteArray rawText(const ExitReceiptData& data);
    // The system-printer receipt of a ticket row, in bold Arial of the given size.
    static PageDocument page(const ExitReceiptData& data, const ExitReceiptTicket& ticket,
                             int points);
    // The ticket row of the desk's ticket number, when there is one.
    static std::optional<ExitReceiptTicket> ticketRow(const QString& ticketNumber);

    // Prints on the channel of the print context: "LPT1" raw, "USB" the page; any other channel
    // prints nothing. A receipt the channel refuses is reported to the operator here.
    static Result print(const ExitReceiptData& data);
    static Result printRaw(const ExitReceiptData& data);
    static Result printPage(const ExitReceiptData& data);
};

}  // namespace zelvora
