/*
 * Seeds the price, agreement and ticket files that checkout tests run against, then lets a test
 * add rows, show the dialog and read back the result. The seeding runs before each test, so a test
 * changes only the rows its case needs. Rows are written and read by SQL on the database files,
 * while the hand-over is built in memory from fixed values. Those values repeat the seeded ticket
 * and its 02:15 price by hand, so a change to one side has to be made to the other.
 */
#pragma once

#include "checkout/CheckoutDialog.h"
#include "checkout/CheckoutHandover.h"
#include "data/Database.h"
#include "shell/common/WindowRegistry.h"
#include "support/ZelvoraTest.h"

namespace zelvora::test {

// A program folder with a daily rate of 20,00, a few general-table rows, an agreement with its
// special table, a named table, and one open ticket "00007" of plate ABC1234 entered today 08:15.
class CheckoutFixture : public ZelvoraTest {
  protected:
    void SetUp() override {
        ZelvoraTest::SetUp();
        exec("ddd.MDB", "UPDATE ddd SET ddd = '20,00'");
        // The stay text is the lookup key, so a length without a row here, such as 03:30, has no
        // table price. An overnight stay of 07:20 adds its 30,00 to one daily rate of 20,00,
        // giving 50,00.
        for (const auto& [stay, price] : std::vector<std::pair<QString, QString>>{
                 {"02:15", "12,50"}, {"00:10", "0"}, {"07:20", "30,00"}, {"01:00", "8,00"}})
            exec("t1.MDB", "INSERT INTO a1 (a1, a2) VALUES (?, ?)", {stay, price});
        exec("conveni.mdb", "INSERT INTO CADA (A1, X1) VALUES ('PADARIA', 'TABELA PARCEIROS')");
        // This agreement names no table; its price row in t2 is filed under the agreement's own
        // name instead.
        exec("conveni.mdb", "INSERT INTO CADA (A1, X1) VALUES ('FARMACIA', '')");
        exec("t2.MDB", "INSERT INTO a1 (a3, a1, a2) VALUES ('TABELA PARCEIROS', '02:15', '6,00')");
        exec("t2.MDB", "INSERT INTO a1 (a3, a1, a2) VALUES ('FARMACIA', '02:15', '4,00')");
        exec("t2.MDB", "INSERT INTO a1 (a3, a1, a2) VALUES ('TABELA NOTURNA', '02:15', '9,75')");
        addTicket("00007", "ABC1234", "08:15", "15/03/2026");
    }

    // A fresh checkout dialog filled with the hand-over and shown active.
    CheckoutDialog* openDialog(const CheckoutHandover& h) {
        auto* dialog = WindowRegistry::instance().load<CheckoutDialog>("FEFE");
        EXPECT_NE(dialog, nullptr);
        // EXPECT_NE records the failure but does not stop the test, so a caller can receive null.
        if (!dialog) return nullptr;
        dialog->fill(h);
        activate(dialog);
        return dialog;
    }

    // The blank A4 is the exit time and marks the stay as open; a checkout replaces the default
    // type "0" with a code such as N, M or C.
    void addTicket(const QString& number, const QString& plate, const QString& entry,
                   const QString& date, const QString& type = "0") {
        exec("CADA.mdb",
             "INSERT INTO PEDIDO (Codigo, A1, A2, A4, A10, A11, D, x1, x2, ope) "
             "VALUES (?, ?, ?, '', 'GOL', ?, ?, '', 'Prata', 'ANA')",
             {number, plate, entry, type, date});
    }
    void addWashOrder(const QString& number, const QString& plate, const QString& date,
                      const QString& status, const QString& value) {
        exec("servi.Mdb",
             "INSERT INTO servi (CODIGO, R2, R3, R5, R10, R11) VALUES (?, ?, 'JOSE', ?, ?, ?)",
             {number, date, plate, status, value});
    }
    // The number has to match the stored text, zeros included: "00007" finds the seeded ticket,
    // "7" does not. The result is empty when no row matches.
    std::optional<Row> ticket(const QString& number) {
        Database db = Database::open("CADA.mdb");
        return db.first("SELECT * FROM PEDIDO WHERE Codigo = ?", {number});
    }
    std::vector<Row> cashRows() {
        Database db = Database::open("Caixa.Mdb");
        return db.select("SELECT * FROM Cada ORDER BY codigo");
    }

    // The hand-over of ticket 00007: entry 08:15 today, exit 10:30, stay 02:15.
    static CheckoutHandover stay(const QString& stayText = "02:15", const QString& days = "0") {
        // Only the stay text and days follow the arguments; times, dates and the 12,50 price stay
        // fixed, even for a stay of another length.
        CheckoutHandover h;
        h.ticket = "00007";
        h.storedPlate = "ABC1234";
        h.plate = "ABC-1234";
        h.model = "GOL";
        h.colour = "Prata";
        h.entryTime = "08:15";
        h.exitTime = "10:30";
        h.stay = stayText;
        h.entryDate = "15/03/2026";
        h.exitDate = "15/03/2026";
        h.days = days;
        h.price = "12,50";
        h.dailyRate = "20,00";
        h.print = GatePrintContext{"ESTACIONAMENTO MODELO",
                                   "Rua das Acácias, 100",
                                   "Tel: (11) 3456-7890",
                                   "12.345.678/0001-95",
                                   "00007",
                                   "",
                                   "LPT1"};
        return h;
    }
};

}  // namespace zelvora::test
