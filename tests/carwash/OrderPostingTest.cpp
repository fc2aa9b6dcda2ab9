#include <QFile>

#include "carwash/CarWashFixture.h"
#include "ledger/CashBook.h"
#include "data/DbError.h"

namespace zelvora::test {
namespace {

class OrderPostingRoads : public CarWashFixture {};

// Every road an order can take to the cash book ends in one car-wash row at most.
TEST_F(OrderPostingRoads, OneCashPostingPerOrder) {
    struct Step {
        enum Kind { Save, ExitSlip } kind;
        QString status;      // the status box at the step
        bool answer = true;  // the answer to "Deseja lançar no caixa?"
    };
    struct Case {
        const char* name;
        QString storedStatus;  // the order 0042 stored before, loaded on screen ("": new order)
        QList<std::pair<QString, QString>> cashBefore;  // rows (A3, PLANO) already in the book
        QList<Step> steps;
        int questions;      // how many times the posting was offered
        QStringList plans;  // PLANO of the rows carrying 0042 afterwards, oldest first
        QString finalStatus;
        bool paidAtCheckout = false;  // the stored order was charged at the gate's checkout
    };
    using S = Step;
    const Case cases[] = {
        {"new order closed, Yes", "", {}, {{S::Save, "FECHADA"}}, 1, {"Receita O.S."}, "FECHADA"},
        {"new order closed, No, closed again",
         "",
         {},
         {{S::Save, "FECHADA", false}, {S::Save, "FECHADA"}},
         2,
         {"Receita O.S."},
         "FECHADA"},
        {"stored open order closed, Yes",
         "ABERTA",
         {},
         {{S::Save, "FECHADA"}},
         1,
         {"Receita O.S."},
         "FECHADA"},
        {"closed twice, Yes",
         "ABERTA",
         {},
         {{S::Save, "FECHADA"}, {S::Save, "FECHADA"}},
         1,
         {"Receita O.S."},
         "FECHADA"},
        {"charged at checkout, then closed",
         "FECHADA",
         {{"00015", "SERVIÇO"}},
         {{S::Save, "FECHADA"}},
         0,
         {},
         "FECHADA",
         true},
        {"saved open, paid or in lower case",
         "ABERTA",
         {},
         {{S::Save, "ABERTA"}, {S::Save, "PAGO"}, {S::Save, "fechada"}},
         0,
         {},
         "fechada"},
        {"a bill row with the same number does not count",
         "ABERTA",
         {{"0042", "FORNECEDORES"}},
         {{S::Save, "FECHADA"}},
         1,
         {"FORNECEDORES", "Receita O.S."},
         "FECHADA"},
        {"exit slip, then closed",
         "ABERTA",
         {},
         {{S::ExitSlip, "ABERTA"}, {S::Save, "FECHADA"}},
         0,
         {"O.S."},
         "FECHADA"},
        {"exit slip of an order never saved", "", {}, {{S::ExitSlip, "ABERTA"}}, 0, {"O.S."}, ""},
        {"two exit slips",
         "ABERTA",
         {},
         {{S::ExitSlip, "ABERTA"}, {S::ExitSlip, "FECHADA"}},
         0,
         {"O.S."},
         "FECHADA"},
        {"exit slip of a paid order leaves its status",
         "PAGO",
         {},
         {{S::ExitSlip, "PAGO"}},
         0,
         {"O.S."},
         "PAGO"},
        {"closed and posted, then an exit slip",
         "ABERTA",
         {},
         {{S::Save, "FECHADA"}, {S::ExitSlip, "FECHADA"}},
         1,
         {"Receita O.S."},
         "FECHADA"},
        {"closed without posting, then an exit slip",
         "ABERTA",
         {},
         {{S::Save, "FECHADA", false}, {S::ExitSlip, "FECHADA"}},
         1,
         {"O.S."},
         "FECHADA"},
        {"charged at checkout, then an exit slip",
         "FECHADA",
         {{"00015", "SERVIÇO"}},
         {{S::ExitSlip, "FECHADA"}},
         0,
         {},
         "FECHADA",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("servi.Mdb", "DELETE FROM servi");
        exec("Caixa.Mdb", "DELETE FROM Cada");
        if (!c.storedStatus.isEmpty())
            addOrder("0042", "15/03/2026", "JOSE SILVA", c.storedStatus, "35,00");
        for (const auto& [document, plan] : c.cashBefore) addCashRow(document, plan);
        if (c.paidAtCheckout) exec("servi.Mdb", "UPDATE servi SET CAIXA = '0000001'");

        ServiceOrderWindow* w = openOrders();
        ASSERT_NE(w, nullptr);
        setText(w, "R1", "0042");
        if (!c.storedStatus.isEmpty()) {
            QLineEdit* r1 = control<QLineEdit>(w, "R1");
            focus(r1);
            press(r1, Qt::Key_Return);  // leaving the number box loads the order
            ASSERT_EQ(text(w, "R11"), "35,00");
        } else {
            setText(w, "R3", "Maria Souza");
            setText(w, "R6", "ONIX");
            setText(w, "R7", "CARLOS");
            setText(w, "R11", "35,00");
        }
        dialogs.clear();
        for (const Step& step : c.steps) {
            setText(w, "R10", step.status);
            if (step.kind == Step::Save) {
                dialogs.defaultAnswer = step.answer ? Dialogs::Answer::Yes : Dialogs::Answer::No;
                w->save();
            } else {
                dialogs.defaultAnswer = Dialogs::Answer::No;  // no print: the posting stays
                w->printSlip(OrderSlips::Kind::Exit);
            }
        }
        EXPECT_EQ(dialogs.texts().count("Deseja lançar no caixa?"), c.questions);
        QStringList plans;
        for (const Row& row : cashRows())
            if (row.value("A3") == "0042") plans << row.value("PLANO");
        EXPECT_EQ(plans, c.plans);
        const auto stored = order("0042");
        EXPECT_EQ(stored ? stored->value("R10") : QString(), c.finalStatus);
        WindowRegistry::instance().unloadAll();
        settle();
    }
}

TEST_F(OrderPostingRoads, TheRowsCarryTheOrder) {
    // An order paid by its exit slip and never saved, then a new order (it takes the same number)
    // paid by its closing.
    ServiceOrderWindow* w = openOrders();
    setText(w, "R3", "Maria Souza");
    setText(w, "R6", "ONIX");
    setText(w, "R7", "CARLOS");
    setText(w, "R11", "1250");
    dialogs.answerNo();
    w->printSlip(OrderSlips::Kind::Exit);
    EXPECT_EQ(text(w, "R10"), "FECHADA");
    w->newOrder();
    setText(w, "R3", "JOSE SILVA");
    setText(w, "R11", "30");
    setText(w, "R10", "FECHADA");
    dialogs.clear();
    dialogs.answerYes();
    w->save();
    EXPECT_EQ(dialogs.texts(),
              (QStringList{"Operação realizada com sucesso.", "Deseja lançar no caixa?"}));

    const auto rows = cashRows();
    ASSERT_EQ(rows.size(), 2u);
    const QStringList fields{"codigo", "A1", "A2", "A3", "A4", "A5", "A6", "PLANO", "NOME"};
    auto valuesOf = [&](const Row& row) {
        QStringList values;
        for (const QString& f : fields) values << row.value(f);
        return values;
    };
    EXPECT_EQ(valuesOf(rows[0]), (QStringList{"0000001", "2026-03-15", "Crédito", "0001", "CARLOS",
                                              "1250,00", "Maria Souza-ONIX", "O.S.", ""}));
    EXPECT_EQ(valuesOf(rows[1]), (QStringList{"0000002", "2026-03-15", "Crédito", "0001", "O.S.",
                                              "30,00", "JOSE SILVA", "Receita O.S.", ""}));
    EXPECT_TRUE(rows[0].isNull("X1"));
    EXPECT_TRUE(rows[1].isNull("X1"));
    EXPECT_EQ(text(w, "nn"), "0000002");
}

// A cash number another station takes while the posting is written moves the row to the next one.
TEST_F(OrderPostingRoads, CashNumberTakenMeanwhileIsNotDropped) {
    ServiceOrderWindow* w = openOrders();
    setText(w, "R3", "Maria Souza");
    setText(w, "R11", "20,00");
    setText(w, "R10", "FECHADA");
    bool taken = false;
    CashBook::setBeforeInsertHook([&](Database& db, const QString& number) {
        if (taken) return;
        taken = true;
        db.execute("INSERT INTO Cada (codigo, A1, A2, A5) VALUES (?, '2026-03-15', 'Débito', '1')",
                   {number});
    });
    dialogs.answerYes();
    w->save();
    CashBook::setBeforeInsertHook({});
    const auto rows = cashRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].value("codigo"), "0000002");
    EXPECT_EQ(rows[1].value("PLANO"), "Receita O.S.");
    EXPECT_EQ(text(w, "nn"), "0000002");
}

// A closing whose cash row cannot be written leaves the order closed and not paid, so that the
// next closing offers the posting again and the cash book gets its row.
TEST_F(OrderPostingRoads, AFailedPostingLeavesTheOrderToBePostedLater) {
    ServiceOrderWindow* w = openOrders();
    setText(w, "R3", "Maria Souza");
    setText(w, "R11", "20,00");
    setText(w, "R10", "FECHADA");
    CashBook::setBeforeInsertHook(
        [](Database&, const QString&) { throw DbError(DbError::Kind::Other, "falha"); });
    dialogs.answerYes();
    w->save();
    CashBook::setBeforeInsertHook({});
    EXPECT_EQ(dialogs.texts(), (QStringList{"Operação realizada com sucesso.",
                                            "Deseja lançar no caixa?", "Operação não realizada."}));
    EXPECT_TRUE(cashRows().empty());
    ASSERT_TRUE(order("0001"));
    EXPECT_EQ(order("0001")->value("R10"), "FECHADA");
    EXPECT_EQ(order("0001")->value("CAIXA"), "");

    dialogs.clear();
    dialogs.answerYes();
    w->save();
    EXPECT_EQ(dialogs.texts().count("Deseja lançar no caixa?"), 1);
    ASSERT_EQ(cashRows().size(), 1u);
    EXPECT_EQ(order("0001")->value("R10"), "FECHADA");
    EXPECT_EQ(order("0001")->value("CAIXA"), cashRows()[0].value("codigo"));
}

// Without the cash book the order is saved, closed and not paid; its posting says it failed, and
// the exit slip neither posts nor prints.
TEST_F(OrderPostingRoads, DataFileFailureWritesNothing) {
    ServiceOrderWindow* w = openOrders();
    setText(w, "R3", "Maria Souza");
    setText(w, "R10", "FECHADA");
    ASSERT_TRUE(QFile::remove(file("Caixa.Mdb")));
    dialogs.answerYes();
    w->save();
    EXPECT_EQ(dialogs.texts(), (QStringList{"Operação realizada com sucesso.",
                                            "Deseja lançar no caixa?", "Operação não realizada."}));
    ASSERT_TRUE(order("0001"));
    EXPECT_EQ(order("0001")->value("CAIXA"), "");
    dialogs.clear();
    w->printSlip(OrderSlips::Kind::Exit);
    EXPECT_EQ(dialogs.texts(), QStringList{"Operação não realizada."}) << "no print question";
    EXPECT_TRUE(port.jobs.isEmpty());
    EXPECT_TRUE(printer.documents.isEmpty());
}

}  // namespace
}  // namespace zelvora::test
