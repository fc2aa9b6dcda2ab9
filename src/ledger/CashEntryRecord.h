#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "core/Money.h"

namespace zelvora {

// One row of the cash book (table Cada of Caixa.Mdb): one movement of money in or out.
// A text field left without a value (std::nullopt) is stored NULL, which differs from "".
struct CashEntryRecord {
    QString number;                       // codigo: seven digits or more, set by the writer
    QDate date;                           // A1, stored yyyy-mm-dd
    QString operation;                    // A2: "Crédito" (money in) or "Débito" (money out)
    std::optional<QString> document;      // A3: document, ticket, order or bill number
    std::optional<QString> form;          // A4: payment form or kind of movement
    Money amount;                         // A5, never negative; stored as Money::toText
    std::optional<QString> history;       // A6
    std::optional<QString> plan;          // PLANO: the account plan
    std::optional<QString> companyName;   // NOME
    std::optional<QString> operatorName;  // X1
};

}  // namespace zelvora
