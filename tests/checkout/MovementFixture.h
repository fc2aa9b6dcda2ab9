#pragma once

#include "data/Database.h"
#include "support/ZelvoraTest.h"

namespace zelvora::test {

// A ticket row of PEDIDO as the tests write it; a null QVariant leaves the column NULL.
struct TicketRow {
    QString number;
    QString plate;
    QString type;
    QString date;
    QString entry = "08:00";
    QVariant exit = QString("");
    QVariant amount = QVariant();
    QString customerType = "";
    QVariant operatorName = QString("ANA");
};

// A program folder and a way to put ticket rows into it.
class MovementFixture : public ZelvoraTest {
  protected:
    static void addTicket(const TicketRow& t) {
        Database db = Database::open("CADA.mdb");
        db.execute(
            "INSERT INTO PEDIDO (Codigo, A1, A2, A4, A7, A10, A11, D, x1, x2, ope) "
            "VALUES (?, ?, ?, ?, ?, 'GOL', ?, ?, ?, 'Prata', ?)",
            {t.number, t.plate, t.entry, t.exit, t.amount, t.type, t.date, t.customerType,
             t.operatorName});
    }
    static int ticketCount() {
        Database db = Database::open("CADA.mdb");
        return db.scalar("SELECT COUNT(*) FROM PEDIDO").toInt();
    }
    static void setChannel(const QString& channel) {
        Database db = Database::open("c15.mdb");
        db.execute("UPDATE c15 SET X2 = ?", {channel});
    }
};

}  // namespace zelvora::test
