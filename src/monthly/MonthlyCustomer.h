#pragma once

#include <QList>
#include <QString>

namespace zelvora {

// A monthly customer (table CADA of CADA.mdb), keyed by name. Every field is text as typed.
struct MonthlyCustomerRecord {
    static constexpr const char* kFile = "CADA.mdb";

    QString name;        // A1, the key (names that differ only in letter case are one customer)
    QString company;     // a2: company and contact person(s)
    QString address;     // a3
    QString complement;  // a4
    QString city;        // a5
    QString state;       // a6
    QString phone1;      // a8
    QString phone2;      // a9
    QString dueDay;      // a10: two digits or empty
    QString period;      // a11
    QString document;    // a12: CPF or CNPJ as typed
    QString note;        // a13
    QString plate;       // a15: main plate
    QString model;       // a16: main model
    QString fee;         // a17: monthly fee as typed ("150", "150,5")
    QString status;      // X1: "ATIVO", "INATIVO" or any text typed

    bool operator==(const MonthlyCustomerRecord&) const = default;
};

// One vehicle of a monthly customer (table PLACA of PLACA.MDB): how the gate recognises it.
struct CustomerPlateRecord {
    static constexpr const char* kFile = "PLACA.MDB";

    QString plate;  // A2: capitals, without a dash by convention
    QString model;  // A3

    bool operator==(const CustomerPlateRecord&) const = default;
};

// One installment of the fee ledger (table cada of mensa2.MDB).
struct FeeInstallmentRecord {
    static constexpr const char* kFile = "mensa2.MDB";
    static constexpr int kNumberWidth = 6;
    static constexpr const char* kOpen = "Em aberto";
    static constexpr const char* kPaid = "Pago";
    static constexpr const char* kReferencePrefix = "Mensalidade mês: ";

    QString number;   // cd: six digits; empty for an installment not stored yet
    QString dueDate;  // dd/mm/yyyy as shown (the ledger keeps it as an ISO date)
    QString amount;   // "###,##0.00"
    QString status;   // "Em aberto" or "Pago"

    bool operator==(const FeeInstallmentRecord&) const = default;
};

// The table of the monthly customers' counted entries at the gate (table cada of mensa.MDB).
inline constexpr const char* kMonthlyEntriesFile = "mensa.MDB";

}  // namespace zelvora
