#pragma once

#include <QDate>
#include <QString>
#include <vector>

#include "checkout/CarWashAtCheckout.h"
#include "core/Money.h"
#include "shell/common/Dialogs.h"

namespace zelvora {

// What the checkout's confirmation writes for one stay.
struct CheckoutConfirmation {
    QString ticket;       // ticket number of the stay
    QString storedPlate;  // plate as stored on the ticket row, without dash
    QString plate;        // plate as shown, with dash (cash-row history)
    QString model;
    QString entryTime;     // "hh:mm"
    QString exitTime;      // "hh:mm"
    QString entryDate;     // dd/mm/yyyy, as the ticket held it when the dialog read it
    QString paidAtEntry;   // what the ticket held as paid at its entry ("" when nothing)
    QString customerType;  // type text: "NORMAL", "MENSALISTA", an agreement, a table
    QString price;         // amount due for the stay; empty counts as zero
    QString paymentForm;
    // The plate's open car-wash orders of the day as the dialog read and showed them: each is
    // posted as its own row and closed.
    std::vector<CarWashAtCheckout::Order> carWashOrders;
    QString operatorName;
    QDate today;
};

// The confirmation of a checkout: closes the ticket row and posts the fee and car-wash rows to
// the cash book, all in one transaction across CADA.mdb, Caixa.Mdb and servi.Mdb.
class CheckoutService {
  public:
    static constexpr const char* kNoPaymentForm = "Selecione a forma de pagamento.";
    static constexpr const char* kNoPlate = "O campo de Entrada: [Placa] não pode ficar em branco.";
    static constexpr const char* kFailed = kNotDoneMessage;
    static constexpr const char* kPaidAtEntry =
        "Esta permanência foi paga na entrada: o valor não pode ser alterado.";

    struct Outcome {
        bool done = false;
        QString message;     // shown when not done
        QString focusField;  // control that takes the focus when not done ("" for none)
        // Not done because the car-wash orders to charge are no longer those shown: the dialog
        // reads them again, so that the next confirmation charges them as they now stand.
        bool carWashChanged = false;
        QString price;  // the stored price ("0,00" for an empty or zero price; the fee paid at
                        // the entry for a stay paid there)
        Money booked;   // what the cash book received (CheckoutCharge::due)
    };

    // Checks everything first, then writes every row at once; on any failure nothing is written.
    // Inside the transaction, before writing, every record is checked against what the dialog
    // read: the ticket must still be the open stay shown (number, plate, entry time and date,
    // what it paid at its entry), and the car-wash orders to charge must be exactly those shown,
    // each with the value, status "ABERTA" and unpaid state it had; otherwise the message says
    // in one sentence what changed. A stay paid at its entry gets no fee row and keeps that
    // amount; another price for it is refused.
    static Outcome confirm(const CheckoutConfirmation& request);
};

}  // namespace zelvora
