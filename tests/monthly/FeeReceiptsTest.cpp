/*
 * Checks what posting a fee payment leaves behind: a cash book row in Caixa.Mdb, an installment
 * turned to paid in mensa2.MDB and a receipt row in CADA.mdb. The fixture stores two customers
 * through MonthlyRegister, then the tests hand FeeReceipts::post a payment and read the databases
 * back with plain SQL. A refused or failed posting has to leave all three as they were. The
 * payment carries the installment as it was listed, and the numbers come from the order of the
 * fixture's saves.
 */
#include "data/Database.h"
#include "data/RecordRead.h"
#include "gate/TicketStore.h"
#include "monthly/FeeReceipts.h"
#include "monthly/MonthlyRegister.h"
#include "support/ZelvoraTest.h"

namespace zelvora {
namespace {

using namespace test;

NewTicket entry(const QString& plate) {
    NewTicket t;
    t.plate = plate;
    t.model = "GOL";
    t.entryTime = "08:00";
    t.date = QDate(2026, 3, 15);
    return t;
}

// Starts every test with three open installments, numbered in the order of the saves: 000001 and
// 000002 are Ana's, 000003 is Bia's. The literal numbers in the tests depend on it.
class FeeReceiptsTest : public ZelvoraTest {
  protected:
    void SetUp() override {
        ZelvoraTest::SetUp();
        MonthlyCustomerRecord ana;
        ana.name = "Ana";
        MonthlyRegister::save(
            ana, {},
            {{{}, "05/03/2026", "150,00", "Em aberto"}, {{}, "05/04/2026", "150,00", "Em aberto"}});
        MonthlyCustomerRecord bia;
        bia.name = "Bia";
        MonthlyRegister::save(bia, {}, {{{}, "05/03/2026", "90,00", "Em aberto"}});
    }
    // The installment as the receipt's list shows it.
    static FeeInstallmentRecord shown(const QString& number) {
        // Must agree with what SetUp stored, because post compares the listed values with the
        // ledger row. A number outside the three, such as 000009, gets the values of 000001.
        if (number == "000002") return {number, "05/04/2026", "150,00", "Em aberto"};
        if (number == "000003") return {number, "05/03/2026", "90,00", "Em aberto"};
        return {number, "05/03/2026", "150,00", "Em aberto"};
    }
    // The total of 150,50 is not the installment's 150,00, so a test can tell which of the two was
    // written. The two dates differ as well: the 2024 one ends up in the receipt's D column, the
    // 2026 one in the cash row's A1.
    FeePayment payment(const QString& installment = "000001", const QString& name = "Ana") {
        return {name,
                shown(installment),
                "abc1234",
                "Gol",
                Money::fromCents(15050),
                QDate(2024, 12, 5),
                QDate(2026, 3, 15),
                QTime(10, 30, 5)};
    }
    QString status(const QString& cd) {
        return Database::open("mensa2.MDB")
            .scalar("SELECT status FROM cada WHERE cd = ?", {cd})
            .toString();
    }
};

TEST_F(FeeReceiptsTest, APostingWritesTheCashRowThePaymentAndTheReceiptRow) {
    const FeePosting posted = FeeReceipts::post(payment());
    ASSERT_TRUE(posted.posted);
    EXPECT_EQ(posted.receiptNumber, "00001");
    EXPECT_EQ(posted.cashNumber, "0000001");
    EXPECT_EQ(status("000001"), "Pago");
    EXPECT_EQ(status("000002"), "Em aberto");

    const auto cash = Database::open("Caixa.Mdb").first("SELECT * FROM Cada");
    ASSERT_TRUE(cash);
    EXPECT_EQ(cash->value("A1"), "2026-03-15");
    EXPECT_EQ(cash->value("A2"), "Crédito");
    // A3 is stored as empty text and X1 further down as NULL; the two are different values in SQL,
    // so the null check stands beside the comparison.
    EXPECT_EQ(cash->value("A3"), "");
    EXPECT_FALSE(cash->isNull("A3"));
    // The cash book keeps the plate as the payment spelled it and takes the total paid, not the
    // 150,00 of the installment.
    EXPECT_EQ(cash->value("A4"), "abc1234");
    EXPECT_EQ(cash->value("A5"), "150,50");
    EXPECT_EQ(cash->value("A6"), "Ana");
    EXPECT_EQ(cash->value("PLANO"), "Receita Mensalista");
    EXPECT_FALSE(cash->isNull("NOME"));
    EXPECT_TRUE(cash->isNull("X1"));

    const auto receipt = Database::open("CADA.mdb").first("SELECT * FROM PEDIDO");
    ASSERT_TRUE(receipt);
    EXPECT_EQ(receipt->value("Codigo"), "00001");
    EXPECT_EQ(receipt->value("A1"), "ABC1234");
    EXPECT_EQ(receipt->value("A2"), "10:30:05");
    EXPECT_EQ(receipt->value("A7"), "150,50");
    // Model and customer name are joined without a separator, the model in capitals: Gol and Ana
    // give GOLAna.
    EXPECT_EQ(receipt->value("A10"), "GOLAna");
    EXPECT_EQ(receipt->value("A11"), "5");
    EXPECT_EQ(receipt->value("D"), "5/12/2024");
    // NULL, not "": the gate tells a vehicle in the car park by an empty exit time.
    for (const char* unwritten : {"A4", "x1", "x2", "ope"})
        EXPECT_TRUE(receipt->isNull(unwritten)) << unwritten;
    EXPECT_TRUE(FeeReceipts::receiptExists("00001"));
    EXPECT_FALSE(FeeReceipts::receiptExists(""));
}

// The receipt's row keeps the plate as every ticket row does, so the movement search finds it
// however the register showed it.
TEST_F(FeeReceiptsTest, TheReceiptRowKeepsThePlateInItsPlateForm) {
    FeePayment p = payment();
    p.plate = " abc-1234";
    ASSERT_TRUE(FeeReceipts::post(p).posted);
    EXPECT_EQ(Database::open("CADA.mdb").scalar("SELECT A1 FROM PEDIDO").toString(), "ABC1234");
    for (const char* typed : {"ABC1234", "abc-1234"})
        EXPECT_EQ(TicketStore::withPlate(typed).size(), 1u) << typed;
}

// What a posting refused as changed elsewhere says; "" when it posted.
QString refusalOf(const FeePayment& payment) {
    try {
        EXPECT_TRUE(FeeReceipts::post(payment).posted);
    } catch (const ChangedElsewhere& changed) {
        return changed.message();
    }
    return {};
}

TEST_F(FeeReceiptsTest, AnInstallmentThatIsNoLongerThisCustomersOpenOneWritesNothingAndIsNamed) {
    // Gives three kinds of wrong installment for Ana: 000002 is hers but paid, 000009 has no row,
    // and 000003 is open but belongs to Bia. The missing row is reported as deleted (excluído),
    // the other two as changed (alterado).
    Database::open("mensa2.MDB").execute("UPDATE cada SET status = 'Pago' WHERE cd = '000002'");
    struct Case {
        const char* what;
        FeePayment payment;
        QString said;
    };
    const QList<Case> cases = {
        {"paid at another station", payment("000002"),
         "O lançamento da parcela 000002 de Ana foi alterado em outra estação; nada foi gravado."},
        {"renumbered or removed", payment("000009"),
         "O lançamento da parcela 000009 de Ana foi excluído em outra estação; nada foi gravado."},
        {"another customer's", payment("000003"),
         "O lançamento da parcela 000003 de Ana foi alterado em outra estação; nada foi gravado."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(refusalOf(c.payment), c.said);
        EXPECT_EQ(count("Caixa.Mdb", "Cada"), 0);
        EXPECT_EQ(count("CADA.mdb", "PEDIDO"), 0);
    }
    EXPECT_EQ(status("000003"), "Em aberto");
    // The name is matched as the database matches names, letter case ignored.
    EXPECT_TRUE(FeeReceipts::post(payment("000001", "ANA")).posted);
}

// Throughout the cases 000003 stays Bia's and open, so number, name and status alone would let
// each payment through. Post has to compare the due date and the amount too.
TEST_F(FeeReceiptsTest, OnlyTheInstallmentAsListedIsPaid) {
    MonthlyCustomerRecord bia;
    bia.name = "Bia";
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const QList<Case> cases = {
        {"the schedule rebuilt under the same number",
         [&] {
             MonthlyRegister::save(bia, {}, {{{}, "10/01/2027", "300,00", "Em aberto"}});
         }},
        {"the amount changed",
         [] {
             Database::open("mensa2.MDB")
                 .execute("UPDATE cada SET valor = '95,00' WHERE cd = ?", {QString("000003")});
         }},
        {"the due date changed",
         [] {
             Database::open("mensa2.MDB")
                 .execute("UPDATE cada SET data = '2026-04-05' WHERE cd = ?", {QString("000003")});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Bia's one installment, listed as 000003, 05/03/2026, 90,00.
        MonthlyRegister::save(bia, {}, {{{}, "05/03/2026", "90,00", "Em aberto"}});
        ASSERT_EQ(FeeReceipts::openInstallments("Bia"),
                  QList<FeeInstallmentRecord>{shown("000003")});
        c.change();
        EXPECT_THROW(FeeReceipts::post(payment("000003", "Bia")), ChangedElsewhere);
        EXPECT_EQ(count("Caixa.Mdb", "Cada"), 0);
        EXPECT_EQ(count("CADA.mdb", "PEDIDO"), 0);
        EXPECT_EQ(status("000003"), "Em aberto");
    }
}

TEST_F(FeeReceiptsTest, ATotalNotAboveZeroWritesNothing) {
    // Zero is refused along with the negatives, and by a returned result with posted false, not by
    // an exception.
    for (const qint64 cents : {-500, -1, 0}) {
        SCOPED_TRACE(cents);
        FeePayment p = payment();
        p.total = Money::fromCents(cents);
        EXPECT_FALSE(FeeReceipts::post(p).posted);
        EXPECT_EQ(count("Caixa.Mdb", "Cada"), 0);
        EXPECT_EQ(count("CADA.mdb", "PEDIDO"), 0);
        EXPECT_EQ(status("000001"), "Em aberto");
    }
}

TEST_F(FeeReceiptsTest, AFailureInTheLastFileLeavesNothingWritten) {
    // The trigger makes the insert of the receipt row fail, so the cash row and the paid status,
    // which sit in two other databases, must not remain either.
    Database::open("CADA.mdb")
        .executeScript(
            "CREATE TRIGGER refuse BEFORE INSERT ON PEDIDO "
            "BEGIN SELECT RAISE(ABORT, 'disco cheio'); END;");
    EXPECT_THROW(FeeReceipts::post(payment()), DbError);
    EXPECT_EQ(count("Caixa.Mdb", "Cada"), 0);
    EXPECT_EQ(status("000001"), "Em aberto");
}

TEST_F(FeeReceiptsTest, ReceiptsAndGateTicketsShareOneSequence) {
    TicketStore::write(entry("AAA0001"));
    // Moves the shared sequence by hand: the next number is one above the highest stored, so the
    // receipt takes 00042 and the next ticket 00043.
    Database::open("CADA.mdb").execute("UPDATE PEDIDO SET Codigo = '00041'");
    EXPECT_EQ(FeeReceipts::post(payment()).receiptNumber, "00042");
    EXPECT_EQ(TicketStore::write(entry("AAA0002")).number, "00043");
    // Past the last five-digit number the receipts widen as the tickets do.
    Database::open("CADA.mdb").execute("UPDATE PEDIDO SET Codigo = '99999' WHERE Codigo = '00043'");
    EXPECT_EQ(FeeReceipts::post(payment("000002")).receiptNumber, "100000");
}

TEST(FeeReceiptDate, TheDayLosesItsLeadingZero) {
    // Only the day is shortened; the month keeps two digits, so 1 January 2025 becomes 1/01/2025.
    EXPECT_EQ(FeeReceipts::dateText(QDate(2024, 12, 5)), "5/12/2024");
    EXPECT_EQ(FeeReceipts::dateText(QDate(2024, 12, 15)), "15/12/2024");
    EXPECT_EQ(FeeReceipts::dateText(QDate(2025, 1, 1)), "1/01/2025");
}

}  // namespace
}  // namespace zelvora
