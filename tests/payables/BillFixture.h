/*
 * Lets the bill tests write rows straight into Contas.Mdb and read bills, cash rows and grid
 * columns back, so that what a window shows or stores is checked without relying on another
 * window. storeBill() takes the values as they are, with no formatting or checks, so a test can
 * also store amounts such as "1234,5".
 */
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "data/Database.h"
#include "payables/PayablesTestHelpers.h"
#include "support/ZelvoraTest.h"

namespace zelvora::test {

// A bill written straight into Contas.Mdb, dates given ISO (as stored).
struct StoredBill {
    QString code = {};
    QString operation = "Pagar";
    QString due = {};
    QString document = {};
    QString amount = {};
    QString supplier = {};
    QString status = "A";
    QString description = "Conta";
    QString type = "Boleto";
    QString plan = {};
};

inline void storeBill(const StoredBill& b) {
    // D2 is the same for every bill, and an empty plan is stored as NULL. The columns left out,
    // such as VP, get no value here, so billField() can tell whether a settlement wrote them.
    Database::open("Contas.Mdb")
        .execute(
            "INSERT INTO CADA (CODIGO, D1, D2, D3, D4, D5, D6, D7, D8, D9, BX) "
            "VALUES (?, ?, '2026-03-01', ?, ?, ?, ?, ?, ?, ?, ?)",
            {b.code, b.operation, b.due, b.document, b.amount, b.description, b.type,
             b.plan.isEmpty() ? QVariant() : QVariant(b.plan), b.supplier, b.status});
}

// A field of a stored bill (NULL reads as "<null>").
inline QString billField(const QString& code, const QString& field) {
    // COALESCE turns NULL into a text, so an invalid result can only mean that no bill has this
    // code.
    const QVariant v =
        Database::open("Contas.Mdb")
            .scalar(QString("SELECT COALESCE(%1, '<null>') FROM CADA WHERE CODIGO = ?").arg(field),
                    {code});
    return v.isValid() ? v.toString() : "<no bill>";
}

inline int cashRows() {
    return Database::open("Caixa.Mdb").scalar("SELECT COUNT(*) FROM Cada").toInt();
}

// A cell without an item gives an empty string, which keeps list positions equal to row numbers.
inline QStringList gridColumn(QTableWidget* grid, int column) {
    QStringList cells;
    for (int r = 0; r < grid->rowCount(); ++r)
        cells << (grid->item(r, column) ? grid->item(r, column)->text() : QString());
    return cells;
}

}  // namespace zelvora::test
