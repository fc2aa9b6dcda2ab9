/*
 * Takes one monthly fee through the windows as an operator would: the customer is registered with
 * a payment plan, the first installment is received and printed, and the register is opened again
 * to see it paid. The windows pass nothing to each other directly. What links the stages is the
 * saved database rows, so each stage needs the one before it to have succeeded, and the ASSERTs
 * stop the test where it has not.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "data/Database.h"
#include "shell/company/CompanyRecord.h"
#include "support/ZelvoraTest.h"

namespace zelvora {
namespace {

using namespace test;

class FeeReceiptEndToEndTest : public ZelvoraTest {
  protected:
    static void click(QWidget* window, const char* name) {
        mouseClick(control<QPushButton>(window, name));
    }
};

TEST_F(FeeReceiptEndToEndTest, ACustomerRegisteredThenPaidAndPrinted) {
    // Saved before the receipt window opens, so that its printout goes to the port whose bytes are
    // checked below.
    CompanyRecord company = CompanyRecord::read();
    company.printerChannel = "LPT1";
    company.write();

    QWidget* reg = open("CADASTRO");
    ASSERT_NE(reg, nullptr);
    auto* name = control<QComboBox>(reg, "A1");
    focus(name);
    typeInto(name, "Rui Costa");
    focus(control<QLineEdit>(reg, "A15"));
    // Typed in lower case on purpose: the printout and the cash row are expected to hold RUI1234.
    typeInto(control<QLineEdit>(reg, "A15"), "rui1234");
    click(reg, "Command1");
    control<QTabWidget>(reg, "SSTab1")->setCurrentIndex(2);
    control<QLineEdit>(reg, "mm1")->setText("210");
    control<QLineEdit>(reg, "mm2")->setText("10/03/2026");
    // The plan of 2 is what gives the receipt's list its two rows further down.
    control<QLineEdit>(reg, "mm3")->setText("2");
    dialogs.answerYes();
    click(reg, "Command5");
    click(reg, "Command16");
    ASSERT_EQ(dialogs.lastText(), "Operação realizada.");
    reg->close();
    settle();

    QWidget* receipt = open("RECIBO");
    ASSERT_NE(receipt, nullptr);
    auto* customer = control<QComboBox>(receipt, "A1");
    EXPECT_EQ(customer->itemText(0), "Rui Costa");
    focus(customer);
    customer->setEditText("Rui Costa");
    // Moving the focus off the name is what loads the installments; setting the text alone leaves
    // no box.
    focus(control<QLineEdit>(receipt, "A4"));
    control<QLineEdit>(receipt, "A4")->setText("março");
    auto* grid = control<QTableWidget>(receipt, "Grid3");
    ASSERT_EQ(grid->rowCount(), 2);
    emit grid->cellDoubleClicked(0, 0);
    settle();
    control<QComboBox>(receipt, "A6")->setEditText("MARIA");
    dialogs.answerYes();
    click(receipt, "Command16");

    EXPECT_TRUE(dialogs.wasShown("Baixa registrada."));
    EXPECT_TRUE(port.all().contains("Recebemos de: Rui Costa"));
    EXPECT_TRUE(port.all().contains("RUI1234"));
    const auto cash = Database::open("Caixa.Mdb").first("SELECT A2, A4, A5, A6, PLANO FROM Cada");
    ASSERT_TRUE(cash);
    EXPECT_EQ(cash->value("A2"), "Crédito");
    EXPECT_EQ(cash->value("A4"), "RUI1234");
    EXPECT_EQ(cash->value("A5"), "210,00");
    EXPECT_EQ(cash->value("PLANO"), "Receita Mensalista");
    // The ledger keeps the due date in ISO form, so the 10/03/2026 entered above is looked up as
    // 2026-03-10.
    EXPECT_EQ(Database::open("mensa2.MDB")
                  .scalar("SELECT status FROM cada WHERE data = '2026-03-10'")
                  .toString(),
              "Pago");

    // The register shows the installment paid when the customer is loaded again.
    reg = open("CADASTRO");
    // The first register window was closed, so its controls are looked up anew in the reopened
    // one.
    name = control<QComboBox>(reg, "A1");
    focus(name);
    name->setEditText("Rui Costa");
    focus(control<QLineEdit>(reg, "a12"));
    EXPECT_EQ(control<QTableWidget>(reg, "Grid3")->item(0, 2)->text(), "Pago");
}

}  // namespace
}  // namespace zelvora
