#pragma once

#include <QString>

namespace zelvora {

// One bill to pay or to receive (table CADA of Contas.Mdb). Every field is text as the screens
// show it: dates "dd/mm/yyyy" (empty when there is none), amounts with a decimal comma.
struct BillRecord {
    QString code;             // CODIGO, the control number
    QString operation;        // D1: "Pagar" or "Receber"
    QString issueDate;        // D2
    QString dueDate;          // D3
    QString document;         // D4
    QString amount;           // D5
    QString description;      // D6
    QString documentType;     // D7
    QString accountPlan;      // D8
    QString supplier;         // D9
    QString status;           // BX: "A" open, "F" settled
    QString paid;             // VP
    QString paidWith;         // DVP
    QString daysLate;         // G1
    QString interestPercent;  // G2
    QString interest;         // G3
    QString paymentDate;      // PG
};

inline constexpr const char* kBillOpen = "A";
inline constexpr const char* kBillSettled = "F";
inline constexpr const char* kOperationPay = "Pagar";
inline constexpr const char* kOperationReceive = "Receber";

}  // namespace zelvora
