/*
 * Checks what the gate does with a plate: which customer, remembered model, monthly entries and
 * open installments belong to it, and which notices and panel the operator then sees. The
 * fixture's helpers write rows straight into the database files. The first tests call PlateLookup
 * on those rows, and the later ones drive a real GateDesk with keys and clicks and read its fields
 * and the boxes recorded by the scripted dialogs. Rows must be in place before the lookup that
 * should find them, and answers must be queued before the action that asks. Dates are measured
 * against the fixture's clock, 15/03/2026.
 */
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "data/Database.h"
#include "gate/GateDesk.h"
#include "gate/PlateLookup.h"
#include "shell/common/Dialogs.h"
#include "support/ZelvoraTest.h"

namespace zelvora::test {
namespace {

// The helpers store their arguments exactly as given, with no capitals, date or money formatting
// applied. That lets a test plant a lower-case plate, a fee without decimals or an unreadable date
// and see what the lookup makes of it.
class PlateLookupTest : public ZelvoraTest {
  protected:
    void remember(const QString& plate, const QString& model, const QString& colour) {
        Database::open("PLACAx.MDB")
            .execute("INSERT INTO A1 (a1, a2, a3) VALUES (?, ?, ?)", {plate, model, colour});
    }
    // Ties a plate to a customer by name only. The customer's own row is written separately by
    // customer(), so a test can have a plate whose customer does not exist.
    void customerPlate(const QString& name, const QString& plate, const QString& model) {
        Database::open("PLACA.MDB")
            .execute("INSERT INTO PLACA (A1, A2, A3) VALUES (?, ?, ?)", {name, plate, model});
    }
    void customer(const QString& name, const QString& dueDay, const QString& fee,
                  const QString& note) {
        Database::open("CADA.mdb")
            .execute("INSERT INTO CADA (A1, a10, a17, a13) VALUES (?, ?, ?, ?)",
                     {name, dueDay, fee, note});
    }
    // Writes one entry on the given day, which must be in ISO form, as the month's count is
    // checked against such dates. The hour and the quantity are fixed because no test here depends
    // on them.
    void entry(const QString& isoDay, const QString& plate) {
        Database::open("mensa.MDB")
            .execute("INSERT INTO cada (data, entrada, placa, qt) VALUES (?, '08:00', ?, 1)",
                     {isoDay, plate});
    }
    // The status text decides whether the row can reach the panel: "Em aberto" rows are listed and
    // "Pago" rows are not. The due date is ISO text in the file and comes back as dd/mm/yyyy.
    void installment(const QString& cd, const QString& name, const QString& isoDue,
                     const QString& value, const QString& status) {
        Database::open("mensa2.MDB")
            .execute("INSERT INTO cada (cd, nome, data, valor, status) VALUES (?, ?, ?, ?, ?)",
                     {cd, name, isoDue, value, status});
    }
};

TEST_F(PlateLookupTest, PlateIsLookedUpInCapitalsAndCountedOncePerListedRow) {
    EXPECT_EQ(PlateLookup::normalise("abc1d23"), "ABC1D23");
    // One hit for each equal element, so the plate at both ends of the list gives 2.
    EXPECT_EQ(PlateLookup::countListed({"ABC1D23", "XYZ9999", "ABC1D23"}, "ABC1D23"), 2);
    // The whole text has to match: a trailing asterisk makes it a different entry, and the count
    // is 0 rather than 1.
    EXPECT_EQ(PlateLookup::countListed({"ABC1D23*"}, "ABC1D23"), 0);
}

TEST_F(PlateLookupTest, PlateMemoryIsFoundWhateverTheLetterCase) {
    // Stored in lower case and asked for in capitals, so a comparison that minded the letter case
    // would find nothing here.
    remember("abc1234", "GOL", "Preto");
    const auto found = PlateLookup::remembered("ABC1234");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->model, "GOL");
    EXPECT_EQ(found->colour, "Preto");
    EXPECT_FALSE(PlateLookup::remembered("ZZZ0000"));
}

TEST_F(PlateLookupTest, MonthlyPlateGivesCustomerModelAndNote) {
    customerPlate("JOÃO DA SILVA", "ABC1234", "CIVIC");
    customer("JOÃO DA SILVA", "10", "150", "Vaga coberta");
    const auto plate = PlateLookup::monthlyPlate("ABC1234");
    ASSERT_TRUE(plate);
    EXPECT_EQ(plate->customerName, "JOÃO DA SILVA");
    EXPECT_EQ(plate->model, "CIVIC");
    // The customer name is the only link between the two files: the name returned for the plate is
    // the key for the customer's row. A name spelled differently in the two files would break the
    // chain.
    const auto info = PlateLookup::customer(plate->customerName);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->dueDay, "10");
    // The fee was stored as 150 and comes back as money text with a comma and two decimals.
    EXPECT_EQ(info->monthlyFee, "150,00");
    EXPECT_EQ(info->note, "Vaga coberta");
}

// The two lookups are independent: the plate stays a monthly one on the strength of its own row,
// and only the customer's details come back empty. Callers must therefore test both results.
TEST_F(PlateLookupTest, PlateWhoseCustomerIsGoneIsStillMonthly) {
    customerPlate("CLIENTE ANTIGO", "ABC1234", "UNO");
    EXPECT_TRUE(PlateLookup::monthlyPlate("ABC1234"));
    EXPECT_FALSE(PlateLookup::customer("CLIENTE ANTIGO"));
}

TEST_F(PlateLookupTest, EntriesAreCountedFromTheFirstOfTheMonthToToday) {
    // Today is 15/03/2026.
    entry("2026-02-28", "ABC1234");  // last day of the previous month: not counted
    // The first of the month is inside the range, and so is today. With the lower-case row below,
    // that makes 2; February's row and the other plate's row add nothing.
    entry("2026-03-01", "ABC1234");
    entry("2026-03-15", "abc1234");
    entry("2026-03-15", "XYZ9999");
    EXPECT_EQ(PlateLookup::entriesThisMonth("ABC1234", clock.today()), 2);
    EXPECT_EQ(PlateLookup::entriesThisMonth("NOP0000", clock.today()), 0);
}

TEST_F(PlateLookupTest, InstallmentDueTodayIsOpenAndOneDueYesterdayIsOverdue) {
    installment("000001", "JOÃO DA SILVA", "2026-03-15", "150", "Em aberto");
    installment("000002", "JOÃO DA SILVA", "2026-02-15", "150,00", "Pago");
    installment("000003", "MARIA", "2026-03-01", "90,00", "Em aberto");

    // Of the three rows, 000002 drops out because it is paid and 000003 because it is MARIA's. The
    // one left falls due on the clock's own day, which still counts as in time.
    auto panel = PlateLookup::panel("ABC1234", "JOÃO DA SILVA", clock.today());
    ASSERT_EQ(panel.installments.size(), 1);
    EXPECT_EQ(panel.installments[0].dueDate, "15/03/2026");
    EXPECT_EQ(panel.installments[0].amount, "150,00");
    EXPECT_EQ(panel.installments[0].status, "Em aberto");
    EXPECT_FALSE(panel.anyOverdue());

    // Due one day before the clock's date, which is enough to be overdue. The amount has a single
    // decimal and no thousands mark, so 1234,5 must come out as 1.234,50.
    installment("000004", "JOÃO DA SILVA", "2026-03-14", "1234,5", "Em aberto");
    panel = PlateLookup::panel("ABC1234", "JOÃO DA SILVA", clock.today());
    ASSERT_EQ(panel.installments.size(), 2);
    EXPECT_EQ(panel.installments[1].amount, "1.234,50");
    EXPECT_TRUE(panel.installments[1].overdue);
    EXPECT_TRUE(panel.anyOverdue());
    // The panel's period starts on the first day of the current month, whatever the installments'
    // dates.
    EXPECT_EQ(panel.from, QDate(2026, 3, 1));
}

TEST_F(PlateLookupTest, UnreadableDueDateCountsAsOverdue) {
    // A due date that cannot be read is passed on as it stands and treated as overdue, so the debt
    // still raises the warning instead of disappearing from the list.
    installment("000001", "MARIA", "sem data", "10,00", "Em aberto");
    const auto list = PlateLookup::openInstallments("MARIA", clock.today());
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].dueDate, "sem data");
    EXPECT_TRUE(list[0].overdue);
}

TEST_F(PlateLookupTest, MissingFilesCountAsNoRow) {
    // The removal itself is asserted, because a file left behind would let the lookups succeed in
    // finding an empty table and the test would no longer cover a missing file.
    for (const char* name : {"PLACAx.MDB", "PLACA.MDB", "mensa.MDB", "mensa2.MDB"})
        ASSERT_TRUE(QFile::remove(file(name)));
    EXPECT_FALSE(PlateLookup::remembered("ABC1234"));
    EXPECT_FALSE(PlateLookup::monthlyPlate("ABC1234"));
    const auto panel = PlateLookup::panel("ABC1234", "JOÃO", clock.today());
    EXPECT_EQ(panel.entriesThisMonth, 0);
    EXPECT_TRUE(panel.installments.isEmpty());
}

// The plate check as the operator meets it on the desk.
class PlateLookupOnDeskTest : public PlateLookupTest {
  protected:
    GateDesk* openDesk() {
        // EXPECT is used since a gtest ASSERT returns without a value and cannot stand in a
        // function that returns a pointer. A failed cast is reported here and null goes back to
        // the caller.
        auto* desk = qobject_cast<GateDesk*>(open(GateDesk::kName));
        EXPECT_NE(desk, nullptr);
        return desk;
    }
    // Types the plate and presses Enter, which moves on to the model and runs the check.
    void typePlate(GateDesk* desk, const QString& plate) {
        // The box is not emptied here. A test that types a second plate on the same desk clears A1
        // first.
        auto* a1 = control<QLineEdit>(desk, "A1");
        focus(a1);
        typeInto(a1, plate);
        press(a1, Qt::Key_Return);
    }
    static QLabel* overdueWarning(GateDesk* desk) {
        // Searched for below the panel and not the whole window, so a label of the same name
        // elsewhere on the desk cannot be picked up.
        return desk->monthlyPanel()->findChild<QLabel*>("Label7");
    }
};

TEST_F(PlateLookupOnDeskTest, MonthlyPlateOpensThePanelWithEntriesAndInstallments) {
    // The memory and the customer's plate disagree on the model on purpose, GOL against CIVIC,
    // while only the memory knows a colour. The desk has to combine them: model from the
    // customer's plate, colour from the memory.
    remember("ABC1234", "GOL", "Prata");
    customerPlate("JOÃO DA SILVA", "ABC1234", "CIVIC");
    customer("JOÃO DA SILVA", "10", "150", "Vaga coberta");
    entry("2026-03-02", "ABC1234");
    installment("000001", "JOÃO DA SILVA", "2026-03-15", "150,00", "Em aberto");
    GateDesk* desk = openDesk();

    typePlate(desk, "abc1234");

    EXPECT_EQ(QApplication::focusWidget(), control<QComboBox>(desk, "A10"));
    EXPECT_EQ(desk->fieldText("A1"), "ABC1234");
    EXPECT_EQ(desk->fieldText("A10"), "CIVIC");  // the registered model wins over the memory
    EXPECT_EQ(desk->fieldText("A9"), "Prata");
    EXPECT_TRUE(desk->monthlyPlateShown());
    // The whole list is compared, so the order counts, customer first and then the note, and any
    // additional box would fail the test.
    EXPECT_EQ(dialogs.texts(), (QStringList{"Aviso: Placa do mensalista: JOÃO DA SILVA",
                                            "Aviso: Obs.: Vaga coberta"}));
    ASSERT_TRUE(desk->monthlyPanel()->isVisible());
    EXPECT_EQ(desk->fieldText("m1"), "JOÃO DA SILVA");
    EXPECT_EQ(desk->fieldText("m2"), "10");
    EXPECT_EQ(desk->fieldText("m3"), "150,00");
    // One entry lies between the two dates checked next, the first of the month and today.
    EXPECT_EQ(desk->fieldText("EMM"), "1");
    EXPECT_EQ(desk->fieldText("d1"), "01/03/2026");
    EXPECT_EQ(desk->fieldText("d2"), "15/03/2026");
    auto* grid3 = control<QTableWidget>(desk, "Grid3");
    ASSERT_EQ(grid3->rowCount(), 1);
    EXPECT_EQ(grid3->item(0, 0)->text(), "15/03/2026");
    EXPECT_EQ(grid3->item(0, 1)->text(), "150,00");
    EXPECT_EQ(grid3->item(0, 2)->text(), "Em aberto");
    EXPECT_FALSE(overdueWarning(desk)->isVisible());  // due today is not overdue

    // "OK  - FECHAR " closes the panel; an overdue installment shows the warning next time.
    control<QPushButton>(desk, "Command11")->click();
    EXPECT_FALSE(desk->monthlyPanel()->isVisible());
    // Added while the desk is open and the panel closed, so it shows up only if the panel reads
    // the file again for the next plate.
    installment("000002", "JOÃO DA SILVA", "2026-02-10", "150,00", "Em aberto");
    dialogs.clear();
    desk->setFieldText("A1", "");
    typePlate(desk, "ABC1234");
    ASSERT_TRUE(desk->monthlyPanel()->isVisible());
    // Two rows and not three: the grid is filled afresh, and the row from the first showing is not
    // kept beside the new ones.
    EXPECT_EQ(grid3->rowCount(), 2);
    EXPECT_TRUE(overdueWarning(desk)->isVisible());
    EXPECT_EQ(overdueWarning(desk)->text(), "TEM MENSALIDADE SEM PAGAR");
}

// A plate typed with blanks, a dash or in lower case is the same plate at the entry (monthly
// customer, plate memory) and at the exit (the plate search finds its ticket).
TEST_F(PlateLookupOnDeskTest, PlateWithBlanksOrADashIsTheSamePlate) {
    remember("ABC1234", "GOL", "Prata");
    customerPlate("JOÃO DA SILVA", "ABC1234", "CIVIC");
    Database::open("CADA.mdb")
        .execute(
            "INSERT INTO PEDIDO (Codigo, A1, A2, A4, A10, A11, D) "
            "VALUES ('00005', 'ABC1234', '08:00', '', 'CIVIC', '2', '15/03/2026')");
    GateDesk* desk = openDesk();
    // The forms cover outer blanks, an inner blank, a tab, a dash and both letter cases. Each must
    // reduce to ABC1234, both in the box and when compared with the stored rows.
    for (const char* typed : {" abc-1234 ", "ABC-1234", "abc 1234\t"}) {
        SCOPED_TRACE(typed);
        // The rounds share one desk, so it is reset and the recorded boxes are dropped; otherwise
        // a notice from an earlier round would satisfy the check below.
        desk->onNew();
        dialogs.clear();
        typePlate(desk, typed);
        EXPECT_EQ(desk->fieldText("A1"), "ABC1234");
        EXPECT_EQ(desk->fieldText("A10"), "CIVIC");
        EXPECT_EQ(desk->fieldText("A9"), "Prata");
        // The plate is also on a ticket, so a warning about the table may be shown too. That is
        // why only the presence of this notice is checked, not the full list.
        EXPECT_TRUE(dialogs.wasShown("Aviso: Placa do mensalista: JOÃO DA SILVA"));
        desk->monthlyPanel()->hide();

        // Second half of the round, the exit side: the same typed text goes into the plate search
        // and must lead to ticket 00005, which was stored under the bare plate.
        auto* a3 = control<QLineEdit>(desk, "A3");
        focus(a3);
        typeInto(a3, typed);
        press(a3, Qt::Key_Return);
        EXPECT_EQ(desk->fieldText("nr"), "00005");
        EXPECT_TRUE(desk->holdsOpenStay());
    }
}

TEST_F(PlateLookupOnDeskTest, ListedPlateWarnsOncePerRowAndUnknownPlateKeepsTheBoxes) {
    // Two tickets carry the same plate, so the warning is due twice.
    for (const char* number : {"00001", "00002"})
        Database::open("CADA.mdb")
            .execute(
                "INSERT INTO PEDIDO (Codigo, A1, A2, A4, A10, A11, D) "
                "VALUES (?, 'XYZ9876', '08:00', '', 'UNO', '0', '15/03/2026')",
                {QString(number)});
    GateDesk* desk = openDesk();
    desk->setFieldText("A10", "PALIO");
    typePlate(desk, "xyz9876");
    EXPECT_EQ(dialogs.texts(),
              (QStringList(2, "Aviso a placa digitada está registrada na tabela abaixo.")));
    // The tickets say UNO, but a listed ticket is no source for the model. With neither a customer
    // nor a memory for this plate, what was in the box stays.
    EXPECT_EQ(desk->fieldText("A10"), "PALIO");
    EXPECT_FALSE(desk->monthlyPlateShown());
    EXPECT_FALSE(desk->monthlyPanel()->isVisible());
}

// Closing the panel with the mouse hands the focus on; each plate typed after that is looked up
// afresh and a monthly plate gets its own notice and panel.
TEST_F(PlateLookupOnDeskTest, EveryPlateTypedAfterThePanelWasClosedGetsItsNotice) {
    // Neither customer has a row in CADA.mdb, so the notice and the panel have to work from the
    // plate's row alone.
    customerPlate("JOÃO", "ABC1234", "CIVIC");
    customerPlate("MARIA", "XYZ9876", "UNO");
    GateDesk* desk = openDesk();
    typePlate(desk, "ABC1234");
    ASSERT_TRUE(desk->monthlyPanel()->isVisible());
    // ABC1234 was typed first, so this order tries a change of plate and then a return to one
    // already announced. The second round would fail if the desk remembered every plate it had
    // ever announced.
    for (const char* plate : {"XYZ9876", "ABC1234"}) {
        SCOPED_TRACE(plate);
        // A simulated mouse click, unlike click(), can move the keyboard focus, and that hand-over
        // is part of what is tested.
        mouseClick(control<QPushButton>(desk, "Command11"));  // "OK  - FECHAR "
        ASSERT_FALSE(desk->monthlyPanel()->isVisible());
        auto* a1 = control<QLineEdit>(desk, "A1");
        mouseClick(a1);
        // Selected so that the typed keys replace the previous plate instead of being added to it.
        a1->selectAll();
        dialogs.clear();
        typeInto(a1, plate);
        press(a1, Qt::Key_Return);
        EXPECT_TRUE(dialogs.wasShown(QString("Aviso: Placa do mensalista: ") +
                                     (QString(plate) == "XYZ9876" ? "MARIA" : "JOÃO")));
        EXPECT_TRUE(desk->monthlyPanel()->isVisible());
        EXPECT_EQ(desk->fieldText("A10"), QString(plate) == "XYZ9876" ? "UNO" : "CIVIC");
    }
}

// The boxes that wait for an answer (a question, the password) take the window's activation while
// they are up, as on a real display: the desk gets it back once the command that asked has run,
// and the focus then returns to the desk without any entry work.
class BoxesTakeTheWindow : public test::BoxesAround {
  public:
    // Puts itself in front of the dialogs already installed, which go on giving the scripted
    // answers. The window is only pointed to and must outlive this object.
    BoxesTakeTheWindow(Dialogs& inner, QWidget* window) : BoxesAround(inner), window_(window) {
        box_.setObjectName("box");
        box_.resize(200, 100);
        Dialogs::install(this);
    }
    // Puts the wrapped dialogs back, so that no later box is sent to an object that has gone.
    ~BoxesTakeTheWindow() override { Dialogs::install(&inner()); }

  protected:
    // Plain notices leave the activation alone; only a box that waits for an answer takes it.
    void shown(bool waitsForAnswer) override {
        if (waitsForAnswer) takeTheWindow();
    }

  private:
    void takeTheWindow() {
        activate(&box_);
        // A zero timer fires only when control is back in the event loop, so the command that
        // asked finishes while the desk is still inactive. With window_ as its context, the call
        // is dropped if the desk is destroyed first.
        QTimer::singleShot(0, window_, [window = window_, box = &box_] {
            box->hide();
            QApplication::setActiveWindow(window);
        });
    }
    QWidget* window_;
    QWidget box_;
};

// What the operator does at the desk, one step of a sequence.
enum class DeskStep {
    TypeJoao,          // the plate box emptied and JOÃO's plate typed (the focus must be there)
    TypeMaria,         // MARIA's plate typed the same way
    LeaveByEnter,      // Enter in the plate box
    LeaveByTab,        // Tab in the plate box
    ClickModel,        // a click on the model box
    Close,             // a click on "OK  - FECHAR "
    Apaga,             // a click on "Apaga", the deletion password given
    F6Recorded,        // F6 where the focus is, the entry confirmed, the ticket not printed
    F6Declined,        // F6 where the focus is, the entry not confirmed
    F3Nova,            // a click on "F3 Nova"
    BackByClick,       // a click on the plate box
    BackByActivation,  // the desk active again with the focus in the plate box
};

struct NoticeCase {
    // Also becomes part of the gtest test name, so it must be unique in the suite and hold only
    // letters, digits and underscores.
    const char* name;
    std::vector<DeskStep> steps;
    QStringList notices;   // the monthly notices and notes shown, in order
    QString panelShowing;  // the customer of the panel open at the end; empty when it is closed
};

// Found by gtest through argument lookup; without it a failing case would be printed as raw bytes.
void PrintTo(const NoticeCase& c, std::ostream* os) {
    *os << c.name;
}

class PlateNoticeTest : public PlateLookupOnDeskTest,
                        public ::testing::WithParamInterface<NoticeCase> {
  protected:
    // A failed ASSERT in here leaves only this function, so the caller has to ask
    // HasFatalFailure() after each step. The typing and leaving steps insist that the plate box
    // has the focus, because the desk itself must have put it there.
    void run(GateDesk* desk, DeskStep step) {
        auto* a1 = control<QLineEdit>(desk, "A1");
        switch (step) {
            case DeskStep::TypeJoao:
            case DeskStep::TypeMaria:
                ASSERT_EQ(QApplication::focusWidget(), a1);
                // Emptied with keys, not through setFieldText(), so the desk sees an operator's
                // edit. That matters when the same plate is typed again: the text ends up equal,
                // yet it counts as newly typed.
                press(a1, Qt::Key_A, Qt::ControlModifier);
                press(a1, Qt::Key_Delete);
                typeInto(a1, step == DeskStep::TypeJoao ? "abc1234" : "xyz9876");
                return;
            case DeskStep::LeaveByEnter:
                ASSERT_EQ(QApplication::focusWidget(), a1);
                press(a1, Qt::Key_Return);
                return;
            case DeskStep::LeaveByTab:
                ASSERT_EQ(QApplication::focusWidget(), a1);
                press(a1, Qt::Key_Tab);
                return;
            case DeskStep::ClickModel:
                mouseClick(control<QComboBox>(desk, "A10"));
                return;
            case DeskStep::Close:
                mouseClick(control<QPushButton>(desk, "Command11"));
                return;
            case DeskStep::Apaga:
                // Queued before the click, because the password box is answered while the click is
                // being handled.
                dialogs.type(kDeletionPassword);
                mouseClick(control<QPushButton>(desk, "Command12"));
                return;
            case DeskStep::F6Recorded:
                // The answers are used in the order queued: yes to recording, then no to printing.
                // Swapping them would decline the entry.
                dialogs.answerYes();  // "Deseja registrar a entrada do veículo agora?"
                dialogs.answerNo();   // "Imprimir o controle de entrada agora?"
                press(QApplication::focusWidget(), Qt::Key_F6);
                return;
            case DeskStep::F6Declined:
                // A single answer is enough, since the question about printing follows only a
                // confirmed entry.
                dialogs.answerNo();
                press(QApplication::focusWidget(), Qt::Key_F6);
                return;
            case DeskStep::F3Nova:
                mouseClick(control<QPushButton>(desk, "Command1"));
                return;
            case DeskStep::BackByClick:
                mouseClick(a1);
                return;
            case DeskStep::BackByActivation:
                // Nothing is done when the hand-back of the activation has already left the focus
                // in the plate box. Otherwise the focus is given with the reason Qt uses for a
                // window becoming active, which differs from a click or a Tab.
                if (QApplication::focusWidget() != a1) focus(a1, Qt::ActiveWindowFocusReason);
                return;
        }
    }
};

TEST_P(PlateNoticeTest, TheNoticeBelongsToThePlateTyped) {
    const NoticeCase& c = GetParam();
    customerPlate("JOÃO", "ABC1234", "CIVIC");
    // JOÃO has a note and MARIA an empty one, so his plate brings two boxes and hers just one.
    customer("JOÃO", "10", "150", "Vaga coberta");
    customerPlate("MARIA", "XYZ9876", "UNO");
    customer("MARIA", "05", "90", "");
    GateDesk* desk = openDesk();
    BoxesTakeTheWindow boxes(dialogs, desk);
    // The first step of a sequence is typing, which requires the focus to be here already.
    focus(control<QLineEdit>(desk, "A1"));
    for (const DeskStep step : c.steps) {
        // The trace shows the step's position in the enum, counted from 0: TypeJoao is 0,
        // LeaveByTab 3, BackByActivation 11. Inserting a step in the middle shifts the numbers.
        SCOPED_TRACE(int(step));
        run(desk, step);
        if (HasFatalFailure()) return;
    }
    // Lets posted work run, including the desk's return to activation, before the result is read.
    settle();
    QStringList notices;
    // The colon in the prefix matters. It leaves out questions and the password box, and also the
    // "Aviso a placa digitada" warning, which a plate recorded earlier in the sequence may bring.
    for (const QString& text : dialogs.texts())
        if (text.startsWith("Aviso: ")) notices << text;
    // Joined into one string, so a wrong text, order or number of notices shows up as a readable
    // difference.
    EXPECT_EQ(notices.join(" | ").toStdString(), c.notices.join(" | ").toStdString());
    EXPECT_EQ(desk->monthlyPanel()->isVisible(), !c.panelShowing.isEmpty());
    if (!c.panelShowing.isEmpty()) EXPECT_EQ(desk->fieldText("m1"), c.panelShowing);
}

const QString kJoao = "Aviso: Placa do mensalista: JOÃO";
const QString kJoaoNote = "Aviso: Obs.: Vaga coberta";
const QString kMaria = "Aviso: Placa do mensalista: MARIA";
using S = DeskStep;

// Read together, the cases fix one rule: a notice is due once for each typing of a plate, not for
// each time the box is left. ApagaThenLeave leaves the untouched text and gets nothing more, while
// F6RecordedThenTheSamePlate types the same plate again and gets both boxes again. In
// F6DeclinedFromThePlateBoxThenAnotherPlate JOÃO's plate is replaced without having been
// announced, so only MARIA's notice is expected.
INSTANTIATE_TEST_SUITE_P(
    Sequences, PlateNoticeTest,
    ::testing::Values(
        // The panel closed, the same plate left again in every way: nothing shown again.
        NoticeCase{"CloseThenLeaveByTab",
                   {S::TypeJoao, S::LeaveByEnter, S::Close, S::BackByClick, S::LeaveByTab},
                   {kJoao, kJoaoNote},
                   ""},
        NoticeCase{"CloseThenLeaveByEnter",
                   {S::TypeJoao, S::LeaveByEnter, S::Close, S::BackByClick, S::LeaveByEnter},
                   {kJoao, kJoaoNote},
                   ""},
        NoticeCase{"CloseThenClickOnTheModel",
                   {S::TypeJoao, S::LeaveByEnter, S::Close, S::BackByClick, S::ClickModel},
                   {kJoao, kJoaoNote},
                   ""},
        NoticeCase{"CloseThenBackByActivationAndLeave",
                   {S::TypeJoao, S::LeaveByEnter, S::Close, S::BackByActivation, S::LeaveByTab},
                   {kJoao, kJoaoNote},
                   ""},
        // The panel still open, the plate left again: no second notice, the panel stays.
        NoticeCase{"OpenPanelThenLeaveAgain",
                   {S::TypeJoao, S::LeaveByEnter, S::BackByClick, S::LeaveByTab},
                   {kJoao, kJoaoNote},
                   "JOÃO"},
        // A plate typed afterwards gets its own notice and panel, the same plate typed again too.
        NoticeCase{
            "CloseThenRetypeTheSamePlate",
            {S::TypeJoao, S::LeaveByEnter, S::Close, S::BackByClick, S::TypeJoao, S::LeaveByEnter},
            {kJoao, kJoaoNote, kJoao, kJoaoNote},
            "JOÃO"},
        NoticeCase{
            "CloseThenAnotherPlate",
            {S::TypeJoao, S::LeaveByEnter, S::Close, S::BackByClick, S::TypeMaria, S::LeaveByTab},
            {kJoao, kJoaoNote, kMaria},
            "MARIA"},
        NoticeCase{"AnotherPlateWithThePanelOpen",
                   {S::TypeJoao, S::LeaveByEnter, S::BackByClick, S::TypeMaria, S::LeaveByEnter},
                   {kJoao, kJoaoNote, kMaria},
                   "MARIA"},
        NoticeCase{"ApagaThenLeave",
                   {S::TypeJoao, S::LeaveByEnter, S::Apaga, S::BackByActivation, S::LeaveByTab},
                   {kJoao, kJoaoNote},
                   ""},
        NoticeCase{"ApagaThenAnotherPlate",
                   {S::TypeJoao, S::LeaveByEnter, S::Apaga, S::BackByActivation, S::TypeMaria,
                    S::LeaveByEnter},
                   {kJoao, kJoaoNote, kMaria},
                   "MARIA"},
        NoticeCase{"F6RecordedThenAnotherPlate",
                   {S::TypeJoao, S::LeaveByEnter, S::F6Recorded, S::BackByActivation, S::TypeMaria,
                    S::LeaveByEnter},
                   {kJoao, kJoaoNote, kMaria},
                   "MARIA"},
        NoticeCase{"F6RecordedThenTheSamePlate",
                   {S::TypeJoao, S::LeaveByEnter, S::F6Recorded, S::BackByActivation, S::TypeJoao,
                    S::LeaveByEnter},
                   {kJoao, kJoaoNote, kJoao, kJoaoNote},
                   "JOÃO"},
        NoticeCase{"F6DeclinedFromThePlateBoxThenAnotherPlate",
                   {S::TypeJoao, S::F6Declined, S::BackByActivation, S::TypeMaria, S::LeaveByEnter},
                   {kMaria},
                   "MARIA"},
        NoticeCase{
            "F3NovaThenTheSamePlate",
            {S::TypeJoao, S::LeaveByEnter, S::Close, S::F3Nova, S::TypeJoao, S::LeaveByEnter},
            {kJoao, kJoaoNote, kJoao, kJoaoNote},
            "JOÃO"}),
    [](const ::testing::TestParamInfo<NoticeCase>& info) { return info.param.name; });

TEST_F(PlateLookupOnDeskTest, EmptyPlateOpensNoEarlierCustomersPanel) {
    customerPlate("JOÃO", "ABC1234", "CIVIC");
    GateDesk* desk = openDesk();
    // A first round is needed so that the panel has held a customer. Enter on the emptied box must
    // then neither bring that customer back nor leave the desk marked as showing a monthly plate.
    typePlate(desk, "ABC1234");
    control<QPushButton>(desk, "Command11")->click();
    desk->setFieldText("A1", "");
    focus(control<QLineEdit>(desk, "A1"));
    press(control<QLineEdit>(desk, "A1"), Qt::Key_Return);
    EXPECT_FALSE(desk->monthlyPanel()->isVisible());
    EXPECT_FALSE(desk->monthlyPlateShown());
}

TEST_F(PlateLookupOnDeskTest, ApagaDeletesThePlatesEntriesBehindTheMaskedPassword) {
    customerPlate("JOÃO", "ABC1234", "CIVIC");
    entry("2026-01-10", "ABC1234");
    // Of the three rows, two belong to the plate: one from an earlier month and one in lower case.
    // The deletion has to reach both, although the panel counts only the current month.
    entry("2026-03-10", "abc1234");
    entry("2026-03-10", "XYZ9999");
    GateDesk* desk = openDesk();
    typePlate(desk, "ABC1234");
    auto* erase = control<QPushButton>(desk, "Command12");

    // After each refused answer all three rows must still be there, and the panel stays open for
    // another try.
    for (const char* wrong : {"", "apagar1"}) {
        dialogs.type(wrong);
        erase->click();
        EXPECT_EQ(Database::open("mensa.MDB").scalar("SELECT count(*) FROM cada").toInt(), 3);
    }
    EXPECT_TRUE(desk->monthlyPanel()->isVisible());
    // The box of the second refused attempt, looked at before the next click adds another. The
    // typed text has to be masked, as it is a password.
    const auto& asked = dialogs.shown().last();
    EXPECT_TRUE(asked.isInput);
    EXPECT_TRUE(asked.masked);
    EXPECT_EQ(asked.text, "Digite a senha para apagar");
    EXPECT_EQ(asked.caption, "Senha apaga entradas");

    dialogs.type(kDeletionPassword);
    erase->click();
    // Only XYZ9999's row is left, 3 less 2, and the panel closes because the deletion went
    // through.
    EXPECT_EQ(Database::open("mensa.MDB").scalar("SELECT count(*) FROM cada").toInt(), 1);
    EXPECT_FALSE(desk->monthlyPanel()->isVisible());
}

}  // namespace
}  // namespace zelvora::test
