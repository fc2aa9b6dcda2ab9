/*
 * Passes filled-in checkout requests to the service's confirm() and reads back the ticket, cash
 * and car-wash tables to see what was written. A successful confirmation closes the ticket, posts
 * the stay unless it was paid at entry, then posts and closes the car-wash orders carried by the
 * request. A refused or failed one must leave the ticket open. The tests start from the fixture's
 * open ticket 00007, which request() describes, and change the request, the tables or both before
 * confirming.
 */
#include "checkout/CheckoutFixture.h"
#include "checkout/CheckoutService.h"

namespace zelvora::test {
namespace {

// Has the same name as the class under test and hides it inside this namespace, so the real
// service must be written as zelvora::CheckoutService.
class CheckoutService : public CheckoutFixture {
  protected:
    // A request that confirms as it stands: ticket, plate, entry time and entry date agree with
    // the fixture's row. Plate and model are in small letters on purpose, since the ticket must
    // end up with ABC1234* and GOL. A test that changes the stored row has to change the matching
    // field here too, or the service takes the ticket for an altered one.
    CheckoutConfirmation request(const QString& type = "NORMAL", const QString& price = "12,50") {
        CheckoutConfirmation r;
        r.ticket = "00007";
        r.storedPlate = "abc1234";
        r.plate = "ABC-1234";
        r.model = "gol";
        r.entryTime = "08:15";
        r.exitTime = "10:30";
        r.entryDate = "15/03/2026";
        r.customerType = type;
        r.price = price;
        r.paymentForm = "DINHEIRO";
        r.operatorName = "BETO";
        r.today = QDate(2026, 3, 15);
        return r;
    }
    zelvora::CheckoutService::Outcome confirm(const CheckoutConfirmation& r) {
        return zelvora::CheckoutService::confirm(r);
    }
    // The ticket must still look open: plate without the closing star, no exit time, code 0 and
    // the entry operator ANA, not BETO from the request.
    void expectNothingWritten() {
        EXPECT_TRUE(cashRows().empty());
        const auto row = ticket("00007");
        ASSERT_TRUE(row);
        EXPECT_EQ(row->value("A1"), "ABC1234");
        EXPECT_EQ(row->value("A4"), "");
        EXPECT_EQ(row->value("A11"), "0");
        EXPECT_EQ(row->value("ope"), "ANA");
    }
};

TEST_F(CheckoutService, ClosesTheTicketAndPostsTheFeeByCustomerType) {
    struct Case {
        QString type, price, code, storedPrice;
    };
    const std::vector<Case> cases{
        {"NORMAL", "12,50", "N", "12,50"}, {"MENSALISTA", "0", "M", "0,00"},
        {"NORMAL", "", "N", "0,00"},  // an empty price posts 0,00, never an empty amount
        {"PADARIA", "6,00", "C", "6,00"},  {"NORMAL", "1.234,50", "N", "1234,50"},
    };
    // Prices are stored without the thousands dot and with two decimals, so 1.234,50 becomes
    // 1234,50 and 0 becomes 0,00. NORMAL gives code N, MENSALISTA gives M, and the agreement
    // PADARIA gives C.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type.toStdString() + " " + c.price.toStdString());
        // Emptying both tables lets each case expect the single cash code 0000001 and reuse ticket
        // number 00007.
        exec("Caixa.Mdb", "DELETE FROM Cada");
        exec("CADA.mdb", "DELETE FROM PEDIDO");
        addTicket("00007", "ABC1234", "08:15", "14/03/2026");

        auto r = request(c.type, c.price);
        // Must follow the entry date of the row just added; request() carries 15/03/2026, and a
        // differing date is refused.
        r.entryDate = "14/03/2026";
        const auto out = confirm(r);
        ASSERT_TRUE(out.done) << out.message.toStdString();
        EXPECT_EQ(out.price, c.storedPrice);

        const auto row = ticket("00007");
        ASSERT_TRUE(row);
        EXPECT_EQ(row->value("A1"), "ABC1234*");
        EXPECT_EQ(row->value("A2"), "08:15");
        EXPECT_EQ(row->value("A4"), "10:30");
        EXPECT_EQ(row->value("A7"), c.storedPrice);
        EXPECT_EQ(row->value("A10"), "GOL");
        EXPECT_EQ(row->value("A11"), c.code);
        EXPECT_EQ(row->value("x1"), c.type);
        EXPECT_EQ(row->value("x2"), "Prata");
        EXPECT_EQ(row->value("D"), "15/03/2026");  // the exit date replaces the entry date
        EXPECT_EQ(row->value("ope"), "BETO");

        const auto cash = cashRows();
        ASSERT_EQ(cash.size(), 1u);
        EXPECT_EQ(cash[0].value("codigo"), "0000001");
        // The cash table keeps its date as year-month-day, while the ticket's D uses
        // day/month/year.
        EXPECT_EQ(cash[0].value("A1"), "2026-03-15");
        EXPECT_EQ(cash[0].value("A2"), "Crédito");
        EXPECT_EQ(cash[0].value("A3"), "00007");
        EXPECT_EQ(cash[0].value("A4"), "DINHEIRO");
        EXPECT_EQ(cash[0].value("A5"), c.storedPrice);
        // Built from the request's own plate and model, so the hyphen and small letters stay here
        // although the ticket stores GOL.
        EXPECT_EQ(cash[0].value("A6"), "ABC-1234  gol 08:15");
        EXPECT_EQ(cash[0].value("PLANO"), c.type);
        EXPECT_EQ(cash[0].value("NOME"), "");
        EXPECT_EQ(cash[0].value("X1"), "BETO");
    }
}

TEST_F(CheckoutService, CarWashOrderIsPostedOnceAndClosed) {
    addWashOrder("0001", "ABC1234", "15/03/2026", "ABERTA", "30,00");
    // An earlier cash row with code 0000041 makes numbering go on from there: the stay gets
    // 0000042 and the wash order 0000043. It is also cash[0] below, which shifts the new rows to 1
    // and 2.
    exec("Caixa.Mdb", "INSERT INTO Cada (codigo, A2, A5) VALUES ('0000041', 'Débito', '1,00')");
    auto r = request();
    r.carWashOrders = CarWashAtCheckout::openOrders("ABC1234", r.today);

    const auto out = confirm(r);
    ASSERT_TRUE(out.done);
    // 12,50 for the stay plus 30,00 for the wash makes 42,50, or 4250 cents.
    EXPECT_EQ(out.booked, Money::fromCents(4250));
    const auto cash = cashRows();
    ASSERT_EQ(cash.size(), 3u);
    EXPECT_EQ(cash[1].value("codigo"), "0000042");
    EXPECT_EQ(cash[2].value("codigo"), "0000043");
    EXPECT_EQ(cash[2].value("A2"), "Crédito");
    EXPECT_EQ(cash[2].value("A3"), "00007");
    // For a wash row this column holds the entry and exit times, where the stay's row has the
    // payment form.
    EXPECT_EQ(cash[2].value("A4"), "08:15-10:30");
    EXPECT_EQ(cash[2].value("A5"), "30,00");
    EXPECT_EQ(cash[2].value("A6"), "ABC-1234-gol");
    EXPECT_EQ(cash[2].value("PLANO"), "SERVIÇO");
    // The operator is left null on wash rows, unlike the stay's row, which names BETO.
    EXPECT_TRUE(cash[2].isNull("X1"));
    EXPECT_EQ(scalar("servi.Mdb", "SELECT R10 FROM servi").toString(), "FECHADA");
}

TEST_F(CheckoutService, EveryOpenCarWashOrderIsPostedAndClosed) {
    addWashOrder("0001", "ABC1234", "15/03/2026", "ABERTA", "30,00");
    addWashOrder("0002", "ABC1234", "15/03/2026", "ABERTA", "15,00");
    auto r = request();
    r.carWashOrders = CarWashAtCheckout::openOrders("ABC1234", r.today);
    ASSERT_EQ(r.carWashOrders.size(), 2u);

    ASSERT_TRUE(confirm(r).done);
    const auto cash = cashRows();
    // One row for the stay and one per order, in the order in which openOrders() returned them.
    ASSERT_EQ(cash.size(), 3u);
    EXPECT_EQ(cash[1].value("A5"), "30,00");
    EXPECT_EQ(cash[2].value("A5"), "15,00");
    EXPECT_EQ(cash[1].value("PLANO"), "SERVIÇO");
    EXPECT_EQ(cash[2].value("PLANO"), "SERVIÇO");
    EXPECT_EQ(scalar("servi.Mdb", "SELECT COUNT(*) FROM servi WHERE R10 = 'FECHADA'").toInt(), 2);
}

TEST_F(CheckoutService, EntryFeeTakenAtEntryPostsOnlyTheCarWash) {
    addWashOrder("0001", "ABC1234", "15/03/2026", "ABERTA", "25,00");
    exec("CADA.mdb", "UPDATE PEDIDO SET A7 = '5,00' WHERE Codigo = '00007'");  // paid at the entry
    auto r = request("NORMAL", "5,00");
    // Has to equal the fee held in the ticket's A7. With both at 5,00 the stay counts as paid, so
    // booked is the 25,00 of the wash alone, yet the ticket is still closed with code N.
    r.paidAtEntry = "5,00";
    r.carWashOrders = CarWashAtCheckout::openOrders("ABC1234", r.today);

    const auto out = confirm(r);
    ASSERT_TRUE(out.done);
    EXPECT_EQ(out.booked, Money::fromReais(25));
    const auto cash = cashRows();
    ASSERT_EQ(cash.size(), 1u);
    EXPECT_EQ(cash[0].value("PLANO"), "SERVIÇO");
    EXPECT_EQ(cash[0].value("A5"), "25,00");
    EXPECT_EQ(ticket("00007")->value("A11"), "N");
    EXPECT_EQ(ticket("00007")->value("A7"), "5,00");
}

TEST_F(CheckoutService, RefusesBeforeWritingAnything) {
    struct Case {
        const char* what;
        // Runs on a valid request just before confirm(), and may also change the tables to imitate
        // another station working at the same time.
        std::function<void(CheckoutConfirmation&)> change;
        QString message;
    };
    const std::vector<Case> cases{
        {"no payment form", [](auto& r) { r.paymentForm = "  "; },
         "Selecione a forma de pagamento."},
        {"no plate", [](auto& r) { r.storedPlate = ""; },
         "O campo de Entrada: [Placa] não pode ficar em branco."},
        {"price not an amount", [](auto& r) { r.price = "doze"; }, "Operação não realizada."},
        {"ticket without a row", [](auto& r) { r.ticket = "00099"; },
         "O ticket 00099 não está mais em aberto: a saída já foi registrada ou o ticket foi "
         "excluído em outra estação."},
        {"ticket of another entry", [](auto& r) { r.entryDate = "14/03/2026"; },
         "O ticket 00007 foi alterado em outra estação; volte (F5) e consulte o ticket de novo."},
        {"ticket holding a fee paid at the entry the dialog did not read",
         [this](auto&) { exec("CADA.mdb", "UPDATE PEDIDO SET A7 = '5,00'"); },
         "O ticket 00007 foi alterado em outra estação; volte (F5) e consulte o ticket de novo."},
        {"another price for a stay paid at its entry",
         [this](auto& r) {
             // Stored fee and paidAtEntry agree here, so the refusal comes from the differing
             // price of 20,00 alone.
             exec("CADA.mdb", "UPDATE PEDIDO SET A7 = '5,00'");
             r.paidAtEntry = "5,00";
             r.price = "20,00";
         },
         "Esta permanência foi paga na entrada: o valor não pode ser alterado."},
        {"car-wash order closed meanwhile",
         [this](auto& r) {
             // The order is read while open and closed afterwards, so the request carries an
             // outdated copy that confirm() must check against the table.
             addWashOrder("0002", "ABC1234", "15/03/2026", "ABERTA", "30,00");
             r.carWashOrders = CarWashAtCheckout::openOrders("ABC1234", r.today);
             exec("servi.Mdb", "UPDATE servi SET R10 = 'FECHADA' WHERE CODIGO = '0002'");
         },
         "A Ordem de Serviço 0002 passou para FECHADA no lava-car e não será cobrada nesta "
         "saída."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = request();
        c.change(r);
        const auto out = confirm(r);
        EXPECT_FALSE(out.done);
        EXPECT_EQ(out.message, c.message);
        expectNothingWritten();
        EXPECT_EQ(count("CADA.mdb", "PEDIDO"), 1);  // never adds a ticket row
        // Undoes what a case did to the tables. A fee of 5,00 left in A7, for instance, would get
        // the car-wash case refused as an altered ticket before its own reason came up.
        exec("CADA.mdb", "UPDATE PEDIDO SET A7 = NULL");
        exec("servi.Mdb", "DELETE FROM servi");
    }
}

TEST_F(CheckoutService, ClosedOrReceiptTicketsAreNotClosedAgain) {
    ASSERT_TRUE(confirm(request()).done);
    // The second attempt asks for 99,00, so a repeated closing would show both as a second cash
    // row and as a changed A7.
    const auto again = confirm(request("NORMAL", "99,00"));
    EXPECT_FALSE(again.done);
    EXPECT_EQ(cashRows().size(), 1u);
    EXPECT_EQ(ticket("00007")->value("A7"), "12,50");

    addTicket("00008", "XYZ9876", "09:00", "15/03/2026", "5");
    auto receipt = request();
    receipt.ticket = "00008";
    EXPECT_FALSE(confirm(receipt).done);
    EXPECT_EQ(ticket("00008")->value("A11"), "5");
}

TEST_F(CheckoutService, MonthlyCustomerInTheLotGoesStraightToItsCode) {
    // Code 2 is the state before closing; confirming must replace it with M directly, without
    // passing through 0.
    exec("CADA.mdb", "UPDATE PEDIDO SET A11 = '2'");
    ASSERT_TRUE(confirm(request("MENSALISTA", "0,00")).done);
    EXPECT_EQ(ticket("00007")->value("A11"), "M");
}

TEST_F(CheckoutService, FailedCashPostingRollsTheTicketBack) {
    // The ticket is in CADA.mdb and the cash row in Caixa.Mdb, so a failure in the second file
    // must also leave the first unchanged. The empty A4 at the end shows that no exit time was
    // kept.
    exec("Caixa.Mdb", "DROP TABLE Cada");
    const auto out = confirm(request());
    EXPECT_FALSE(out.done);
    EXPECT_EQ(out.message, "Operação não realizada.");
    EXPECT_EQ(ticket("00007")->value("A4"), "");
}

}  // namespace
}  // namespace zelvora::test
