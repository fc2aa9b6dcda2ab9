/*
 * Drives the monthly customer register through its own widgets and then compares what the window
 * shows with what MonthlyRegister and the database files hold. The fixture stores two customers
 * and opens the window; the tests type, move the focus, click buttons or trigger menu entries, and
 * read the grids back. The order matters: a name is loaded when its box is left, and the answer to
 * a dialog is queued before the command that raises it. Other stations are played by writing to or
 * locking the same files while the window stays open.
 */
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>

#include "catalogues/VehicleModels.h"
#include "data/Database.h"
#include "gate/PlateLookup.h"
#include "monthly/FeeReceipts.h"
#include "monthly/MonthlyRegister.h"
#include "monthly/PaidAtTheDesk.h"
#include "shell/common/Guard.h"
#include "support/ZelvoraTest.h"

namespace zelvora {
namespace {

using namespace test;

// Fills a record with the texts as they would be stored, not as they are shown. Fields left out,
// such as the city and the telephones, stay empty, and later tests compare against that.
MonthlyCustomerRecord stored(const QString& name, const QString& plate, const QString& fee) {
    MonthlyCustomerRecord r;
    r.name = name;
    r.plate = plate;
    r.model = "GOL";
    r.dueDay = "10";
    r.fee = fee;
    r.status = "ATIVO";
    return r;
}

class MonthlyRegisterWindowTest : public ZelvoraTest {
  protected:
    // The models and customers must be stored before the window opens, because the opening test
    // expects its lists to be filled already.
    void SetUp() override {
        ZelvoraTest::SetUp();
        VehicleModels::add("GOL");
        VehicleModels::add("UNO");
        // Carla has one plate row and one installment, so a test can tell whether rows followed
        // the right name. The customer below has neither.
        MonthlyRegister::save(stored("Carla", "CCC3333", "200"), {{"CCC3333", "GOL"}},
                              {{QString(), "10/03/2026", "200,00", "Em aberto"}});
        // The lower-case name and the unformatted fee are deliberate inputs: the first shows that
        // the list sorts without regard to capitals, the second that display and storage differ.
        MonthlyRegister::save(stored("bruno", "BBB2222", "1234,5"), {}, {});
        window = open("CADASTRO");
        // A fatal failure here makes the test framework skip the test body, so no test runs with a
        // null window.
        ASSERT_NE(window, nullptr);
    }
    // Finds a control of the window by its object name. The type defaults to a line edit and has
    // to be given for anything else.
    template <typename T = QLineEdit>
    T* box(const char* name) {
        return control<T>(window, name);
    }
    QComboBox* name() { return box<QComboBox>("A1"); }
    // Triggers the entry directly, which moves no focus: a box being typed in is still focused
    // when the command runs. A failed assertion leaves only this helper, and the calling test goes
    // on.
    void menu(const char* objectName) {
        auto* action = window->findChild<QAction*>(objectName);
        ASSERT_NE(action, nullptr) << objectName;
        action->trigger();
        settle();
    }
    void click(const char* button) { mouseClick(box<QPushButton>(button)); }
    // Reads one grid column from top to bottom; an empty grid gives an empty list. Each row needs
    // an item in that column, since the item is dereferenced unchecked.
    QStringList column(const char* grid, int col) {
        QStringList cells;
        auto* g = box<QTableWidget>(grid);
        for (int r = 0; r < g->rowCount(); ++r) cells << g->item(r, col)->text();
        return cells;
    }
    // Loads a customer as an operator does. Setting the text is not enough: the load comes when
    // the focus leaves the name box, hence the move to another box at the end.
    void chooseName(const QString& text) {
        focus(name());
        name()->setEditText(text);
        focus(box("a12"));
    }
    // Sets the amount, the first due date and the number of installments as text, without giving
    // those boxes the focus. An empty count is allowed, to test the refusal.
    void schedule(const QString& amount, const QString& first, const QString& count) {
        box("mm1")->setText(amount);
        box("mm2")->setText(first);
        box("mm3")->setText(count);
    }

    QWidget* window = nullptr;
};

TEST_F(MonthlyRegisterWindowTest, OpensWithTheListsAndTheCustomerList) {
    EXPECT_EQ(window->windowTitle(), "Cadastro de Mensalistas");
    auto* tabs = box<QTabWidget>("SSTab1");
    EXPECT_EQ(tabs->tabText(2), " 03- Mensalidades");
    EXPECT_EQ(box("A17")->text(), "0,00");
    EXPECT_EQ(box<QComboBox>("X1")->currentText(), "ATIVO");
    EXPECT_EQ(box<QComboBox>("A16")->itemText(1), "UNO");
    EXPECT_EQ(box("mm2")->text(), "15/03/2026");
    EXPECT_EQ(name()->count(), 2);
    // Sorted without regard to capitals: by character code, "Carla" would come before "bruno".
    EXPECT_EQ(column("Grid2", 0), (QStringList{"bruno", "Carla"}));
    // The list puts a hyphen into plates that were stored without one.
    EXPECT_EQ(column("Grid2", 2), (QStringList{"BBB-2222", "CCC-3333"}));
    EXPECT_EQ(column("Grid2", 4), (QStringList{"1.234,50", "200,00"}));
    EXPECT_EQ(box<QLabel>("T1")->text(), "2");
    // The total of the fees listed: 1.234,50 + 200,00 = 1.434,50.
    EXPECT_EQ(box<QLabel>("tt")->text(), "1.434,50");
    for (const char* entry : {"bbb", "ggg", "FDRRR", "fvg", "ff", "edrt"})
        EXPECT_NE(window->findChild<QAction*>(entry), nullptr) << entry;
    EXPECT_EQ(window->findChild<QAction*>("ff")->text(),
              "Emissão de recibos para todos (F.Continuo)");
}

TEST_F(MonthlyRegisterWindowTest, TheNameSearchIsExactAndAPlateIsOnePlateHoweverTyped) {
    // Each case fills one search box, presses its button and lists the names the grid must then
    // show.
    struct Case {
        const char* button;
        const char* box;
        QString typed;
        QStringList names;
    };
    // The name search respects capitals, unlike the name box of the register, where "CARLA" loads
    // Carla. An empty plate finds nobody instead of listing everybody.
    const QList<Case> cases = {
        {"Command2", "Combo1", "Carla", {"Carla"}},
        {"Command2", "Combo1", "carla", {}},
        {"Command2", "Combo1", "Bruno", {}},
        {"Command4", "pp", "CCC3333", {"Carla"}},
        {"Command4", "pp", "ccc3333", {"Carla"}},
        {"Command4", "pp", "CCC-3333", {"Carla"}},
        {"Command4", "pp", "", {}},
    };
    for (const Case& c : cases) {
        if (QString(c.box) == "Combo1")
            box<QComboBox>("Combo1")->setEditText(c.typed);
        else
            box("pp")->setText(c.typed);
        click(c.button);
        EXPECT_EQ(column("Grid2", 0), c.names) << c.typed.toStdString();
        EXPECT_EQ(box<QLabel>("T1")->text(), QString::number(c.names.size()));
    }
    // A plate that stands only among the plate rows is not searched.
    MonthlyRegister::save(stored("Dora", "DDD4444", "1"), {{"EEE5555", "UNO"}}, {});
    // EEE5555 is only in Dora's plate rows; her main plate is DDD4444, and that is the one
    // searched.
    box("pp")->setText("EEE5555");
    click("Command4");
    EXPECT_TRUE(column("Grid2", 0).isEmpty());
    EXPECT_EQ(box<QLabel>("tt")->text(), "0,00");
}

// The plate search box takes the old plates and the Mercosul ones, typed key by key in any way,
// and finds the customer whose main plate it is, however that was stored.
TEST_F(MonthlyRegisterWindowTest, ThePlateSearchTakesMercosulPlates) {
    // One plate is stored without a hyphen and the next with one, so the search has to ignore the
    // separator on the stored side as well as in the typed text.
    MonthlyRegister::save(stored("Eva", "ABC1D23", "1"), {{"ABC1D23", "UNO"}}, {});
    MonthlyRegister::save(stored("Fabio", "FGH-2J45", "1"), {{"FGH-2J45", "UNO"}}, {});
    // The page with the search box must be in front before the box can take the focus and the
    // keys.
    box<QTabWidget>("SSTab1")->setCurrentIndex(1);
    const std::pair<const char*, QStringList> cases[] = {
        {"ABC1D23", {"Eva"}},   {"abc1d23", {"Eva"}},    {"ABC-1D23", {"Eva"}},
        {"fgh2j45", {"Fabio"}}, {"FGH 2J45", {"Fabio"}}, {"ABC1D24", {}},
    };
    for (const auto& [typed, names] : cases) {
        SCOPED_TRACE(typed);
        focus(box("pp"));
        box("pp")->clear();
        typeInto(box("pp"), typed);
        // The box only turns letters to capitals. A hyphen or space stays visible, as in "FGH
        // 2J45", and is disregarded when searching.
        EXPECT_EQ(box("pp")->text(), QString(typed).toUpper());
        click("Command4");
        EXPECT_EQ(column("Grid2", 0), names);
    }
}

TEST_F(MonthlyRegisterWindowTest, LoadingAnUnknownNameKeepsTheBoxesAndEmptiesTheGrids) {
    // The load ignores capitals and puts the stored spelling, "Carla", into the name box.
    chooseName("CARLA");
    EXPECT_EQ(name()->currentText(), "Carla");
    EXPECT_EQ(box("A15")->text(), "CCC3333");
    EXPECT_EQ(column("Grid1", 0), QStringList{"CCC3333"});
    EXPECT_EQ(column("Grid3", 0), QStringList{"10/03/2026"});
    chooseName("Nova Pessoa");
    EXPECT_EQ(name()->currentText(), "Nova Pessoa");
    // Only the grids are emptied for an unknown name. The plate box still holds Carla's plate, so
    // a new customer starts from the boxes left on the screen.
    EXPECT_EQ(box("A15")->text(), "CCC3333");
    EXPECT_TRUE(column("Grid1", 0).isEmpty());
    EXPECT_TRUE(column("Grid3", 0).isEmpty());
}

TEST_F(MonthlyRegisterWindowTest, AFailedLoadNeverShowsACustomersRowsUnderAnotherName) {
    // Marks the installment as paid behind the window's back, so that the row can be recognised
    // after each failed load and save.
    Database::open("mensa2.MDB").execute("UPDATE cada SET status = 'Pago'");
    // Loading reads the installments, the plates and the customer from three files. Each is locked
    // in turn, because a failure at any of them must leave the whole screen unchanged.
    for (const char* busy : {"mensa2.MDB", "PLACA.MDB", "CADA.mdb"}) {
        SCOPED_TRACE(busy);
        dialogs.clear();
        // Carla is loaded before the lock is taken; otherwise her own load would be the one that
        // fails.
        chooseName("Carla");
        {
            // Another station holds the file while the new name is loaded.
            Database holder = Database::open(busy);
            // The exclusive transaction keeps the window's connection from reading the file. The
            // holder goes out of scope at the end of the block, before the save below needs the
            // same file.
            holder.execute("BEGIN EXCLUSIVE");
            chooseName("Novo Cliente");
            EXPECT_EQ(dialogs.lastText(), busyFileText(busy));
        }
        // The screen is as it was before the name changed: Carla with her rows.
        EXPECT_EQ(name()->currentText(), "Carla");
        EXPECT_EQ(column("Grid1", 0), QStringList{"CCC3333"});
        EXPECT_EQ(column("Grid3", 2), QStringList{"Pago"});
        // The save must act on the restored name. If the new name were still in force, Carla's
        // plate and paid installment would be written under it.
        menu("mnuGrava");
        EXPECT_FALSE(MonthlyRegister::find("Novo Cliente"));
        EXPECT_TRUE(MonthlyRegister::plates("Novo Cliente").isEmpty());
        EXPECT_TRUE(MonthlyRegister::installments("Novo Cliente").isEmpty());
        EXPECT_EQ(MonthlyRegister::plates("Carla").size(), 1);
        ASSERT_EQ(MonthlyRegister::installments("Carla").size(), 1);
        EXPECT_EQ(MonthlyRegister::installments("Carla")[0].status, "Pago");
    }
}

// A name typed over a loaded customer, the save given while the name box still has the focus:
// the menu saves what the picture button saves, and a customer's plates and installments are
// never stored under another name.
struct TypedOverCase {
    // Also becomes the suffix of the test's name, so it must be unique and hold only letters,
    // digits or underscores.
    const char* what;
    const char* command;   // the menu entry or the picture button
    QString typed;         // typed over Carla, the name box keeping the focus
    QString stored;        // the name the save stores
    int plates;            // the stored name's plate rows
    QStringList statuses;  // the stored name's installments
    QString fee;           // the stored name's fee
};

// The test framework finds this function through the namespace of its argument and prints the case
// by its label in failure messages instead of as raw bytes.
void PrintTo(const TypedOverCase& c, std::ostream* os) {
    *os << c.what;
}

class MonthlyRegisterTypedOverTest : public MonthlyRegisterWindowTest,
                                     public ::testing::WithParamInterface<TypedOverCase> {};

TEST_P(MonthlyRegisterTypedOverTest, SavesTheRowsOfTheNameInTheBox) {
    const TypedOverCase& c = GetParam();
    // The status has to change before the load, so that the window itself holds the paid row when
    // the name is typed over.
    Database::open("mensa2.MDB").execute("UPDATE cada SET status = 'Pago'");
    chooseName("Carla");
    ASSERT_EQ(column("Grid1", 0), QStringList{"CCC3333"});
    ASSERT_EQ(column("Grid3", 2), QStringList{"Pago"});
    focus(name());
    // No focus change follows, so the load has not happened when the command starts. The save has
    // to deal with the typed name first.
    name()->setEditText(c.typed);
    dialogs.clear();
    // The prefix picks the route: a menu entry leaves the focus in the name box, while a mouse
    // click on the button takes it away.
    if (QString(c.command).startsWith("mnu"))
        menu(c.command);
    else
        click(c.command);
    EXPECT_EQ(dialogs.lastText(), "Operação realizada.");

    const auto record = MonthlyRegister::find(c.stored);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->name, c.stored);
    // The fee tells which boxes were saved: "200" means Carla's were kept, "1234,5" means the
    // other customer was loaded first.
    EXPECT_EQ(record->fee, c.fee);
    EXPECT_EQ(MonthlyRegister::plates(c.stored).size(), c.plates);
    QStringList statuses;
    for (const FeeInstallmentRecord& i : MonthlyRegister::installments(c.stored))
        statuses << i.status;
    EXPECT_EQ(statuses, c.statuses);
    // Carla's plate and paid installment stand once, under her name alone: the gate names her.
    EXPECT_EQ(scalar("PLACA.MDB", "SELECT COUNT(*) FROM PLACA WHERE A2 = 'CCC3333'").toInt(), 1);
    // Counts over the whole table, so a copy of the paid installment under a second name would
    // show up as 2.
    EXPECT_EQ(scalar("mensa2.MDB", "SELECT COUNT(*) FROM cada WHERE status = 'Pago'").toInt(), 1);
    EXPECT_TRUE(
        MonthlyRegister::sameCustomer(PlateLookup::monthlyPlate("CCC3333")->customerName, "Carla"));
    // The window shows the rows of the name saved.
    EXPECT_EQ(column("Grid1", 0).size(), c.plates);
    EXPECT_EQ(column("Grid3", 2), c.statuses);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, MonthlyRegisterTypedOverTest,
    ::testing::Values(
        // A new name: loaded first (nothing stored), so it is saved with Carla's boxes and no rows.
        TypedOverCase{"NewNameFromTheMenu", "mnuGrava", "Nova Pessoa", "Nova Pessoa", 0, {}, "200"},
        TypedOverCase{
            "NewNameFromTheButton", "Command16", "Nova Pessoa", "Nova Pessoa", 0, {}, "200"},
        // Another stored customer: loaded first, saved as stored.
        TypedOverCase{"OtherCustomerFromTheMenu", "mnuGrava", "bruno", "bruno", 0, {}, "1234,5"},
        TypedOverCase{"OtherCustomerFromTheButton", "Command16", "bruno", "bruno", 0, {}, "1234,5"},
        // The same customer in other capitals: no load, the name stored as typed with its rows.
        TypedOverCase{"SameCustomerFromTheMenu", "mnuGrava", "CARLA", "CARLA", 1, {"Pago"}, "200"}),
    [](const ::testing::TestParamInfo<TypedOverCase>& info) { return info.param.what; });

TEST_F(MonthlyRegisterWindowTest, TheFeeIsShownFormattedAndStoredAsTyped) {
    chooseName("bruno");
    EXPECT_EQ(box("A17")->text(), "1.234,50");
    menu("mnuGrava");
    // The box shows 1.234,50, but saving without an edit must not write that formatted text back
    // over "1234,5".
    EXPECT_EQ(MonthlyRegister::find("bruno")->fee, "1234,5");
}

// The save applies the rules of the box being typed in, whether it comes from the menu (the box
// keeps the focus) or from the picture button (the box is left for it).
TEST_F(MonthlyRegisterWindowTest, TheSaveAppliesTheRulesOfTheBoxBeingTyped) {
    struct Case {
        const char* box;
        QString typed;
        // Picks the field to compare, so that one loop can check the fee, the due day and the
        // plate.
        std::function<QString(const MonthlyCustomerRecord&)> stored;
        QString expected;
    };
    // Leaving rules at work: an empty fee becomes "0", a one-digit day gets a leading zero, and
    // plate letters become capitals.
    const QList<Case> cases = {
        {"A17", "", [](const MonthlyCustomerRecord& r) { return r.fee; }, "0"},
        {"A10", "5", [](const MonthlyCustomerRecord& r) { return r.dueDay; }, "05"},
        {"A15", "abc1234", [](const MonthlyCustomerRecord& r) { return r.plate; }, "ABC1234"},
    };
    chooseName("bruno");
    for (const char* command : {"mnuGrava", "Command16"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(command) + " " + c.box);
            focus(box(c.box));
            // The box already holds a value, and typing into it without clearing would add to that
            // text.
            box(c.box)->clear();
            typeInto(box(c.box), c.typed);
            if (QString(command).startsWith("mnu"))
                menu(command);
            else
                click(command);
            EXPECT_EQ(c.stored(*MonthlyRegister::find("bruno")), c.expected);
        }
    }
    // Moving to another box lets the fee, stored as "0", appear in its formatted form.
    focus(box("A10"));
    EXPECT_EQ(box("A17")->text(), "0,00");
}

TEST_F(MonthlyRegisterWindowTest, ScheduleButtonChecksAsksAndBuilds) {
    chooseName("Carla");
    box<QTabWidget>("SSTab1")->setCurrentIndex(2);
    // The amount comes from Carla's fee when she is loaded.
    EXPECT_EQ(box("mm1")->text(), "200,00");  // shown formatted while not focused
    EXPECT_EQ(box("mm3")->text(), "0");

    // A missing count is refused before any confirmation is asked, so no answer is queued here.
    schedule("150", "15/11/2024", "");
    click("Command5");
    EXPECT_EQ(dialogs.lastText(), "Sem número de parcelas.");

    schedule("150", "15/11/2024", "3");
    dialogs.answerNo();
    click("Command5");
    EXPECT_EQ(dialogs.lastText(), "Confirma lançamento?");
    EXPECT_EQ(column("Grid3", 0), QStringList{"10/03/2026"});

    // Day 31 is refused only after the question is answered with yes, and the existing row must
    // survive the refusal.
    schedule("150", "31/11/2024", "3");
    dialogs.answerYes();
    click("Command5");
    EXPECT_EQ(dialogs.lastText(), "O vencimento não pode ser  dia 31, mude para 30 ou 01.");
    EXPECT_EQ(column("Grid3", 0), QStringList{"10/03/2026"});

    schedule("150", "15/11/2024", "3");
    dialogs.answerYes();
    click("Command5");
    // The new schedule replaces the old row. Due dates advance by one month and carry over the
    // year: 15/11/2024, 15/12/2024, 15/01/2025.
    EXPECT_EQ(column("Grid3", 0), (QStringList{"15/11/2024", "15/12/2024", "15/01/2025"}));
    EXPECT_EQ(column("Grid3", 1), (QStringList{"150,00", "150,00", "150,00"}));
    EXPECT_EQ(column("Grid3", 2), (QStringList{"Em aberto", "Em aberto", "Em aberto"}));

    // A double click removes a row without a question.
    dialogs.clear();
    auto* grid = box<QTableWidget>("Grid3");
    // Emits the grid's signal for row 1, the middle one, so the December installment is the one
    // that goes.
    emit grid->cellDoubleClicked(1, 0);
    settle();
    EXPECT_EQ(column("Grid3", 0), (QStringList{"15/11/2024", "15/01/2025"}));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(MonthlyRegisterWindowTest, SaveWithoutInstallmentsWarnsAndKeepsTheLedger) {
    chooseName("Carla");
    auto* grid = box<QTableWidget>("Grid3");
    // Removes Carla's only installment from the grid, but not from the database.
    emit grid->cellDoubleClicked(0, 0);
    settle();
    box("a8")->setText("9999-0000");
    menu("mnuGrava");
    EXPECT_EQ(dialogs.texts(),
              (QStringList{"Aviso: Não foi lançado nenhuma parcela para o mensalista.",
                           "Operação realizada."}));
    EXPECT_EQ(MonthlyRegister::find("Carla")->phone1, "9999-0000");
    // An empty grid does not erase stored installments: the telephone is written, and the
    // installment stays as it was.
    EXPECT_EQ(MonthlyRegister::installments("Carla").size(), 1);
}

TEST_F(MonthlyRegisterWindowTest, SavingWithAnEmptyNameDoesNothing) {
    menu("mnuGrava");
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(MonthlyRegister::names().size(), 2);
}

TEST_F(MonthlyRegisterWindowTest, AFailedSaveSaysSoAndWritesNothing) {
    chooseName("Carla");
    box("A5")->setText("Recife");
    // The trigger makes the plate insert fail in the middle of a save that also covers the
    // customer's record, kept in another file.
    Database::open("PLACA.MDB")
        .executeScript(
            "CREATE TRIGGER refuse BEFORE INSERT ON PLACA "
            "BEGIN SELECT RAISE(ABORT, 'falha'); END;");
    menu("mnuGrava");
    EXPECT_EQ(dialogs.lastText(), "Operação não realizada.");
    // The city typed must not be stored either: a failure in one file undoes or prevents the
    // writes in the others.
    EXPECT_EQ(MonthlyRegister::find("Carla")->city, "");
    EXPECT_EQ(MonthlyRegister::plates("Carla").size(), 1);
}

// This window shows Carla with her one installment; another station gives her a new schedule and
// takes the payment of its last installment, or deletes her. A telephone typed here and saved, or
// the deletion, is refused, names her, writes nothing, and the window shows her as stored (cleared
// when she is gone); a save given then writes.
TEST_F(MonthlyRegisterWindowTest, ASaveOrDeletionOverAnotherStationsWriteIsRefused) {
    const QString changed =
        "O cliente mensalista Carla foi alterado em outra estação; nada foi gravado.";
    const QString deleted =
        "O cliente mensalista Carla foi excluído em outra estação; nada foi gravado.";
    // Replaces the schedule and pays the last installment that the save returned, the one due
    // 10/06/2026. That is why only the third status is "Pago" later on.
    const auto newSchedule = [] {
        const auto made =
            MonthlyRegister::save(stored("Carla", "CCC3333", "200"), {{"CCC3333", "GOL"}},
                                  {{QString(), "10/04/2026", "100,00", "Em aberto"},
                                   {QString(), "10/05/2026", "100,00", "Em aberto"},
                                   {QString(), "10/06/2026", "100,00", "Em aberto"}});
        payAtTheDesk("Carla", made.installments.last(), "CCC3333");
    };
    struct Case {
        const char* what;
        std::function<void()> otherStation;
        const char* command;  // save or delete
        QString said;
        QStringList shownAfter;  // the due dates shown after the refusal
    };
    // The last case removes only the customer's record and leaves her plates and installments.
    // That still counts as a deletion, and the leftover rows must not be shown.
    const QList<Case> cases = {
        {"new schedule, save",
         newSchedule,
         "Command16",
         changed,
         {"10/04/2026", "10/05/2026", "10/06/2026"}},
        {"new schedule, delete",
         newSchedule,
         "Command11",
         changed,
         {"10/04/2026", "10/05/2026", "10/06/2026"}},
        {"deleted, save", [] { MonthlyRegister::remove("Carla"); }, "Command16", deleted, {}},
        {"her record deleted, her rows left, save",
         [] { exec("CADA.mdb", "DELETE FROM CADA WHERE A1 = 'Carla'"); },
         "Command16",
         deleted,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the same stored state. The cash table is emptied too, since its
        // row count is checked below.
        exec("CADA.mdb", "DELETE FROM CADA WHERE A1 = 'Carla'");
        exec("PLACA.MDB", "DELETE FROM PLACA");
        exec("mensa2.MDB", "DELETE FROM cada");
        exec("Caixa.Mdb", "DELETE FROM Cada");
        MonthlyRegister::save(stored("Carla", "CCC3333", "200"), {{"CCC3333", "GOL"}},
                              {{QString(), "10/03/2026", "200,00", "Em aberto"}});
        // Clears the window first, because typing the name of the customer already shown would not
        // load her again.
        menu("mnuNovo");
        chooseName("Carla");
        ASSERT_EQ(column("Grid3", 0), QStringList{"10/03/2026"});
        c.otherStation();
        // Taken after the other station's write, so the comparisons below prove that the refused
        // command changed nothing on top of it.
        const auto record = MonthlyRegister::find("Carla");
        const auto plates = MonthlyRegister::plates("Carla");
        const auto installments = MonthlyRegister::installments("Carla");

        focus(box("a9"));
        typeInto(box("a9"), "9999-8888");
        dialogs.clear();
        // Only the deletion asks a question. It is answered with yes, so the refusal comes after
        // the confirmation.
        if (QString(c.command) == "Command11") dialogs.answerYes();  // "Confirma exclusão?"
        click(c.command);
        EXPECT_EQ(dialogs.lastText(), c.said);
        EXPECT_EQ(MonthlyRegister::find("Carla"), record);
        EXPECT_EQ(MonthlyRegister::plates("Carla"), plates);
        EXPECT_EQ(MonthlyRegister::installments("Carla"), installments);
        // The single cash row is the other station's payment; in the cases where she was deleted,
        // nothing was paid.
        EXPECT_EQ(count("Caixa.Mdb", "Cada"), record ? 1 : 0);
        EXPECT_EQ(column("Grid3", 0), c.shownAfter);
        // The telephone typed before the refusal is dropped, because the window now shows the
        // stored data.
        EXPECT_EQ(box("a9")->text(), "");
        EXPECT_EQ(name()->currentText(), record ? "Carla" : "");
        if (!record) continue;
        EXPECT_EQ(column("Grid3", 2), (QStringList{"Em aberto", "Em aberto", "Pago"}));

        // Shown as stored, the telephone typed again is saved and the payment stays.
        focus(box("a9"));
        typeInto(box("a9"), "9999-8888");
        click("Command16");
        EXPECT_EQ(dialogs.lastText(), "Operação realizada.");
        EXPECT_EQ(MonthlyRegister::find("Carla")->phone2, "9999-8888");
        // The comparison includes the paid status, so the second save must not have reopened the
        // installment.
        EXPECT_EQ(MonthlyRegister::installments("Carla"), installments);
    }
}

TEST_F(MonthlyRegisterWindowTest, PlateRowsAddAndComeBack) {
    auto* plate = box("A15");
    focus(plate);
    typeInto(plate, "abc1234");
    box<QComboBox>("A16")->setEditText("GOL");
    click("Command1");
    EXPECT_EQ(column("Grid1", 0), QStringList{"ABC1234"});
    EXPECT_EQ(column("Grid1", 1), QStringList{"GOL"});
    click("Command1");  // the same plate twice is allowed
    EXPECT_EQ(column("Grid1", 0).size(), 2);
    plate->clear();
    click("Command1");  // an empty plate adds nothing
    EXPECT_EQ(column("Grid1", 0).size(), 2);

    auto* grid = box<QTableWidget>("Grid1");
    // A double click moves the row back into the entry box. Of the two equal rows only one is
    // taken out.
    emit grid->cellDoubleClicked(0, 0);
    settle();
    EXPECT_EQ(plate->text(), "ABC1234");
    EXPECT_EQ(column("Grid1", 0), QStringList{"ABC1234"});
}

TEST_F(MonthlyRegisterWindowTest, ClearingTheEntryCountsAsksThePasswordThenTheQuestion) {
    // Writes to mensa.MDB, which holds the entries, not to mensa2.MDB, where the installments are.
    auto addEntry = [] {
        Database::open("mensa.MDB")
            .execute(
                "INSERT INTO cada (data, entrada, placa, qt) VALUES ('2026-03-01', '08:00', 'X', "
                "1)");
    };
    auto entries = [] {
        return Database::open("mensa.MDB").scalar("SELECT COUNT(*) FROM cada").toInt();
    };
    addEntry();
    dialogs.type("errada");
    menu("mnuManutencao");
    // One dialog only: after a wrong password the confirmation is never asked. It is an assertion
    // because the lines below index the first dialog.
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text,
              "Digite a senha para zerar todas as entradas de mensalistas");
    EXPECT_EQ(dialogs.shown()[0].caption, "Senha");
    EXPECT_TRUE(dialogs.shown()[0].masked);

    dialogs.type(kDeletionPassword);
    dialogs.answerNo();
    menu("mnuManutencao");
    EXPECT_EQ(dialogs.lastText(), "Confirma exclusão?");
    // The right password alone deletes nothing; the entry stays until the question is answered
    // with yes.
    EXPECT_EQ(entries(), 1);

    dialogs.type(kDeletionPassword);
    dialogs.answerYes();
    menu("mnuManutencao");
    EXPECT_EQ(entries(), 0);
}

TEST_F(MonthlyRegisterWindowTest, ModelAndCalendarButtons) {
    // The model window is shown modal; the register's model list is not refreshed after it.
    onModal([](QDialog* dialog) {
        EXPECT_EQ(dialog->objectName(), "CDFUN");
        VehicleModels::add("KA");
        dialog->close();
    });
    click("Command3");
    // The list still has the two models of the fixture, although a third was stored while the
    // dialog was open.
    EXPECT_EQ(box<QComboBox>("A16")->count(), 2);

    box<QTabWidget>("SSTab1")->setCurrentIndex(2);
    box("mm2")->setText("10/08/2026");
    onModal([](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Data");
        QWidget* days = control<QWidget>(dialog, "picMonth");
        // Right moves from 10/08/2026 to the next day and Return accepts it; in the second visit
        // Escape leaves the box unchanged.
        press(days, Qt::Key_Right);
        press(days, Qt::Key_Return);
    });
    click("Command6");
    EXPECT_EQ(box("mm2")->text(), "11/08/2026");
    onModal([](QDialog* dialog) { press(control<QWidget>(dialog, "picMonth"), Qt::Key_Escape); });
    click("Command6");
    EXPECT_EQ(box("mm2")->text(), "11/08/2026");
}

TEST_F(MonthlyRegisterWindowTest, ACustomerTypedSavedFoundAndDeleted) {
    // Typed as an operator would: name, fee, due day, two plates and a schedule.
    focus(name());
    typeInto(name(), "Eva Lima");
    focus(box("A17"));
    // Selects the "0,00" already in the box, so that the typing replaces it.
    box("A17")->selectAll();
    typeInto(box("A17"), "180.5");
    focus(box("A10"));
    typeInto(box("A10"), "7");
    focus(box("A15"));
    typeInto(box("A15"), "eva1111");
    box<QComboBox>("A16")->setEditText("UNO");
    click("Command1");
    // The plate stays in the box after being added, so it is selected for the second one to
    // overwrite it.
    box("A15")->selectAll();
    typeInto(box("A15"), "EVA2222");
    click("Command1");
    box<QTabWidget>("SSTab1")->setCurrentIndex(2);
    schedule("180,5", "07/04/2026", "2");
    dialogs.answerYes();
    click("Command5");
    click("Command16");
    EXPECT_EQ(dialogs.lastText(), "Operação realizada.");

    const auto record = MonthlyRegister::find("Eva Lima");
    ASSERT_TRUE(record);
    // Typed with a point, stored with a decimal comma.
    EXPECT_EQ(record->fee, "180,5");
    EXPECT_EQ(record->dueDay, "07");
    // The main plate is whatever the plate box holds at the save, here the second one, not the
    // first row of the grid.
    EXPECT_EQ(record->plate, "EVA2222");
    EXPECT_EQ(record->status, "ATIVO");
    EXPECT_EQ(MonthlyRegister::plates("Eva Lima"),
              (QList<CustomerPlateRecord>{{"EVA1111", "UNO"}, {"EVA2222", "UNO"}}));
    EXPECT_EQ(MonthlyRegister::installments("Eva Lima").size(), 2);
    // The gate also finds a customer by a plate that stands only among the rows, which the
    // window's own search does not do.
    EXPECT_EQ(PlateLookup::monthlyPlate("EVA1111")->customerName, "Eva Lima");
    // The new customer is listed only after "Novo".
    EXPECT_FALSE(column("Grid2", 0).contains("Eva Lima"));
    menu("mnuNovo");
    EXPECT_EQ(name()->currentText(), "");
    EXPECT_TRUE(column("Grid1", 0).isEmpty());
    EXPECT_EQ(box("A17")->text(), "0,00");
    // Gives -1 when the name is missing, which the assertion catches before the row is used.
    const int row = column("Grid2", 0).indexOf("Eva Lima");
    ASSERT_GE(row, 0);

    box<QTabWidget>("SSTab1")->setCurrentIndex(1);
    auto* list = box<QTableWidget>("Grid2");
    // Emitting the signal does not select a cell by itself, so the current cell is set first, as a
    // real double click would.
    list->setCurrentCell(row, 0);
    emit list->cellDoubleClicked(row, 0);
    settle();
    EXPECT_EQ(box<QTabWidget>("SSTab1")->currentIndex(), 0);
    EXPECT_EQ(name()->currentText(), "Eva Lima");
    EXPECT_EQ(box("A10")->text(), "07");
    EXPECT_EQ(column("Grid1", 0), (QStringList{"EVA1111", "EVA2222"}));
    // Two installments a month apart, as built from 07/04/2026 with a count of 2.
    EXPECT_EQ(column("Grid3", 0), (QStringList{"07/04/2026", "07/05/2026"}));
    EXPECT_EQ(column("Grid3", 1), (QStringList{"180,50", "180,50"}));

    dialogs.answerYes();
    click("Command11");
    EXPECT_FALSE(MonthlyRegister::find("Eva Lima"));
    // The deletion takes the plate rows along with the record, so the gate no longer knows the
    // plate.
    EXPECT_FALSE(PlateLookup::monthlyPlate("EVA1111"));
    EXPECT_TRUE(MonthlyRegister::installments("Eva Lima").isEmpty());
    EXPECT_FALSE(column("Grid2", 0).contains("Eva Lima"));
    EXPECT_EQ(name()->currentText(), "");
}

}  // namespace
}  // namespace zelvora
