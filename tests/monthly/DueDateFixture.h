/*
 * Writes test customers, installments and plates into three database files and counts them again
 * by name. Tests call the add functions before the code under test and the counting ones after it,
 * so neither end relies on that code.
 */
#pragma once

#include "data/Database.h"
#include "support/ZelvoraTest.h"

namespace zelvora::test {

// A program folder with monthly customers, their plates and their ledger rows written straight
// into the tables.
class DueDateFixture : public ZelvoraTest {
  protected:
    void addCustomer(const QString& name, const QString& dueDay, const QString& plate = "ABC1234",
                     const QString& fee = "150", const QString& model = "GOL",
                     const QString& status = "ATIVO") {
        Database db = Database::open("CADA.mdb");
        // The values are bound in column order, which differs from the parameter order: the model
        // comes before the fee.
        db.execute("INSERT INTO CADA (A1, a10, a15, a16, a17, X1) VALUES (?, ?, ?, ?, ?, ?)",
                   {name, dueDay, plate, model, fee, status});
    }
    // due: the stored ISO date.
    void addInstallment(const QString& name, const QString& due, const QString& amount,
                        const QString& status = "Em aberto") {
        Database db = Database::open("mensa2.MDB");
        // The code is the row count plus one, padded to six digits: with two rows stored it is
        // 000003. Codes stay distinct only while no row is deleted between calls.
        const qint64 next = db.scalar("SELECT count(*) FROM cada").toLongLong() + 1;
        db.execute(
            "INSERT INTO cada (cd, nome, data, refe, valor, status) VALUES (?, ?, ?, ?, ?, ?)",
            {QString("%1").arg(next, 6, 10, QChar('0')), name, due, "Mensalidade", amount, status});
    }
    void addPlate(const QString& name, const QString& plate, const QString& model = "GOL") {
        Database db = Database::open("PLACA.MDB");
        db.execute("INSERT INTO PLACA (A1, A2, A3) VALUES (?, ?, ?)", {name, plate, model});
    }
    qint64 customers(const QString& name) { return count("CADA.mdb", "CADA WHERE A1 = ?", {name}); }
    qint64 installments(const QString& name) {
        return count("mensa2.MDB", "cada WHERE nome = ?", {name});
    }
    qint64 plates(const QString& name) { return count("PLACA.MDB", "PLACA WHERE A1 = ?", {name}); }
};

}  // namespace zelvora::test
