#pragma once

#include <QString>

namespace zelvora {

// One row of PEDIDO in CADA.mdb: one vehicle stay, or one monthly-fee receipt (type "5").
struct TicketRecord {
    QString number;             // Codigo: "00001", wider past 99999
    QString plate;              // A1: upper case; a closed stay ends in "*"
    QString entryTime;          // A2: "hh:mm"
    QString exitTime;           // A4: "" while in the car park
    bool exitTimeNull = false;  // A4 never written (fee receipts)
    QString amount;             // A7: text with a decimal comma; may be unwritten
    bool amountNull = false;
    QString model;  // A10
    QString
        type;  // A11: "0" "2" in the car park, "1" under checkout, "N" "C" "M" closed, "5" receipt
    QString date;          // D: dd/mm/yyyy
    QString customerType;  // x1
    QString colour;        // x2
    QString operatorName;  // ope

    static constexpr const char* kFile = "CADA.mdb";
    static constexpr const char* kTable = "PEDIDO";
    static constexpr int kNumberWidth = 5;

    static constexpr const char* kHourly = "0";
    static constexpr const char* kMonthly = "2";
    static constexpr const char* kUnderCheckout = "1";
    static constexpr const char* kFeeReceipt = "5";

    // In the car park: the exit time is the empty text (NULL is not).
    bool inCarPark() const { return !exitTimeNull && exitTime.isEmpty(); }
    bool isFeeReceipt() const { return type == kFeeReceipt; }
    // A stay that may still be handed to the checkout: in the car park, hourly or monthly.
    bool isOpenStay() const { return inCarPark() && (type == kHourly || type == kMonthly); }
};

}  // namespace zelvora
