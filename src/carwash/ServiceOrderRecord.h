#pragma once

#include <QString>

namespace zelvora {

// One car-wash order (table servi of servi.Mdb), every field as text.
struct ServiceOrderRecord {
    QString number;    // CODIGO: four digits or more
    QString date;      // R2: dd/mm/yyyy
    QString client;    // R3
    QString phone;     // R4
    QString plate;     // R5, as the gate holds it (the checkout's match key)
    QString model;     // R6
    QString doneBy;    // R7
    QString service;   // R8
    QString service2;  // R9: second service line, not shown on the screen
    QString status;    // R10
    QString value;     // R11: amount text with a decimal comma
};

// The statuses an order can take, in the order the status box offers them.
namespace orderstatus {
inline constexpr const char* kOpen = "ABERTA";
inline constexpr const char* kClosed = "FECHADA";
inline constexpr const char* kPaid = "PAGO";
inline constexpr const char* kToReceive = "RECEBER";
}  // namespace orderstatus

}  // namespace zelvora
