#pragma once

#include <QList>
#include <QString>

namespace zelvora {

// One right of an operator: a row's label (p4) and its mark (p5, "Sim" or "Não").
struct OperatorRight {
    QString label;
    QString mark;
    bool operator==(const OperatorRight&) const = default;
};

// An operator of a5us.Mdb table a1: the personal data repeated in each of its rows, and its rows'
// rights in the order they were written. The password is never read back: it is kept only as a
// hash inside the store.
struct OperatorRecord {
    QString name;       // a1
    QString cpf;        // a3, digits only
    QString address;    // a4
    QString district;   // a5
    QString city;       // a6
    QString state;      // a7
    QString phones;     // a8
    QString admission;  // a9, dd/mm/yyyy or empty
    QString job;        // a10
    QString hours;      // a11
    QString salary;     // a12, as typed
    QString notes;      // a13, lines separated by CR LF
    QList<OperatorRight> rights;
};

// A line of the operator list: name and telephones.
struct OperatorListLine {
    QString name;
    QString phones;
};

}  // namespace zelvora
