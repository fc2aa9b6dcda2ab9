/*
 * Checks how operators are stored and how the operators screen edits them. An operator is a group
 * of rows in table a1 of a5us.Mdb, one row for each right, with name, password hash and personal
 * data repeated in every row. The first group of tests calls the store directly and looks at the
 * rows, the refusals and the rollback. The second group works the screen with typed keys and
 * clicks, then reads the result back through the store, the login and the recorded dialogs.
 * Several tests write to the table behind the screen's back, to check what it does when its loaded
 * data is no longer current.
 */
#include <gtest/gtest.h>
#include <sodium.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>

#include "core/PasswordHash.h"
#include "data/Database.h"
#include "shell/operators/OperatorLogin.h"
#include "shell/operators/OperatorStore.h"
#include "shell/operators/OperatorsWindow.h"
#include "shell/operators/PermissionLabels.h"
#include "support/ZelvoraTest.h"

using namespace zelvora;
namespace p = zelvora::permission;

namespace {

// The operator present in a fresh database. The tests count on it being there, on its holding the
// operators right and on its being the only one at the start.
const QString kAdmin = "ADMINISTRADOR";

// Builds a complete record with a mark for every label, in the order of p::all(), so index i of
// the rights matches label i. City, CPF and notes stay empty unless a test sets them.
OperatorRecord operatorWith(const QString& name, const QStringList& granted = {}) {
    OperatorRecord record;
    record.name = name;
    record.phones = "(21) 2222-3333";
    record.salary = "0,00";
    for (const QString& label : p::all())
        record.rights << OperatorRight{label, granted.contains(label) ? "Sim" : "Não"};
    return record;
}

// Counts rows, not operators: a normally saved operator gives 13. The name is matched without
// regard to case, accented letters included, so "joão" counts the rows of "JOÃO".
int rowsOf(const QString& name) {
    return Database::open("a5us.Mdb")
        .scalar("SELECT count(*) FROM a1 WHERE a1 = ?", {name})
        .toInt();
}

// ---- The operators' file -------------------------------------------------------------------

class OperatorStoreTest : public test::ZelvoraTest {};

TEST_F(OperatorStoreTest, NewOperatorGetsOneRowPerLabelWithOneHashAndNoPasswordInTheClear) {
    // The apostrophe and the accent in the name check that it passes through the SQL unharmed and
    // is still found in another letter case.
    OperatorRecord maria = operatorWith("Maria D'Ávila", {p::kCashBook});
    maria.cpf = "12345678909";
    maria.notes = "linha 1\r\nlinha 2";
    ASSERT_EQ(OperatorStore::save(maria, "Caixa2026"), OperatorStore::SaveResult::Saved);

    Database db = Database::open("a5us.Mdb");
    // Ordering by rowid gives the order of insertion, which the loop compares with the order of
    // p::all().
    const auto rows = db.select("SELECT * FROM a1 WHERE a1 = ? ORDER BY rowid", {"maria d'ávila"});
    ASSERT_EQ(rows.size(), 13u);
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].value("a1"), "Maria D'Ávila");
        EXPECT_EQ(rows[i].value("a3"), "12345678909");
        EXPECT_EQ(rows[i].value("a13"), "linha 1\r\nlinha 2");
        EXPECT_EQ(rows[i].value("p4"), p::all().at(int(i)));
        EXPECT_EQ(rows[i].value("p5"), rows[i].value("p4") == p::kCashBook ? "Sim" : "Não");
        // All rows carry the same hash. Hashing once per row would give a different salt, and so a
        // different text, in each.
        EXPECT_EQ(rows[i].value("a2"), rows[0].value("a2"));
        EXPECT_FALSE(rows[i].value("a2").contains("Caixa2026", Qt::CaseInsensitive));
    }
    const auto back = OperatorStore::findByName("MARIA D'ÁVILA");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, "Maria D'Ávila");
    EXPECT_EQ(back->rights, maria.rights);
    EXPECT_EQ(OperatorStore::findByCpf("12345678909")->name, "Maria D'Ávila");
    // A password is matched whole and without regard to case. The next lines check that a mere
    // beginning of a password or of a name finds nobody.
    EXPECT_EQ(OperatorStore::findByPassword("CAIXA2026")->name, "Maria D'Ávila");
    EXPECT_FALSE(OperatorStore::findByPassword("caixa"));
    EXPECT_FALSE(OperatorStore::findByName("Mari"));
}

TEST_F(OperatorStoreTest, SavingAgainReplacesEveryRowOfTheName) {
    OperatorRecord odd = operatorWith("JOÃO");
    // Rights that the screen would not produce: a repeated label with two different marks, and a
    // label outside p::all(). The store must keep them in order instead of tidying them.
    odd.rights = {{"Caixa", "Sim"}, {"Caixa", "Não"}, {"Etiqueta antiga", "Sim"}};
    ASSERT_EQ(OperatorStore::save(odd, "joao"), OperatorStore::SaveResult::Saved);
    ASSERT_EQ(rowsOf("joão"), 3);

    OperatorRecord changed = *OperatorStore::findByName("joão");
    EXPECT_EQ(changed.rights, odd.rights) << "unknown and repeated labels come back as stored";
    changed.city = "Niterói";
    // Index 1 is the second "Caixa". Changing it alone shows that repeated labels are told apart
    // by position and not merged by name.
    changed.rights[1].mark = "Sim";
    changed.rights << OperatorRight{"", "Sim"};  // a line without a label is not written
    ASSERT_EQ(OperatorStore::save(changed, ""), OperatorStore::SaveResult::Saved);
    const auto back = OperatorStore::findByName("JOÃO");
    // Still three rows: the old ones were replaced rather than added to, and the line with the
    // empty label was left out.
    EXPECT_EQ(rowsOf("JOÃO"), 3);
    EXPECT_EQ(back->city, "Niterói");
    EXPECT_EQ(back->rights[1], (OperatorRight{"Caixa", "Sim"}));
    EXPECT_EQ(OperatorLogin::check("JOAO").name, "JOÃO")
        << "an empty password keeps the stored one";
}

TEST_F(OperatorStoreTest, SaveIsRefusedBeforeWritingAnything) {
    ASSERT_EQ(OperatorStore::save(operatorWith("ANA"), "ana"), OperatorStore::SaveResult::Saved);
    // One refused save and the result it must give. The last two passwords belong to the
    // administrator and differ only in letter case, so they count as taken both for a new operator
    // and for an existing one.
    struct Case {
        const char* what;
        OperatorRecord record;
        QString password;
        OperatorStore::SaveResult expected;
    };
    const std::vector<Case> cases = {
        {"empty name", operatorWith(""), "x", OperatorStore::SaveResult::EmptyName},
        {"new operator without password", operatorWith("BIA"), "",
         OperatorStore::SaveResult::EmptyPassword},
        {"another's password, other case", operatorWith("BIA"), "SEGREDO",
         OperatorStore::SaveResult::PasswordTaken},
        {"changing to another's password", operatorWith("ANA"), "Segredo",
         OperatorStore::SaveResult::PasswordTaken},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(OperatorStore::save(c.record, c.password), c.expected);
    }
    // After all the refusals the new name has no rows, and the two existing operators still log in
    // with their own passwords.
    EXPECT_EQ(rowsOf("BIA"), 0);
    EXPECT_EQ(OperatorLogin::check("ana").name, "ANA");
    EXPECT_EQ(OperatorLogin::check("segredo").name, kAdmin);
}

TEST_F(OperatorStoreTest, FailedSaveLosesNothing) {
    ASSERT_EQ(OperatorStore::save(operatorWith("CAIO", {p::kCarWash}), "caio"),
              OperatorStore::SaveResult::Saved);
    // Makes the save break halfway. Rows go in label order and "Caixa" has index 8, so eight
    // inserts succeed before the ninth fails. ABORT undoes only the failing statement, so the
    // earlier changes disappear only if the whole save runs in one transaction.
    Database::open("a5us.Mdb")
        .execute(
            "CREATE TRIGGER falha BEFORE INSERT ON a1 WHEN NEW.p4 = 'Caixa' "
            "BEGIN SELECT RAISE(ABORT, 'disco cheio'); END");
    OperatorRecord changed = operatorWith("CAIO", {p::kCarWash, p::kCashBook});
    changed.city = "Rio";
    EXPECT_THROW(OperatorStore::save(changed, "novasenha"), DbError);
    const auto back = OperatorStore::findByName("CAIO");
    ASSERT_TRUE(back);
    // The count, the city and the password are all those from before the failed save.
    EXPECT_EQ(rowsOf("CAIO"), 13);
    EXPECT_EQ(back->city, "");
    EXPECT_EQ(OperatorLogin::check("caio").name, "CAIO");
}

TEST_F(OperatorStoreTest, LastHolderOfTheOperatorsScreenCannotLoseIt) {
    OperatorRecord admin = *OperatorStore::findByName(kAdmin);
    // Index 0 is the operators right. The administrator is its only holder here, so both taking
    // the mark away and deleting the operator would leave nobody able to open the operators
    // screen.
    admin.rights[0].mark = "Não";
    EXPECT_EQ(OperatorStore::save(admin, ""), OperatorStore::SaveResult::LastOperatorsRight);
    EXPECT_EQ(OperatorStore::remove(kAdmin), OperatorStore::DeleteResult::LastOperatorsRight);
    EXPECT_EQ(OperatorStore::findByName(kAdmin)->rights[0], (OperatorRight{p::kOperators, "Sim"}));

    ASSERT_EQ(OperatorStore::save(operatorWith("GERENTE", {p::kOperators}), "gerente"),
              OperatorStore::SaveResult::Saved);
    // The same record that was refused above is accepted once GERENTE holds the right too. GERENTE
    // is then the last holder and cannot be removed, while the administrator, now without the
    // right, can.
    EXPECT_EQ(OperatorStore::save(admin, ""), OperatorStore::SaveResult::Saved);
    EXPECT_EQ(OperatorStore::remove("gerente"), OperatorStore::DeleteResult::LastOperatorsRight);
    EXPECT_EQ(OperatorStore::remove(kAdmin), OperatorStore::DeleteResult::Deleted);
    EXPECT_EQ(rowsOf(kAdmin), 0);
}

TEST_F(OperatorStoreTest, ListHasOneLinePerNamePhonesAndPasswordOrderedByName) {
    ASSERT_EQ(OperatorStore::save(operatorWith("bruno"), "b1"), OperatorStore::SaveResult::Saved);
    ASSERT_EQ(OperatorStore::save(operatorWith("Alice"), "a1"), OperatorStore::SaveResult::Saved);
    // Gives one of bruno's rows another phone. Lines are grouped by name, phones and password, so
    // bruno now takes two lines, and names() repeats him as well.
    Database::open("a5us.Mdb")
        .execute("UPDATE a1 SET a8 = 'outro' WHERE a1 = 'bruno' AND p4 = 'Caixa'");
    QStringList lines;
    for (const OperatorListLine& line : OperatorStore::list())
        lines << line.name + " / " + line.phones;
    EXPECT_EQ(lines, QStringList({"ADMINISTRADOR / ", "Alice / (21) 2222-3333",
                                  "bruno / (21) 2222-3333", "bruno / outro"}));
    EXPECT_EQ(OperatorStore::names(), QStringList({kAdmin, "Alice", "bruno", "bruno"}));
}

// ---- The operators screen ------------------------------------------------------------------

class OperatorsWindowTest : public test::ZelvoraTest {
  protected:
    void SetUp() override {
        ZelvoraTest::SetUp();
        openWindow();
    }
    // Kept apart from SetUp() because a test may close the window and open it again; the widget
    // pointers belong to the old window and must then be fetched anew.
    void openWindow() {
        window = qobject_cast<OperatorsWindow*>(open("funci"));
        ASSERT_NE(window, nullptr);
        name = test::control<QComboBox>(window, "A1");
        password = test::control<QLineEdit>(window, "A2");
        cpf = test::control<QLineEdit>(window, "A3");
        date = test::control<QLineEdit>(window, "A9");
        salary = test::control<QLineEdit>(window, "A12");
        rights = test::control<QTableWidget>(window, "Grid1");
        list = test::control<QTableWidget>(window, "Grid2");
    }
    // Types into a box and leaves it with Tab, as an operator would.
    void fill(QWidget* box, const QString& text) {
        test::focus(box);
        // In a line edit the old text is selected so that typing replaces it. With an input mask
        // the cursor goes to the start instead, since the digits fill the mask from there. Other
        // widgets, such as the name combo box, are typed into as focusing left them.
        if (auto* edit = qobject_cast<QLineEdit*>(box)) {
            edit->selectAll();
            if (!edit->inputMask().isEmpty()) edit->setCursorPosition(0);
        }
        test::typeInto(box, text);
        // Leaving the box is what sets off the lookups by name, password or CPF and the formatting
        // of date and salary, so the Tab is needed even when no other box is filled next.
        test::press(box, Qt::Key_Tab);
    }
    QString right(int row) const { return rights->item(row, 1)->text(); }
    // Emits the grid's signal directly, so the row need not be visible or its tab in front.
    void toggle(int row) { emit rights->cellDoubleClicked(row, 1); }
    void click(const char* button) { test::control<QPushButton>(window, button)->click(); }

    OperatorsWindow* window = nullptr;
    QComboBox* name = nullptr;
    QLineEdit* password = nullptr;
    QLineEdit* cpf = nullptr;
    QLineEdit* date = nullptr;
    QLineEdit* salary = nullptr;
    QTableWidget* rights = nullptr;
    QTableWidget* list = nullptr;
};

TEST_F(OperatorsWindowTest, OpensWithEveryLabelRefusedTodayAndTheOperatorList) {
    EXPECT_EQ(window->windowTitle(), "Cadastro de Funcionários");
    ASSERT_EQ(rights->rowCount(), 13);
    for (int row = 0; row < 13; ++row) {
        EXPECT_EQ(rights->item(row, 0)->text(), p::all().at(row));
        EXPECT_EQ(right(row), "Não");
    }
    // The date taken as today in these tests; the admission date test falls back to it as well.
    EXPECT_EQ(date->text(), "15/03/2026");
    EXPECT_EQ(salary->text(), "0,00");
    EXPECT_EQ(name->currentText(), "");
    EXPECT_EQ(name->count(), 1);
    ASSERT_EQ(list->rowCount(), 1);
    EXPECT_EQ(list->item(0, 0)->text(), kAdmin);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
}

TEST_F(OperatorsWindowTest, TypedOperatorIsSavedWithItsDataAndToggledRights) {
    fill(name, "Rita");
    fill(password, "rita99");
    fill(cpf, "12345678909");
    fill(test::control<QLineEdit>(window, "A8"), "9999-0000");
    // Only digits are typed, as the mask supplies the slashes: 01022025 becomes 01/02/2025.
    fill(date, "01022025");
    fill(salary, "1500.5");
    EXPECT_EQ(salary->text(), "1.500,50") << "shown formatted while it does not have the focus";
    test::control<QTextEdit>(window, "A13")->setPlainText("turno da noite\nfolga domingo");
    toggle(8);  // Caixa
    toggle(0);
    toggle(0);  // twice gives back "Não"
    EXPECT_EQ(right(0), "Não");
    click("Command16");
    EXPECT_EQ(dialogs.texts(), QStringList({"Operação realizada."}));

    const auto rita = OperatorStore::findByName("RITA");
    ASSERT_TRUE(rita);
    EXPECT_EQ(rita->cpf, "12345678909");
    EXPECT_EQ(rita->phones, "9999-0000");
    EXPECT_EQ(rita->admission, "01/02/2025");
    // The stored amount is not the displayed text: typed 1500.5 shows as 1.500,50 and is saved as
    // 1500,5.
    EXPECT_EQ(rita->salary, "1500,5");
    // Line breaks are stored as a carriage return plus a line feed, while the text box works with
    // a line feed alone.
    EXPECT_EQ(rita->notes, "turno da noite\r\nfolga domingo");
    ASSERT_EQ(rita->rights.size(), 13);
    for (int i = 0; i < 13; ++i) EXPECT_EQ(rita->rights[i].mark, i == 8 ? "Sim" : "Não") << i;
    EXPECT_EQ(OperatorLogin::check("RITA99").name, "Rita");
    EXPECT_EQ(list->rowCount(), 1) << "the list is refreshed only by Novo or a new opening";
}

TEST_F(OperatorsWindowTest, SaveStopsOnAnEmptyNameOrPassword) {
    // Both boxes are empty at the first click, yet only the name is reported: the name is checked
    // first, and the save stops at the first problem.
    click("Command16");
    fill(name, "Novo Operador");
    click("Command16");
    EXPECT_EQ(dialogs.texts(), QStringList({"O campo [Nome], não pode ficar em branco.",
                                            "O campo [Senha], não pode ficar em branco."}));
    EXPECT_EQ(rowsOf("Novo Operador"), 0);
}

TEST_F(OperatorsWindowTest, EnterOnAGridDoesNotSave) {
    // The rights grid is on the second tab, which must be in front for the grid to take the focus.
    test::control<QTabWidget>(window, "SSTab1")->setCurrentIndex(1);
    test::focus(rights);
    test::press(rights, Qt::Key_Return);
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(OperatorsWindowTest, EscKeepsTheWindowAndWhatWasTyped) {
    fill(name, "Carla");
    test::focus(test::control<QLineEdit>(window, "A4"));
    test::press(test::control<QLineEdit>(window, "A4"), Qt::Key_Escape);
    test::settle();
    ASSERT_TRUE(WindowRegistry::instance().isLoaded("funci"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(name->currentText(), "Carla");
}

TEST_F(OperatorsWindowTest, PasswordOfAnotherOperatorLoadsThatOperatorAndCannotBeTakenOver) {
    OperatorRecord luis = operatorWith("LUÍS", {p::kGate});
    luis.city = "Niterói";
    ASSERT_EQ(OperatorStore::save(luis, "portao"), OperatorStore::SaveResult::Saved);
    fill(name, "Carla");
    // Typing a password that already belongs to someone, in any letter case, brings that operator
    // onto the screen and replaces the name typed before.
    fill(password, "PORTAO");
    EXPECT_EQ(name->currentText(), "LUÍS");
    EXPECT_EQ(test::control<QLineEdit>(window, "A6")->text(), "Niterói");
    EXPECT_EQ(right(5), "Sim");

    fill(name, "Carla");  // a name without rows changes nothing else on the screen
    EXPECT_EQ(test::control<QLineEdit>(window, "A6")->text(), "Niterói");
    // The password box still holds the other operator's password, so saving under the new name has
    // to be refused and the focus goes back to that box.
    click("Command16");
    EXPECT_EQ(dialogs.lastText(),
              "Esta senha já pertence a outro funcionário. Digite outra senha.");
    EXPECT_TRUE(password->hasFocus());
    EXPECT_EQ(rowsOf("Carla"), 0);

    fill(password, "carla1");
    click("Command16");
    EXPECT_EQ(dialogs.lastText(), "Operação realizada.");
    const auto carla = OperatorStore::findByName("carla");
    // Changing the name left the loaded data in place, so the new operator takes over the city and
    // rights that were on the screen.
    EXPECT_EQ(carla->city, "Niterói");
    EXPECT_EQ(carla->rights, OperatorStore::findByName("luís")->rights);
}

TEST_F(OperatorsWindowTest, LoadingByNameOrCpfNeverShowsThePasswordAndKeepsIt) {
    OperatorRecord luis = operatorWith("LUÍS", {p::kGate});
    luis.cpf = "11144477735";
    ASSERT_EQ(OperatorStore::save(luis, "portao"), OperatorStore::SaveResult::Saved);
    fill(cpf, "11144477735");
    EXPECT_EQ(name->currentText(), "LUÍS");
    // The password box stays empty after a load. An empty box on saving means "keep the stored
    // password", which the login at the end of the test confirms.
    EXPECT_EQ(password->text(), "");
    test::focus(name);
    name->setEditText("luís");  // typed keys are ASCII only in tests
    test::press(name, Qt::Key_Tab);
    EXPECT_EQ(name->currentText(), "LUÍS");
    EXPECT_EQ(password->text(), "");
    fill(test::control<QLineEdit>(window, "A7"), "RJ");
    click("Command16");
    EXPECT_EQ(dialogs.lastText(), "Operação realizada.");
    EXPECT_EQ(OperatorStore::findByName("LUÍS")->state, "RJ");
    EXPECT_EQ(OperatorLogin::check("Portao").name, "LUÍS");
}

TEST_F(OperatorsWindowTest, AdmissionDateThatIsNoDateBecomesToday) {
    // Day 31 of February does not exist, "2902" lacks its year and an empty box holds no date, so
    // all three become today. 29/02/2024 stays because 2024 is a leap year.
    const std::vector<std::pair<QString, QString>> cases = {{"31022026", "15/03/2026"},
                                                            {"", "15/03/2026"},
                                                            {"2902", "15/03/2026"},
                                                            {"29022024", "29/02/2024"},
                                                            {"01012025", "01/01/2025"}};
    for (const auto& [typed, shown] : cases) {
        SCOPED_TRACE(typed.toStdString());
        test::focus(date);
        date->clear();
        test::typeInto(date, typed);
        test::press(date, Qt::Key_Tab);
        EXPECT_EQ(date->text(), shown);
    }
}

TEST_F(OperatorsWindowTest, EmptySalaryBecomesZeroAndOnlyAnAmountCanBeTyped) {
    test::focus(salary);
    salary->clear();
    // Keys that do not fit an amount are dropped one by one: the letter, the comma after a point
    // is already there, and the minus sign. What remains is 1, 2, point, 3, 4.
    test::typeInto(salary, "1a2.3,4-");
    EXPECT_EQ(salary->text(), "12.34");
    // Cleared while the box has the focus; the zero appears only when it is left.
    salary->clear();
    test::press(salary, Qt::Key_Tab);
    EXPECT_EQ(salary->text(), "0,00");
}

TEST_F(OperatorsWindowTest, DeleteAsksFirstThenResetsTheScreen) {
    ASSERT_EQ(OperatorStore::save(operatorWith("TEMP", {p::kCashBook}), "temp"),
              OperatorStore::SaveResult::Saved);
    // TEMP was saved after the window had filled its list, so the window is opened again to show
    // it.
    window->close();
    test::settle();
    openWindow();
    ASSERT_EQ(list->rowCount(), 2);
    // The list is ordered by name, so row 0 is the administrator and row 1 is TEMP. A double click
    // loads the operator and brings the first tab to the front.
    emit list->cellDoubleClicked(1, 0);
    EXPECT_EQ(name->currentText(), "TEMP");
    EXPECT_EQ(test::control<QTabWidget>(window, "SSTab1")->currentIndex(), 0);
    EXPECT_EQ(right(8), "Sim");

    // With "no" as the answer, neither the rows nor the screen may change. The same click is then
    // repeated with "yes".
    dialogs.answerNo();
    click("Command11");
    EXPECT_EQ(rowsOf("TEMP"), 13);
    EXPECT_EQ(name->currentText(), "TEMP");

    dialogs.answerYes();
    click("Command11");
    EXPECT_EQ(dialogs.texts(), QStringList({"Confirma exclusão?", "Confirma exclusão?"}));
    EXPECT_EQ(rowsOf("TEMP"), 0);
    EXPECT_EQ(name->currentText(), "");
    // The deleted name must leave the combo box as well as the grid.
    EXPECT_EQ(name->findText("TEMP"), -1);
    EXPECT_EQ(list->rowCount(), 1);
    EXPECT_EQ(right(8), "Não");
}

TEST_F(OperatorsWindowTest, LastOperatorWithTheOperatorsScreenIsNeitherDeletedNorLockedOut) {
    fill(name, kAdmin);
    ASSERT_EQ(right(0), "Sim");
    // The deletion is confirmed on purpose, so that the refusal comes from the last-holder rule
    // and not from the question.
    dialogs.answerYes();
    click("Command11");
    EXPECT_TRUE(dialogs.lastText().startsWith("Exclusão não realizada"));
    EXPECT_EQ(rowsOf(kAdmin), 13);

    // The second way to lose the right: the mark is switched off on the screen and the save must
    // be refused, leaving "Sim" in the store.
    toggle(0);
    click("Command16");
    EXPECT_TRUE(dialogs.lastText().startsWith("Gravação não realizada"));
    EXPECT_EQ(OperatorStore::findByName(kAdmin)->rights[0].mark, "Sim");
}

TEST_F(OperatorsWindowTest, ABeginningOfAStoredNameCreatesANewOperatorAndLeavesTheOtherAlone) {
    ASSERT_EQ(OperatorStore::save(operatorWith("ANA PAULA", {p::kGate}), "paula1"),
              OperatorStore::SaveResult::Saved);
    // Without this refresh the combo box would not know ANA PAULA, and the check that nothing
    // completes the typed name would prove nothing.
    click("Command8");  // the name list now offers ANA PAULA
    ASSERT_NE(name->findText("ANA PAULA"), -1);

    fill(name, "ANA");
    EXPECT_EQ(name->currentText(), "ANA") << "nothing completes the typed name";
    EXPECT_EQ(right(5), "Não") << "nobody was loaded";
    fill(password, "ana123");
    click("Command16");
    EXPECT_EQ(dialogs.lastText(), "Operação realizada.");
    // ANA has a full set of rows of her own, and the longer name keeps its password and its gate
    // right.
    EXPECT_EQ(rowsOf("ANA"), 13);
    EXPECT_EQ(OperatorLogin::check("paula1").name, "ANA PAULA");
    EXPECT_EQ(OperatorLogin::check("ana123").name, "ANA");
    EXPECT_EQ(OperatorStore::findByName("ANA PAULA")->rights[5].mark, "Sim");
}

TEST_F(OperatorsWindowTest, SaveNeverReplacesAnOperatorOtherThanTheOneOnTheScreen) {
    ASSERT_EQ(OperatorStore::save(operatorWith("ANA PAULA", {p::kGate}), "paula1"),
              OperatorStore::SaveResult::Saved);
    ASSERT_EQ(OperatorStore::save(operatorWith("BETO"), "beto1"), OperatorStore::SaveResult::Saved);
    fill(name, "BETO");
    // The name is changed to ANA PAULA's and saved from the menu, which takes no focus: the name
    // box is never left, so she is not loaded.
    name->setEditText("ana paula");
    password->setText("outra1");
    // The menu action saves like the button does, but leaves the focus where it is, so none of the
    // lookups tied to leaving a box take place first.
    window->findChild<QAction*>("df")->trigger();
    test::settle();
    EXPECT_TRUE(dialogs.lastText().startsWith("Gravação não realizada: este nome já pertence"));
    EXPECT_EQ(OperatorLogin::check("paula1").name, "ANA PAULA");
    EXPECT_EQ(OperatorStore::findByName("ANA PAULA")->rights[5].mark, "Sim");
    // The refused save must not have stored the new password under any name.
    EXPECT_FALSE(OperatorLogin::check("outra1").found());

    // A new name for the loaded operator's data is a new operator, as before.
    name->setEditText("BETO SILVA");
    window->findChild<QAction*>("df")->trigger();
    test::settle();
    EXPECT_EQ(dialogs.lastText(), "Operação realizada.");
    // The loaded operator is not renamed: BETO SILVA is added with the new password, and BETO
    // keeps his rows and his own.
    EXPECT_EQ(OperatorLogin::check("outra1").name, "BETO SILVA");
    EXPECT_EQ(OperatorLogin::check("beto1").name, "BETO");
}

TEST_F(OperatorsWindowTest, TabAndShiftTabLeaveTheNotesBoxWhereEnterStartsALine) {
    auto* notes = test::control<QTextEdit>(window, "A13");
    test::focus(notes);
    test::typeInto(notes, "linha");
    test::press(notes, Qt::Key_Return);
    test::typeInto(notes, "dois");
    // Tab moves on to the save button instead of putting a tab character into the notes, while
    // Return above did start a new line. The text is compared after each move to show that neither
    // key changed it.
    test::press(notes, Qt::Key_Tab);
    EXPECT_EQ(notes->toPlainText(), "linha\ndois");
    EXPECT_EQ(QApplication::focusWidget(), test::control<QPushButton>(window, "Command16"));
    test::focus(notes);
    test::press(notes, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(notes->toPlainText(), "linha\ndois");
    EXPECT_TRUE(salary->hasFocus());
}

TEST_F(OperatorsWindowTest, NovoEmptiesTheBoxesAndRefreshesTheLists) {
    fill(name, kAdmin);
    fill(password, "novaSenha");
    // Saved past the screen after its lists were filled, so both counts reach 2 only if Novo reads
    // the operators again.
    ASSERT_EQ(OperatorStore::save(operatorWith("ZECA"), "zeca"), OperatorStore::SaveResult::Saved);
    click("Command8");
    EXPECT_EQ(name->currentText(), "");
    EXPECT_EQ(password->text(), "");
    EXPECT_EQ(list->rowCount(), 2);
    EXPECT_EQ(name->count(), 2);
    EXPECT_EQ(right(0), "Não");
    EXPECT_TRUE(name->hasFocus());
}

// Another station changes or deletes the operator the screen loaded before the screen's save or
// deletion: nothing is written, the operator is told, and the screen shows the operator as stored
// (emptied when it is gone), what was typed over it dropped.
TEST_F(OperatorsWindowTest,
       AnOperatorAnotherStationChangedOrDeletedIsNeitherOverwrittenNorMadeAgain) {
    const QString changed = "O funcionário TEMP foi alterado em outra estação; nada foi gravado.";
    const QString deleted = "O funcionário TEMP foi excluído em outra estação; nada foi gravado.";
    // The hash is made beforehand because the other station's change is plain SQL and has to write
    // a value the login can verify.
    const QString newHash = OperatorStore::hashPassword("nova1");
    // One change made elsewhere and the screen action that meets it. Params are bound to the
    // placeholders in otherStation. In the cases where TEMP is gone, rows is 0 and the login and
    // stored-right fields are not used.
    struct Case {
        const char* what;
        const char* otherStation;
        Params params;
        const char* button;  // Command16 saves, Command11 deletes
        QString said;
        int rows;               // TEMP's rows after
        QString storedCaixa;    // the "Caixa" right stored after
        const char* loginWith;  // the password that logs TEMP in after
        QString shownName;
        QString shownCaixa;
    };
    const Case cases[] = {
        {"a right granted, then saved",
         "UPDATE a1 SET p5 = 'Sim' WHERE a1 = 'TEMP' AND p4 = ?",
         {p::kCashBook},
         "Command16",
         changed,
         13,
         "Sim",
         "temp1",
         "TEMP",
         "Sim"},
        {"a new password, then saved",
         "UPDATE a1 SET a2 = ? WHERE a1 = 'TEMP'",
         {newHash},
         "Command16",
         changed,
         13,
         "Não",
         "nova1",
         "TEMP",
         "Não"},
        {"deleted, then saved",
         "DELETE FROM a1 WHERE a1 = 'TEMP'",
         {},
         "Command16",
         deleted,
         0,
         "",
         "",
         "",
         "Não"},
        {"a right granted, then deleted",
         "UPDATE a1 SET p5 = 'Sim' WHERE a1 = 'TEMP' AND p4 = ?",
         {p::kCashBook},
         "Command11",
         changed,
         13,
         "Sim",
         "temp1",
         "TEMP",
         "Sim"},
        {"deleted, then deleted",
         "DELETE FROM a1 WHERE a1 = 'TEMP'",
         {},
         "Command11",
         deleted,
         0,
         "",
         "",
         "",
         "Não"},
    };
    // Set as the default because the deletion cases ask for confirmation in the middle of the
    // loop; the question is not what is being tested here.
    dialogs.defaultAnswer = Dialogs::Answer::Yes;  // "Confirma exclusão?"
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one database, so TEMP is removed first and then saved with known data.
        // Otherwise the rights and password left by the previous case would carry over.
        Database::open("a5us.Mdb").execute("DELETE FROM a1 WHERE a1 = 'TEMP'");
        OperatorRecord temp = operatorWith("TEMP", {p::kGate});
        temp.city = "Niterói";
        ASSERT_EQ(OperatorStore::save(temp, "temp1"), OperatorStore::SaveResult::Saved);
        // Novo drops whatever the previous case left loaded, so that filling in the name loads the
        // freshly saved TEMP.
        click("Command8");
        fill(name, "TEMP");
        ASSERT_EQ(test::control<QLineEdit>(window, "A6")->text(), "Niterói");
        // The city and the gate right are edited on the screen only. Neither may reach the store,
        // and both must be gone from the screen after the refusal.
        fill(test::control<QLineEdit>(window, "A6"), "Rio");
        toggle(5);  // "Entrada e saída" refused on the screen
        // This has to come after the load and before the click: the screen then holds the operator
        // as it was, while the table already differs.
        Database::open("a5us.Mdb").execute(c.otherStation, c.params);
        dialogs.clear();
        click(c.button);
        // The last dialog is compared because a deletion shows its confirmation question first.
        EXPECT_EQ(dialogs.lastText().toStdString(), c.said.toStdString());
        EXPECT_EQ(rowsOf("TEMP"), c.rows);
        if (c.rows > 0) {
            const auto stored = OperatorStore::findByName("TEMP");
            ASSERT_TRUE(stored);
            // City and gate right still have their first values, and "Caixa" has what the other
            // station wrote, so the refused action wrote nothing.
            EXPECT_EQ(stored->city, "Niterói");
            EXPECT_EQ(stored->rights[5].mark, "Sim");
            EXPECT_EQ(stored->rights[8].mark, c.storedCaixa);
            EXPECT_EQ(OperatorLogin::check(c.loginWith).name, "TEMP");
        }
        EXPECT_EQ(name->currentText(), c.shownName);
        EXPECT_EQ(test::control<QLineEdit>(window, "A6")->text(),
                  c.shownName.isEmpty() ? "" : "Niterói");
        EXPECT_EQ(right(8), c.shownCaixa);
        // The gate mark was switched off before the click. "Sim" here shows that the screen was
        // filled again from the store; with TEMP deleted, the emptied screen shows "Não".
        EXPECT_EQ(right(5), c.shownName.isEmpty() ? "Não" : "Sim");
    }
}

// The login renews a password hash made with older parameters: a change of the operator's rows,
// which the screen that loaded the operator before meets as such once. The renewal stands, the
// screen shows the operator anew, and its saves from there are its own.
TEST_F(OperatorsWindowTest, ALoginsRenewedHashRefusesTheScreensSaveOnceAndStillLogsIn) {
    char older[crypto_pwhash_STRBYTES];
    // Login ignores letter case by hashing the case-folded password, so a hash made by hand has to
    // start from the folded text too.
    const QByteArray folded = QString("temp1").toCaseFolded().toUtf8();
    // The limits are chosen to differ from those the program hashes with in these tests; otherwise
    // the login would see no need to renew the hash.
    ASSERT_EQ(crypto_pwhash_str_alg(older, folded.constData(), folded.size(),
                                    crypto_pwhash_OPSLIMIT_MIN + 1, crypto_pwhash_MEMLIMIT_MIN * 2,
                                    crypto_pwhash_ALG_ARGON2ID13),
              0);
    ASSERT_EQ(OperatorStore::save(operatorWith("TEMP", {p::kGate}), "temp1"),
              OperatorStore::SaveResult::Saved);
    Database::open("a5us.Mdb")
        .execute("UPDATE a1 SET a2 = ? WHERE a1 = 'TEMP'", {QString::fromLatin1(older)});
    // The load has to come before the login below, so that the screen still remembers the old hash
    // when the renewal changes the rows.
    fill(name, "TEMP");
    ASSERT_EQ(OperatorLogin::check("TEMP1").name, "TEMP");  // renews the hash
    const QString renewed =
        scalar("a5us.Mdb", "SELECT a2 FROM a1 WHERE a1 = 'TEMP' LIMIT 1").toString();
    // Confirms that the login really replaced the hash; without this the refusal expected below
    // would have no cause.
    ASSERT_FALSE(PasswordHash::needsRehash(renewed));

    fill(test::control<QLineEdit>(window, "A6"), "Rio");
    click("Command16");
    EXPECT_EQ(dialogs.lastText(),
              "O funcionário TEMP foi alterado em outra estação; nada foi gravado.");
    // All 13 rows carry the renewed hash: the renewal reached every row, and the refused save did
    // not put the old one back.
    EXPECT_EQ(scalar("a5us.Mdb", "SELECT count(*) FROM a1 WHERE a2 = ?", {renewed}).toInt(), 13);
    // TEMP was saved without a city, so the empty box shows that the screen was loaded again and
    // the typed city dropped.
    EXPECT_EQ(test::control<QLineEdit>(window, "A6")->text(), "");
    // Two saves in a row: the first shows that the reload cleared the conflict, the second that
    // the screen does not take its own save for a change made elsewhere.
    for (const char* city : {"Rio", "Niterói"}) {
        test::control<QLineEdit>(window, "A6")->setText(city);
        click("Command16");
        EXPECT_EQ(dialogs.lastText(), "Operação realizada.");
        ASSERT_TRUE(OperatorStore::findByName("TEMP"));
        EXPECT_EQ(OperatorStore::findByName("TEMP")->city, city);
    }
    // The password box was empty in both saves, so the password must still be the one from the
    // start.
    EXPECT_EQ(OperatorLogin::check("temp1").name, "TEMP");
}

}  // namespace
