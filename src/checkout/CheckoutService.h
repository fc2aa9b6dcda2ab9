#pragma once

#include <QDate>
#include <QString>
#include <vector>

#include "checkout/CarWashAtCheckout.h"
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
    QString customerType;  // type text: "NORMAL", "MENSALISTA", an agreement, a table
    QString price;         // amount due for the stay; empty counts as zero
    QString paymentForm;
    // The plate's open car-wash orders of the day: each is posted as its own row and closed.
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

    struct Outcome {
        bool done = false;
        QString message;     // shown when not done
        QString focusField;  // control that takes the focus when not done ("" for none)
        QString price;       // the stored price ("0,00" for an empty or zero price; the fee paid
                             // at the entry for a stay paid there)
    };

    // Checks everything first, then writes every row at once; on any failure nothing is written.
    // The ticket row must be open (no exit time, type "0" or "2"): it is never added, only closed.
    // A stay whose ticket holds the fee paid at its entry gets no fee row and keeps that amount:
    // what the stay paid is read from its row, never from today's fee setting.
    static Outcome confirm(const CheckoutConfirmation& request);
};

}  // namespace zelvora
