#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "data/RecordRead.h"

namespace zelvora {

// One supplier of the register (table CLI of FORNEX.MDB). Every field is text; code is the
// zero-padded number, registrationDate "dd/mm/yyyy" or empty, document the CNPJ/CPF digits.
struct SupplierRecord {
    QString code;               // a1
    QString name;               // a2
    QString tradeName;          // a3
    QString registrationDate;   // a4
    QString phone1;             // a5
    QString phone2;             // a6
    QString fax;                // a7
    QString document;           // a8
    QString stateRegistration;  // a9
    QString address;            // a10
    QString district;           // a11
    QString city;               // a14
    QString state;              // a15
    QString postalCode;         // a16
    QString site;               // a17
    QString bank;               // a18
    QString branch;             // a19
    QString productLine;        // a20
    QString account;            // a21
    QString carrier;            // a24
    QString notes;              // a34
};

// One contact person of a supplier (table CLI of forne2.MDB).
struct SupplierContact {
    QString name;      // A1
    QString email;     // A2
    QString birthday;  // A3, "dd/mm" or empty
    bool operator==(const SupplierContact&) const = default;
};

// A supplier as a load shows it: the record and its contacts, with the rows they were read from
// (what a save or deletion of what the window shows checks).
struct SupplierWithContacts {
    SupplierRecord record;
    std::vector<SupplierContact> contacts;
    RecordRead read;
};

// A row of the supplier search list: code, name, first phone, product line.
struct SupplierListRow {
    QString code;
    QString name;
    QString phone;
    QString productLine;
};

}  // namespace zelvora
