/*
 * Drives the cash screen through its buttons, menu and boxes, and checks both what the operator is
 * told and what is left in the files. It covers deleting a cash entry, deleting a vehicle ticket
 * behind a password, searching by plate, and adding or removing payment forms. Each test starts
 * with one credit of 10,00, numbered 0000001, already listed on the open screen. Answers to
 * dialogs are queued before the click that raises them, and the texts shown are read back
 * afterwards.
 */
#include <functional>

#include "cashbook/CashScreen.h"
#include "cashbook/CashScreenFixture.h"
#include "ledger/PaymentForms.h"
#include "shell/common/Guard.h"

namespace zelvora {
namespace {

using namespace test;

const QDate kToday(2026, 3, 15);

class CashDeletionTest : public CashScreenTest {
  public:
    void SetUp() override {
        CashScreenTest::SetUp();
        // Posted before the screen opens, so the first listing of the day already holds it.
        post(kToday, "Crédito", "10,00", "ABC1234");
        openScreen();
    }
    int tickets(const QString& number) {
        return Database::open("CADA.mdb")
            .scalar("SELECT count(*) FROM PEDIDO WHERE Codigo = ?", {number})
            .toInt();
    }
    // Takes the listed entry with this number into the entry boxes, as a double click does.
    void pickNumber(const QString& number) {
        // Column 6 of the list holds the entry number. indexOf gives -1 for a number that is not
        // listed, so the entry must be on screen before it can be picked.
        const int row = int(column(6).indexOf(number));
        ASSERT_GE(row, 0) << number.toStdString();
        grid()->setCurrentCell(row, 0);
        // The signal is emitted by hand, so the current cell is set first, as a real double click
        // would do.
        emit grid()->cellDoubleClicked(row, 0);
        settle();
        ASSERT_EQ(box("NN")->text(), number);
    }
    void storeTicket(const QString& number) {
        Database::open("CADA.mdb")
            .execute("INSERT INTO PEDIDO (Codigo, A1, A11) VALUES (?, 'ABC1234', '0')", {number});
    }
};

TEST_F(CashDeletionTest, ExcluiDeletesThePickedEntryAndSaysSoOnlyWhenOneWent) {
    struct Case {
        const char* name;
        bool pick;  // the listed row is taken by a double click first
        bool yes;
        QStringList shown;
        int rowsAfter;
    };
    // The cases share one screen and run in this order. The entry picked for "No" is still chosen
    // when "Yes" runs, which is why that case picks nothing itself. The question comes even when
    // nothing is chosen, but then a Yes deletes nothing and no success is reported.
    const QList<Case> cases = {
        {"nothing picked", false, true, {"Deseja realmente apagar este lançamento?"}, 1},
        {"No", true, false, {"Deseja realmente apagar este lançamento?"}, 1},
        {"Yes",
         false,
         true,
         {"Deseja realmente apagar este lançamento?", "Exclusão realizada com sucesso."},
         0},
        // After a deletion nothing is chosen: a second "Exclui" deletes nothing and blames
        // nobody.
        {"a second time", false, true, {"Deseja realmente apagar este lançamento?"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        if (c.pick) pickNumber("0000001");
        dialogs.answer(c.yes ? Dialogs::Answer::Yes : Dialogs::Answer::No);
        click("Command11");
        EXPECT_EQ(dialogs.texts(), c.shown);
        EXPECT_EQ(rows(), c.rowsAfter);
        // Nothing on the screen is refreshed.
        EXPECT_EQ(totals(), (QStringList{"0,00", "10,00", "10,00"}));
    }
}

TEST_F(CashDeletionTest, ExcluiOnABusyFileSaysItFailed) {
    pickNumber("0000001");
    // A short wait makes the refused deletion fail quickly; the longer one is put back below for
    // the code that runs next.
    Database::setBusyTimeoutMs(50);
    Database other = Database::open(CashBook::kFile);
    // The open transaction on a second connection keeps the file busy while the screen tries to
    // delete. It is rolled back before the rows are counted.
    other.begin();
    dialogs.answerYes();
    menu("hg");
    other.rollback();
    Database::setBusyTimeoutMs(5000);
    EXPECT_EQ(dialogs.lastText(), busyFileText(CashBook::kFile));
    EXPECT_EQ(rows(), 1);
}

// Two stations on one program folder, under the program's busy timeout: this screen shows an
// entry (picked from the list, or just saved), then the other station works on the book before
// "Exclui". The deletion takes only the entry this screen showed, as it showed it.
TEST_F(CashDeletionTest, ExcluiDeletesOnlyTheEntryTheScreenShowed) {
    const ProgramBusyTimeout programBusyTimeout;
    // Each call opens its own connection and drops it when the statement is done, so the other
    // station holds nothing when "Exclui" is clicked.
    auto otherStation = [](const QString& sql, const Params& params = {}) {
        Database::open(CashBook::kFile).execute(sql, params);
    };
    // A saved entry becomes the one the screen shows, without a double click, so "Exclui" can
    // follow at once.
    auto saveHere = [this] {
        fill("Crédito", "30,00", "lavagem");
        dialogs.answerYes();
        menu("mnuGrava");
    };
    struct Case {
        const char* name;
        std::function<void()> show;   // what this screen shows: NN holds its number
        std::function<void()> other;  // the other station's work meanwhile
        bool deleted;
        QStringList bookAfter;  // number and history of every stored row
    };
    // The number alone does not identify an entry, since a freed number is given again, and
    // neither do number and values together: the replacement with the same values must survive.
    // The key tells those apart. An unchanged key is not enough either, because a corrected amount
    // must also stop the deletion. A row without a key is judged by its values, where "aluguel"
    // and "Aluguel" count as different.
    const QList<Case> cases = {
        {"nobody else touched it",
         [this] { pickNumber("0000002"); },
         [] {},
         true,
         {"0000001 aluguel"}},
        {"a row written before keys were given, untouched",
         [this] { pickNumber("0000001"); },
         [] {},
         true,
         {"0000002 lavagem"}},
        {"the newest was deleted and a new entry took its number, same values",
         [this] { pickNumber("0000002"); },
         [&] {
             // Deleting the highest number frees it: with 0000001 left, the next post gets 0000002
             // again.
             otherStation("DELETE FROM Cada WHERE codigo = '0000002'");
             ASSERT_EQ(post(kToday, "Crédito", "30,00", "lavagem"), "0000002");
         },
         false,
         {"0000001 aluguel", "0000002 lavagem"}},
        {"the newest was deleted and a new entry took its number",
         [this] { pickNumber("0000002"); },
         [&] {
             otherStation("DELETE FROM Cada WHERE codigo = '0000002'");
             ASSERT_EQ(post(kToday, "Crédito", "7,00", "estacionamento"), "0000002");
         },
         false,
         {"0000001 aluguel", "0000002 estacionamento"}},
        {"the other station corrected it",
         [this] { pickNumber("0000002"); },
         [&] { otherStation("UPDATE Cada SET A5 = '31,00' WHERE codigo = '0000002'"); },
         false,
         {"0000001 aluguel", "0000002 lavagem"}},
        {"the other station corrected a row written before keys",
         [this] { pickNumber("0000001"); },
         [&] { otherStation("UPDATE Cada SET A6 = 'Aluguel' WHERE codigo = '0000001'"); },
         false,
         {"0000001 Aluguel", "0000002 lavagem"}},
        {"the other station deleted it",
         [this] { pickNumber("0000001"); },
         [&] { otherStation("DELETE FROM Cada WHERE codigo = '0000001'"); },
         false,
         {"0000002 lavagem"}},
        {"the entry just saved here, replaced by the other station's",
         [&] {
             saveHere();
             ASSERT_EQ(box("NN")->text(), "0000003");
         },
         [&] {
             otherStation("DELETE FROM Cada WHERE codigo = '0000003'");
             ASSERT_EQ(post(kToday, "Crédito", "30,00", "lavagem"), "0000003");
         },
         false,
         {"0000001 aluguel", "0000002 lavagem", "0000003 lavagem"}},
        {"the entry just saved here, untouched",
         saveHere,
         [] {},
         true,
         {"0000001 aluguel", "0000002 lavagem"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptying the table restarts the numbers, so in each case "aluguel" is 0000001 and
        // "lavagem" 0000002.
        otherStation("DELETE FROM Cada");
        post(kToday, "Débito", "150,00", "aluguel");
        // A row as written before the book gave keys to its rows.
        otherStation("UPDATE Cada SET chave = NULL WHERE codigo = '0000001'");
        post(kToday, "Crédito", "30,00", "lavagem");
        // The rows above went into the file behind the screen's back. Without a new listing they
        // could not be picked.
        leaveDateWith("15/03/2026");  // lists the day again
        c.show();
        c.other();
        dialogs.clear();
        dialogs.answerYes();
        click("Command11");
        // The operator is asked first in both outcomes. A row that was changed, replaced or
        // deleted elsewhere gives the same second message.
        EXPECT_EQ(dialogs.texts(), (QStringList{"Deseja realmente apagar este lançamento?",
                                                c.deleted ? "Exclusão realizada com sucesso."
                                                          : CashScreen::kChangedElsewhere}));
        QStringList book;
        Database::open(CashBook::kFile)
            .forEach("SELECT codigo, A6 FROM Cada ORDER BY codigo", {}, [&](const Row& row) {
                book << row.value("codigo") + " " + row.value("A6");
                return true;
            });
        // Comparing the whole book also catches the deletion of a wrong row, which a count would
        // miss.
        EXPECT_EQ(book, c.bookAfter);
    }
}

TEST_F(CashDeletionTest, ApagaAsksThePasswordThenTheQuestionAndDeletesOneTicket) {
    struct Case {
        const char* name;
        QString password;
        bool yes;
        bool asked;
        bool deleted;
    };
    // A refused password ends the matter: no question follows and the ticket stays. Letter case
    // counts in the password.
    const Case cases[] = {
        {"empty password", "", true, false, false},
        {"wrong letter case", "apagar1", true, false, false},
        {"right password, No", kDeletionPassword, false, true, false},
        {"right password, Yes", kDeletionPassword, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Database::open("CADA.mdb").execute("DELETE FROM PEDIDO");
        // Two neighbouring numbers are stored, so a deletion that took more than the chosen ticket
        // would show.
        storeTicket("00012");
        storeTicket("00013");
        dialogs.clear();
        focus(box("Text5"));
        box("Text5")->setText("12");
        dialogs.type(c.password);
        // An answer is queued only where the question is expected.
        if (c.asked) dialogs.answer(c.yes ? Dialogs::Answer::Yes : Dialogs::Answer::No);
        click("Command1");
        // Checked with ASSERT because the next lines read the first dialog by index.
        ASSERT_FALSE(dialogs.shown().isEmpty());
        EXPECT_TRUE(dialogs.shown()[0].isInput);
        EXPECT_TRUE(dialogs.shown()[0].masked);
        EXPECT_EQ(dialogs.shown()[0].text, "Digite a senha para apagar entrada de veículo");
        EXPECT_EQ(dialogs.shown()[0].caption, "Senha");
        EXPECT_EQ(dialogs.wasShown("Confirma exclusão?"), c.asked);
        // The password box is one dialog and the question the second; a successful deletion adds
        // no message. What shows success is the emptied number box, which otherwise keeps the
        // padded 00012.
        EXPECT_EQ(dialogs.shown().size(), c.asked ? 2 : 1);
        EXPECT_EQ(tickets("00012"), c.deleted ? 0 : 1);
        EXPECT_EQ(tickets("00013"), 1);
        EXPECT_EQ(box("Text5")->text(), c.deleted ? "" : "00012");
    }
    EXPECT_EQ(rows(), 1);  // the cash rows stay
}

TEST_F(CashDeletionTest, TheControlBoxPadsANumberWhenLeft) {
    struct Case {
        const char* typed;
        const char* shown;
    };
    // A number is filled with zeros up to five digits. Longer numbers, text that is not all digits
    // and an empty box stay as typed, and the focus moves on in all four cases.
    const Case cases[] = {{"12", "00012"}, {"1234567", "1234567"}, {"12a", "12a"}, {"", ""}};
    for (const Case& c : cases) {
        focus(box("Text5"));
        box("Text5")->setText(c.typed);
        press(box("Text5"), Qt::Key_Return);
        EXPECT_EQ(box("Text5")->text(), c.shown);
        EXPECT_EQ(focused(), box("Text2"));
    }
}

// A plate is one plate however it was typed, in the search box or in the history: letter case,
// blanks and a dash aside. A longer history is found when typed as it stands.
TEST_F(CashDeletionTest, PlateSearchListsThePlatesHistoriesHoweverTyped) {
    // Dated 400 days earlier to show that the search is not bound to the listed day.
    post(kToday.addDays(-400), "Crédito", "1.000,5", "ABC1234");
    post(kToday, "Crédito", "3,00", "abc1234");
    post(kToday, "Crédito", "4,00", "ABC1234  -  GOL  -  PRETO");
    post(kToday, "Crédito", "5,00", "ABC-1234");
    post(kToday, "Crédito", "6,00", " abc 1234 ");
    struct Case {
        const char* plate;
        QStringList numbers;
        QStringList totals;
    };
    const QStringList plates = {"0000001", "0000002", "0000003", "0000005", "0000006"};
    // The matching credits are 10,00 + 1.000,50 + 3,00 + 5,00 + 6,00 = 1.024,50. Entry 0000004 is
    // left out because its history holds more than the plate, and "ABC123" finds nothing because
    // part of a plate is no match.
    const QList<Case> cases = {
        {"ABC1234", plates, {"0", "1.024,50", "0"}},
        {"abc-1234", plates, {"0", "1.024,50", "0"}},
        {" ABC 1234", plates, {"0", "1.024,50", "0"}},
        {"ABC1234  -  GOL  -  PRETO", {"0000004"}, {"0", "4,00", "0"}},
        {"ABC123", {}, {"0", "0", "0"}},
        {"XYZ9999", {}, {"0", "0", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plate);
        box("Text2")->setText(c.plate);
        click("Command3");
        EXPECT_EQ(column(6), c.numbers);
        EXPECT_EQ(totals(), c.totals);
    }
    // After a search, amounts below one have no zero before the comma, zero is a bare "0", and the
    // third total stays "0" instead of showing a balance.
    post(kToday, "Débito", "0,50", "ABC1234");
    box("Text2")->setText("ABC1234");
    click("Command3");
    EXPECT_EQ(totals(), (QStringList{",50", "1.024,50", "0"}));
    EXPECT_EQ(column(4), (QStringList{"10,00", "1.000,50", "3,00", "5,00", "6,00", ",50"}));

    dialogs.clear();
    // A search without a plate is refused and leaves the six lines of the previous one in the
    // list.
    box("Text2")->clear();
    click("Command3");
    EXPECT_EQ(dialogs.texts(), QStringList{"Digite a placa antes da busca."});
    EXPECT_EQ(column(6).size(), 6);
}

TEST_F(CashDeletionTest, ThePaymentFormButtonAddsOrDeletesAName) {
    // One button does both jobs: a name not yet in the list is added, and a name already there is
    // deleted after a question.
    auto* forms = box<QComboBox>("A4");
    auto items = [forms] {
        QStringList list;
        for (int i = 0; i < forms->count(); ++i) list << forms->itemText(i);
        return list;
    };
    EXPECT_EQ(items(), QStringList{"DINHEIRO"});

    // A new name is stored as typed, without a message, in its sorted place.
    forms->setEditText("cheque ");
    // The name comes from the input box, not from the text in the list box, which is cleared once
    // the name is added. The space at the end is kept.
    dialogs.type("Cheque ");
    click("Command2");
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text, "Digite a nova opção e clique no botão OK ");
    EXPECT_EQ(dialogs.shown()[0].caption, "Cadastro");
    EXPECT_EQ(items(), (QStringList{"Cheque ", "DINHEIRO"}));
    EXPECT_EQ(forms->currentText(), "");

    struct Case {
        const char* name;
        QString typed;
        Dialogs::Answer answer;
        QStringList shown;
        QStringList after;
    };
    // The typed name is matched without regard to letter case, so "dinheiro" removes "DINHEIRO",
    // yet the question repeats it as typed. An empty input stands for Cancel and leads to no
    // question.
    const QList<Case> cases = {
        {"Cancel", "", Dialogs::Answer::No, {}, {"Cheque ", "DINHEIRO"}},
        {"No",
         "dinheiro",
         Dialogs::Answer::No,
         {"Confirma exclusão: dinheiro?"},
         {"Cheque ", "DINHEIRO"}},
        {"Yes in another case",
         "dinheiro",
         Dialogs::Answer::Yes,
         {"Confirma exclusão: dinheiro?", "Operação realizada com sucesso."},
         {"Cheque "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        // This marker shows whether the button touched the text in the box: it must survive
        // everything but a completed deletion.
        forms->setEditText("kept");
        dialogs.type(c.typed);
        if (!c.typed.isEmpty()) dialogs.answer(c.answer);
        click("Command2");
        QStringList shown = dialogs.texts();
        shown.removeFirst();  // the input box
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(items(), c.after);
        // The list on screen and the stored names are both checked, so one cannot change without
        // the other.
        EXPECT_EQ(PaymentForms::names(), c.after);
        if (c.answer != Dialogs::Answer::Yes) EXPECT_EQ(forms->currentText(), "kept");
    }
}

}  // namespace
}  // namespace zelvora
