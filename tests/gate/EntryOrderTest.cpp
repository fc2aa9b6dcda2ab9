/*
 * Tests how a vehicle's entry is recorded, first by calling EntryOrder directly and then by
 * working the keys and buttons of an open GateDesk. An accepted entry writes its ticket to
 * CADA.mdb and the plate memory to PLACAx.MDB, with a cash row in Caixa.Mdb when a fee applies and
 * a count in mensa.MDB for a monthly plate. Refused, declined and failed entries are therefore
 * checked by counting rows across these files. Answers are queued on the fixture's dialogs before
 * the run that asks, and the recorded texts then show which boxes appeared and in what order.
 */
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "catalogues/StayPricing.h"
#include "data/Database.h"
#include "gate/EntryOrder.h"
#include "gate/GateDesk.h"
#include "gate/TicketStore.h"
#include "shell/common/WindowRegistry.h"
#include "support/ZelvoraTest.h"

namespace zelvora::test {
namespace {

// Both texts are compared in full with the recorded boxes, so a change of wording in the program
// has to be made here as well.
constexpr const char* kAskEntry = "Deseja registrar a entrada do veículo agora?";
constexpr const char* kAskPrint = "Imprimir o controle de entrada agora?";

class EntryOrderTest : public ZelvoraTest {
  protected:
    // The mixed-case model lets the tests tell the ticket's upper-case "GOL" from the "Gol" kept
    // as typed in the cash row and the plate memory. The entry time stays unset here, and the runs
    // then take 10:30 from the fixture's clock.
    EntryDraft draft(const QString& plate, const QString& fee = {}) {
        EntryDraft d;
        d.plate = plate;
        d.model = "Gol";
        d.colour = "Preto";
        d.date = clock.today();
        d.entryFee = fee;
        d.operatorName = "ANA";
        return d;
    }
    // The row is inserted by SQL, past EntryOrder's own plate handling, so the caller decides the
    // exact form stored, with or without a dash.
    void makeMonthly(const QString& plate) {
        Database::open("PLACA.MDB")
            .execute("INSERT INTO PLACA (A1, A2, A3) VALUES ('JOÃO', ?, 'CIVIC')", {plate});
    }
    // The counter is reset first, so printed tells about the latest run and not the sum of
    // several. The callback only counts, which keeps the direct tests free of port and printer
    // output.
    EntryRun run(const EntryDraft& d, bool exitLookup = false) {
        printed = 0;
        return EntryOrder::order(d, exitLookup, [this](const EntryWritten&) { ++printed; });
    }
    int printed = 0;
};

// The fee is the text given to the draft, not a number, because "" and "0,00" are separate inputs
// that must end the same way. One flag, yes, answers both the entry and the print question.
struct F6Case {
    const char* fee;
    bool monthly;
    bool yes;
};

// WithParamInterface supplies GetParam() beside the fixture's helpers. Keeping it in a subclass
// leaves EntryOrderTest usable by the plain TEST_F tests, which have no parameter.
class EntryOrderScenario : public EntryOrderTest, public ::testing::WithParamInterface<F6Case> {};

TEST_P(EntryOrderScenario, WritesEveryFileOrNone) {
    const F6Case c = GetParam();
    if (c.monthly) makeMonthly("ABC1234");
    // Of the three fee texts used below, "5,00" alone counts as a fee; "0,00" must behave like no
    // fee at all.
    const bool fee = QString(c.fee) == "5,00";
    if (c.yes) {
        // Two answers, because an accepted entry goes on to a second question, the print one. A
        // declined entry ends at the first, so one "no" is enough.
        dialogs.answerYes(2);
    } else {
        dialogs.answerNo();
    }

    const EntryRun r = run(draft("ABC1234", c.fee));

    // Checked before the split between yes and no: the result carries the entry time even when the
    // operator then declines.
    EXPECT_EQ(r.entryTime, "10:30");
    QStringList expected;
    // The notice has two blanks before the amount, and it must come ahead of the entry question.
    // The whole list is compared, so an extra, missing or misplaced box fails the case.
    if (fee) expected << "Pagamento na entrada R$ :  5,00";
    expected << kAskEntry;
    if (c.yes) expected << kAskPrint;
    EXPECT_EQ(dialogs.texts(), expected);

    // Declining comes after the fee notice was shown, so this also proves that the notice by
    // itself leaves no cash row behind.
    if (!c.yes) {
        EXPECT_EQ(r.outcome, EntryOutcome::Declined);
        EXPECT_EQ(count("CADA.mdb", "PEDIDO"), 0);
        EXPECT_EQ(count("Caixa.Mdb", "Cada"), 0);
        EXPECT_EQ(count("mensa.MDB", "cada"), 0);
        EXPECT_EQ(count("PLACAx.MDB", "A1"), 0);
        EXPECT_EQ(printed, 0);
        return;
    }
    ASSERT_EQ(r.outcome, EntryOutcome::Written);
    EXPECT_EQ(printed, 1);
    // The first ticket in an empty table is number 1, held as five digits of text.
    EXPECT_EQ(r.written.ticketNumber, "00001");

    Database cada = Database::open("CADA.mdb");
    const auto ticket = cada.first("SELECT * FROM PEDIDO");
    ASSERT_TRUE(ticket);
    EXPECT_EQ(ticket->value("Codigo"), "00001");
    EXPECT_EQ(ticket->value("A1"), "ABC1234");
    EXPECT_EQ(ticket->value("A2"), "10:30");
    EXPECT_EQ(ticket->value("A4"), "");
    // An open ticket holds its exit time as empty text, not NULL. A query that looks for one would
    // miss the other, so both checks are needed.
    EXPECT_FALSE(ticket->isNull("A4"));
    // The ticket keeps the model in upper case, while the colour below stays as typed.
    EXPECT_EQ(ticket->value("A10"), "GOL");
    EXPECT_EQ(ticket->value("x2"), "Preto");
    EXPECT_EQ(ticket->value("D"), "15/03/2026");
    EXPECT_EQ(ticket->value("ope"), "ANA");
    // "2" marks the ticket of a monthly customer and "0" an hourly one; the fee plays no part in
    // the choice.
    EXPECT_EQ(ticket->value("A11"), c.monthly ? "2" : "0");
    // Without a fee the amount is NULL rather than empty text or "0,00", so the "0,00" cases must
    // find NULL here too.
    EXPECT_EQ(ticket->isNull("A7"), !fee);
    if (fee) {
        EXPECT_EQ(ticket->value("A7"), "5,00");
    }

    const auto cash = Database::open("Caixa.Mdb").select("SELECT * FROM Cada");
    // ASSERT and not EXPECT, because cash[0] below would read past the end of an empty list.
    ASSERT_EQ(cash.size(), fee ? 1u : 0u);
    if (fee) {
        // Cash rows have a numbering of their own, seven digits wide against the ticket's five.
        EXPECT_EQ(cash[0].value("codigo"), "0000001");
        // The cash book and the monthly count hold the date as year-month-day, while the ticket
        // above holds the same day as 15/03/2026.
        EXPECT_EQ(cash[0].value("A1"), "2026-03-15");
        EXPECT_EQ(cash[0].value("A2"), "Crédito");
        // The entry time and a dash, with nothing after it.
        EXPECT_EQ(cash[0].value("A4"), "10:30-");
        EXPECT_EQ(cash[0].value("A5"), "5,00");
        // Plate, model and colour are joined with two blanks on both sides of the dash, and the
        // model keeps its typed case.
        EXPECT_EQ(cash[0].value("A6"), "ABC1234  -  Gol  -  Preto");
        EXPECT_EQ(cash[0].value("X1"), "ANA");
        EXPECT_EQ(r.written.cashNumber, "0000001");
    }

    // The monthly count depends on the plate alone: a monthly customer gets a row with or without
    // a fee.
    const auto entries = Database::open("mensa.MDB").select("SELECT * FROM cada");
    ASSERT_EQ(entries.size(), c.monthly ? 1u : 0u);
    if (c.monthly) {
        EXPECT_EQ(entries[0].value("data"), "2026-03-15");
        EXPECT_EQ(entries[0].value("entrada"), "10:30");
        EXPECT_EQ(entries[0].value("placa"), "ABC1234");
        EXPECT_EQ(entries[0].value("qt"), "1");
    }

    // The plate memory gets its row in every accepted case, whatever the fee or the kind of
    // customer, and keeps the model as typed.
    const auto memory = Database::open("PLACAx.MDB").select("SELECT * FROM A1");
    ASSERT_EQ(memory.size(), 1u);
    EXPECT_EQ(memory[0].value("a2"), "Gol");
    EXPECT_EQ(memory[0].value("a3"), "Preto");
}

// Three fee texts, two kinds of customer and two answers make the twelve cases. Each one starts
// from a fresh fixture, which is why number 00001 is expected in all the accepted ones.
INSTANTIATE_TEST_SUITE_P(EntryOrderF6, EntryOrderScenario,
                         ::testing::Values(F6Case{"", false, true}, F6Case{"", false, false},
                                           F6Case{"", true, true}, F6Case{"", true, false},
                                           F6Case{"0,00", false, true},
                                           F6Case{"0,00", false, false}, F6Case{"0,00", true, true},
                                           F6Case{"0,00", true, false}, F6Case{"5,00", false, true},
                                           F6Case{"5,00", false, false}, F6Case{"5,00", true, true},
                                           F6Case{"5,00", true, false}),
                         [](const ::testing::TestParamInfo<F6Case>& info) {
                             // GoogleTest wants test names made of letters and digits and unique
                             // within the suite, so the fee text with its comma cannot be used
                             // directly. {"0,00", true, false} becomes ZeroFeeMonthlyNo.
                             const QString fee = QString(info.param.fee).isEmpty()   ? "NoFee"
                                                 : QString(info.param.fee) == "0,00" ? "ZeroFee"
                                                                                     : "Fee";
                             return (fee + (info.param.monthly ? "Monthly" : "Hourly") +
                                     (info.param.yes ? "Yes" : "No"))
                                 .toStdString();
                         });

// A monthly plate with a fee makes the entry use all four files, so the rollback is tried with the
// greatest number of earlier writes.
TEST_F(EntryOrderTest, FailureLeavesNoRowAnywhereAndPrintsNothing) {
    makeMonthly("ABC1234");
    // The plate memory is the last write: without its table every earlier write must go too.
    Database::open("PLACAx.MDB").execute("DROP TABLE A1");
    dialogs.answerYes(2);

    const EntryRun r = run(draft("ABC1234", "5,00"));

    EXPECT_EQ(r.outcome, EntryOutcome::Failed);
    // Only the last text is compared, since the fee notice and the entry question were shown
    // before the write failed.
    EXPECT_EQ(dialogs.lastText(), "Operação não realizada.");
    // The print question follows a successful write, so the second queued answer goes unused here.
    EXPECT_FALSE(dialogs.wasShown(kAskPrint));
    EXPECT_EQ(printed, 0);
    EXPECT_EQ(count("CADA.mdb", "PEDIDO"), 0);
    EXPECT_EQ(count("Caixa.Mdb", "Cada"), 0);
    EXPECT_EQ(count("mensa.MDB", "cada"), 0);
}

TEST_F(EntryOrderTest, MissingCashBookWritesNothing) {
    // The assertion makes sure the file was really there; otherwise the test would pass without
    // having taken anything away.
    ASSERT_TRUE(QFile::remove(file("Caixa.Mdb")));
    dialogs.answerYes(2);
    // The fee matters: it is what makes the entry need the cash book. The ticket and the plate
    // memory live in other files that are still intact, yet they must stay empty too.
    EXPECT_EQ(run(draft("ABC1234", "5,00")).outcome, EntryOutcome::Failed);
    EXPECT_EQ(count("CADA.mdb", "PEDIDO"), 0);
    EXPECT_EQ(count("PLACAx.MDB", "A1"), 0);
}

// Both refusals show the operator the same sentence, so the outcome is what tells a caller which
// of the two it was.
TEST_F(EntryOrderTest, RefusesWithoutPlateOrWhileAnExitLookupIsShown) {
    EXPECT_EQ(run(draft("")).outcome, EntryOutcome::MissingPlate);
    EXPECT_EQ(dialogs.texts(), QStringList{"Primeiro entre com os dados do veículo."});

    dialogs.clear();
    dialogs.answerYes(2);
    // The plate is valid this time, so the exit lookup flag alone stops the entry. The queued
    // answers would let it through if the flag were checked too late.
    EXPECT_EQ(run(draft("ABC1234"), true).outcome, EntryOutcome::ExitLookup);
    EXPECT_EQ(dialogs.texts(), QStringList{"Primeiro entre com os dados do veículo."});
    EXPECT_EQ(count("CADA.mdb", "PEDIDO"), 0);
    EXPECT_EQ(count("CADA.mdb", "CX"), 0);
}

// When the monthly customers' plates cannot be read, the entry is not written as an hourly one
// on a guess: it stops, says so, and writes nothing.
TEST_F(EntryOrderTest, UnreadableMonthlyPlatesStopTheEntry) {
    const std::vector<std::pair<const char*, std::function<void()>>> cases{
        {"file missing", [this] { ASSERT_TRUE(QFile::remove(file("PLACA.MDB"))); }},
        {"table gone", [] { Database::open("PLACA.MDB").execute("DROP TABLE PLACA"); }},
    };
    for (const auto& [what, breakIt] : cases) {
        SCOPED_TRACE(what);
        if (QFile::exists(file("PLACA.MDB"))) breakIt();
        dialogs.clear();
        dialogs.answerYes(2);
        // The draft carries a fee, so an entry that went on as hourly would show up in three
        // places: the ticket, the cash row and the plate memory.
        EXPECT_EQ(run(draft("ABC1234", "5,00")).outcome, EntryOutcome::Failed);
        EXPECT_EQ(dialogs.lastText(), "Operação não realizada.");
        EXPECT_EQ(count("CADA.mdb", "PEDIDO"), 0);
        EXPECT_EQ(count("Caixa.Mdb", "Cada"), 0);
        EXPECT_EQ(count("PLACAx.MDB", "A1"), 0);
        EXPECT_EQ(printed, 0);
    }
}

// A plate of blanks or dashes only is no plate: nothing is written, no fee is taken.
TEST_F(EntryOrderTest, PlateOfBlanksOnlyIsNoPlate) {
    // Blanks, a dash between blanks and a tab are all non-empty strings, so a plain test for an
    // empty plate would let them pass.
    for (const char* blank : {"   ", " - ", "\t"}) {
        SCOPED_TRACE(blank);
        dialogs.clear();
        dialogs.answerYes(2);
        EXPECT_EQ(run(draft(blank, "5,00")).outcome, EntryOutcome::MissingPlate);
        // The list must hold this one text. A fee notice before it would mean that the fee was
        // looked at ahead of the plate.
        EXPECT_EQ(dialogs.texts(), QStringList{"Primeiro entre com os dados do veículo."});
    }
    EXPECT_EQ(count("CADA.mdb", "PEDIDO"), 0);
    EXPECT_EQ(count("Caixa.Mdb", "Cada"), 0);
}

// The hourly entry writes a monthly customer's plate as type "0" without counting an entry, with
// the fee row, the ticket and the plate memory together.
TEST_F(EntryOrderTest, HourlyEntryIsNeverCountedAsMonthly) {
    makeMonthly("ABC1234");
    // writeHourly is called without queued answers and returns the written entry directly. The
    // plate is given in an untidy form so that the test also covers its reduction to ABC1234.
    const EntryWritten w = EntryOrder::writeHourly(draft(" abc-1234 ", "5,00"));
    EXPECT_FALSE(w.monthly);
    EXPECT_FALSE(w.cashNumber.isEmpty());
    const auto ticket = TicketStore::load(w.ticketNumber);
    ASSERT_TRUE(ticket);
    EXPECT_EQ(ticket->plate, "ABC1234");
    EXPECT_EQ(ticket->type, "0");
    EXPECT_EQ(count("mensa.MDB", "cada"), 0);
    EXPECT_EQ(count("Caixa.Mdb", "Cada"), 1);
    EXPECT_EQ(count("PLACAx.MDB", "A1"), 1);
}

TEST_F(EntryOrderTest, WaitingTicketModelStopsSilently) {
    // The plate is filled in, so the outcome can only come from the model "SENHA", the one that
    // writeWaiting gives its tickets.
    EntryDraft d = draft("AAA-0000");
    d.model = "SENHA";
    EXPECT_EQ(run(d).outcome, EntryOutcome::WaitingModel);
    // No box at all, unlike the refusal for a missing plate.
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(EntryOrderTest, MonthlyFlagComesFromThePlateWritten) {
    makeMonthly("ABC1234");
    // A monthly plate was looked up before, but another plate is written.
    EXPECT_FALSE(EntryOrder::writeEntry(draft("XYZ9999")).monthly);
    // A waiting ticket is never a monthly customer's, whatever its plate.
    makeMonthly("AAA-0000");
    // The draft names a monthly plate and a fee, and the plate that gets stored, AAA-0000, was
    // just registered as monthly too. Neither may lead to a monthly type or a cash row.
    const EntryWritten waiting = EntryOrder::writeWaiting(draft("ABC1234", "5,00"));
    EXPECT_FALSE(waiting.monthly);
    EXPECT_TRUE(waiting.cashNumber.isEmpty());
    // The numbers are padded with zeros, so sorting them as text gives the order of writing:
    // rows[0] is XYZ9999 and rows[1] the waiting ticket.
    const auto rows = Database::open("CADA.mdb").select("SELECT * FROM PEDIDO ORDER BY Codigo");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].value("A11"), "0");
    // Plate, model and colour are fixed for a waiting ticket; the draft's ABC1234, Gol and Preto
    // are not used.
    EXPECT_EQ(rows[1].value("A1"), "AAA-0000");
    EXPECT_EQ(rows[1].value("A10"), "SENHA");
    EXPECT_EQ(rows[1].value("x2"), "");
    EXPECT_EQ(rows[1].value("A11"), "0");
    // No fee was taken for it: its row holds no amount paid at the entry.
    EXPECT_TRUE(rows[1].isNull("A7"));
    EXPECT_EQ(count("Caixa.Mdb", "Cada"), 0);
    EXPECT_EQ(count("mensa.MDB", "cada"), 0);
}

// A plate typed in lower case, with blanks or a dash is one plate: the monthly customer is found,
// and the ticket, the plate memory and the monthly count all keep its one form.
TEST_F(EntryOrderTest, TypedPlateIsKeptInItsOneFormEverywhere) {
    Database::open("PLACAx.MDB").execute("INSERT INTO A1 VALUES ('ABC1234', 'GOL', 'Preto')");
    // The next number follows the highest one stored, so 00041 here leads to 00042 below.
    Database::open("CADA.mdb").execute("INSERT INTO PEDIDO (Codigo, A1) VALUES ('00041', 'X')");
    makeMonthly("ABC1234");
    EntryDraft d = draft(" abc-1234 ");
    // The new model and the empty colour differ from the remembered "GOL" and "Preto", which shows
    // whether the old row is replaced.
    d.model = "uno";
    d.colour = "";
    d.entryTime = "09:15";
    const EntryWritten w = EntryOrder::writeEntry(d);
    EXPECT_EQ(w.ticketNumber, "00042");
    EXPECT_TRUE(w.monthly);
    Database cada = Database::open("CADA.mdb");
    const auto ticket = cada.first("SELECT A1, A10 FROM PEDIDO WHERE Codigo = '00042'");
    EXPECT_EQ(ticket->value("A1"), "ABC1234");
    EXPECT_EQ(ticket->value("A10"), "UNO");
    const auto memory = Database::open("PLACAx.MDB").select("SELECT * FROM A1");
    // Still one row: " abc-1234 " was matched to the remembered ABC1234. Without the common form
    // the same car would be remembered twice.
    ASSERT_EQ(memory.size(), 1u);
    EXPECT_EQ(memory[0].value("a1"), "ABC1234");
    EXPECT_EQ(memory[0].value("a2"), "uno");
    // An empty colour overwrites the remembered one instead of leaving "Preto" in place.
    EXPECT_EQ(memory[0].value("a3"), "");
    EXPECT_EQ(Database::open("mensa.MDB").scalar("SELECT placa FROM cada").toString(), "ABC1234");
}

TEST_F(EntryOrderTest, FeeThatIsNotAnAmountIsNoFee) {
    // Text that is no number and a negative amount count as no fee, just like zero and nothing.
    for (const char* none : {"", "0", "0,00", "abc", "-5"})
        EXPECT_FALSE(EntryFee::applies(none)) << none;
    EXPECT_TRUE(EntryFee::applies("5"));
    // The notice shows the amount with two decimals, whatever was typed: "5" becomes "5,00".
    EXPECT_EQ(EntryOrder::feeNotice("5"), "Pagamento na entrada R$ :  5,00");
}

// "F6 Grava Entrada" and the other entry commands on the desk.
class EntryOrderOnDeskTest : public EntryOrderTest {
  protected:
    // GoogleTest's ASSERT macros return without a value, so a function that returns a pointer has
    // to use EXPECT. On failure the caller gets a null desk.
    GateDesk* openDesk() {
        auto* desk = qobject_cast<GateDesk*>(open(GateDesk::kName));
        EXPECT_NE(desk, nullptr);
        return desk;
    }
    // The plate is typed and confirmed with Return, so the desk's own lookup runs as it does for
    // an operator. The model and colour are set after it, so whatever the lookup puts in those
    // boxes does not decide the test.
    void typeEntry(GateDesk* desk, const QString& plate, const QString& model,
                   const QString& colour) {
        auto* a1 = control<QLineEdit>(desk, "A1");
        focus(a1);
        typeInto(a1, plate);
        press(a1, Qt::Key_Return);
        desk->setFieldText("A10", model);
        desk->setFieldText("A9", colour);
    }
};

TEST_F(EntryOrderOnDeskTest, F6WritesPrintsOnThePortAndResetsTheDesk) {
    makeMonthly("ABC1234");
    // The entry fee comes from the settings table, and it is set before the desk is opened.
    Database::open("c15.mdb").execute("UPDATE c15 SET A5 = '5,00'");
    GateDesk* desk = openDesk();
    desk->setFieldText("Label2", "LPT1");
    typeEntry(desk, "abc1234", "Civic", "Azul");
    // Drops what was recorded while the desk was being filled, so the comparison below covers the
    // boxes from F6 alone.
    dialogs.clear();
    dialogs.answerYes(2);

    press(control<QComboBox>(desk, "A9"), Qt::Key_F6);

    EXPECT_EQ(dialogs.texts(),
              (QStringList{"Pagamento na entrada R$ :  5,00", kAskEntry, kAskPrint}));
    const auto ticket = TicketStore::load("00001");
    ASSERT_TRUE(ticket);
    EXPECT_EQ(ticket->plate, "ABC1234");
    EXPECT_EQ(ticket->type, "2");
    EXPECT_EQ(ticket->amount, "5,00");
    EXPECT_EQ(count("Caixa.Mdb", "Cada"), 1);
    // The fee row's document number is the desk's hidden Text1, which nothing fills.
    ASSERT_NE(desk->findChild<QLineEdit*>("Text1"), nullptr);
    const auto cash = Database::open("Caixa.Mdb").first("SELECT A3 FROM Cada");
    ASSERT_TRUE(cash);
    EXPECT_EQ(cash->value("A3"), "");
    // Empty text and not NULL, the same distinction as for the ticket's exit time.
    EXPECT_FALSE(cash->isNull("A3"));
    EXPECT_EQ(count("mensa.MDB", "cada"), 1);
    ASSERT_EQ(port.jobs.size(), 1);
    // The job ends its lines with CR LF, so matching up to the line end proves that nothing
    // follows the number.
    EXPECT_TRUE(port.jobs[0].contains("    NR: 00001\r\n"));
    EXPECT_TRUE(port.jobs[0].contains("    COR........  Azul\r\n"));
    // The desk is ready for the next vehicle, listing the one just entered.
    EXPECT_EQ(desk->fieldText("A1"), "");
    EXPECT_EQ(desk->fieldText("A10"), "");
    EXPECT_EQ(desk->fieldText("A9"), "");
    EXPECT_EQ(desk->fieldText("N"), "");
    EXPECT_FALSE(desk->monthlyPlateShown());
    EXPECT_FALSE(desk->monthlyPanel()->isVisible());
    EXPECT_EQ(desk->grid()->rowCount(), 1);
    // The cursor is back in the plate box, where the next entry begins.
    EXPECT_EQ(QApplication::focusWidget(), control<QLineEdit>(desk, "A1"));
}

// Passes every box on to the fixture's dialogs, first telling the test what the desk shows then.
class WatchingDialogs : public Dialogs {
  public:
    // Installs itself in place of the current dialogs, so inner must be the one that was active
    // and must outlive this object.
    WatchingDialogs(Dialogs& inner, std::function<void(const QString&)> watch)
        : inner_(inner), watch_(std::move(watch)) {
        Dialogs::install(this);
    }
    // Puts the fixture's dialogs back, or the program would be left with a pointer to a destroyed
    // object.
    ~WatchingDialogs() override { Dialogs::install(&inner_); }
    Answer message(const QString& text, Buttons buttons, Icon icon,
                   const QString& caption) override {
        // The watcher runs before the answer is given, so it sees the desk as the operator does
        // while the box is open.
        watch_(text);
        return inner_.message(text, buttons, icon, caption);
    }
    QString input(const QString& prompt, const QString& title, const QString& initial,
                  bool masked) override {
        // Input prompts are passed on without telling the watcher.
        return inner_.input(prompt, title, initial, masked);
    }

  private:
    Dialogs& inner_;
    std::function<void(const QString&)> watch_;
};

TEST_F(EntryOrderOnDeskTest, EntryTimeShowsBeforeTheQuestionsAndTheNumberBeforeThePrintQuestion) {
    Database::open("c15.mdb").execute("UPDATE c15 SET A5 = '5,00'");
    GateDesk* desk = openDesk();
    desk->setFieldText("Label2", "");  // a channel that prints nothing
    typeEntry(desk, "ABC1234", "GOL", "Preto");
    // The entry time is still blank after the typing, so the 10:30 seen later was put there by F6.
    ASSERT_EQ(desk->fieldText("A2"), "");
    dialogs.clear();
    dialogs.answerYes(2);
    QStringList seen;
    {
        // The inner block ends the watching right after the key press. The lambda refers to seen
        // and desk, which both outlive it.
        WatchingDialogs watching(dialogs, [&](const QString& text) {
            seen << text + " | A2=" + desk->fieldText("A2") + " N=" + desk->fieldText("N");
        });
        press(control<QComboBox>(desk, "A9"), Qt::Key_F6);
    }
    // The number box stays empty until the entry question has been answered, since the number is
    // assigned by the write that follows. By the print question it has to be there.
    EXPECT_EQ(seen, (QStringList{"Pagamento na entrada R$ :  5,00 | A2=10:30 N=",
                                 QString(kAskEntry) + " | A2=10:30 N=",
                                 QString(kAskPrint) + " | A2=10:30 N=00001"}));
}

TEST_F(EntryOrderOnDeskTest, AnsweringNoEmptiesTheBoxesAndKeepsTheEntryTime) {
    GateDesk* desk = openDesk();
    typeEntry(desk, "ABC1234", "GOL", "Preto");
    dialogs.answerNo();
    // The button is the other way to the same command as F6.
    control<QPushButton>(desk, "Command5")->click();
    EXPECT_EQ(count("CADA.mdb", "PEDIDO"), 0);
    EXPECT_EQ(desk->fieldText("A1"), "");
    EXPECT_EQ(desk->fieldText("A10"), "");
    EXPECT_EQ(desk->fieldText("A9"), "");
    // The time is the one box checked here that survives a "no"; the plate, model and colour are
    // emptied.
    EXPECT_EQ(desk->fieldText("A2"), "10:30");
}

TEST_F(EntryOrderOnDeskTest, F6AfterAnExitLookupWritesNoClosedTicket) {
    Database::open("CADA.mdb")
        .execute(
            "INSERT INTO PEDIDO (Codigo, A1, A2, A4, A10, A11, D, x2) "
            "VALUES ('00007', 'ABC1234', '08:15', '', 'GOL', '0', '15/03/2026', 'Prata')");
    GateDesk* desk = openDesk();
    auto* nr = control<QLineEdit>(desk, "nr");
    focus(nr);
    // The typed 7 is widened to 00007, the form in which the ticket is stored and shown
    // afterwards.
    typeInto(nr, "7");
    press(nr, Qt::Key_Return);
    // The lookup fills the exit time from the clock. This is what makes the desk show an exit, the
    // state in which F6 must refuse.
    ASSERT_EQ(desk->fieldText("A4"), "10:30");
    dialogs.answerYes(2);

    press(control<QPushButton>(desk, "Command6"), Qt::Key_F6);

    // The one row is the ticket inserted above, so no second one was written for the same vehicle.
    EXPECT_EQ(count("CADA.mdb", "PEDIDO"), 1);
    EXPECT_EQ(count("CADA.mdb", "CX"), 0);
    EXPECT_EQ(dialogs.texts(), QStringList{"Primeiro entre com os dados do veículo."});
    // The exit stays on the desk, ready for F2.
    EXPECT_TRUE(desk->entryLocked());
    EXPECT_EQ(desk->fieldText("A4"), "10:30");
    EXPECT_EQ(desk->fieldText("nr"), "00007");
    EXPECT_TRUE(desk->holdsOpenStay());
}

TEST_F(EntryOrderOnDeskTest, F6WithoutPlateAndWithAWaitingTicketOnTheDesk) {
    GateDesk* desk = openDesk();
    control<QPushButton>(desk, "Command5")->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Primeiro entre com os dados do veículo."});
    // The refusal also moves the cursor to the box that has to be filled.
    EXPECT_EQ(QApplication::focusWidget(), control<QLineEdit>(desk, "A1"));

    control<QPushButton>(desk, "Command9")->click();  // "Imprime Senha"
    ASSERT_EQ(count("CADA.mdb", "PEDIDO"), 1);
    dialogs.clear();
    control<QPushButton>(desk, "Command5")->click();
    // The waiting ticket leaves SENHA in the model box, so the entry command stops without a word
    // and the count stays at one.
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_EQ(count("CADA.mdb", "PEDIDO"), 1);
    EXPECT_EQ(desk->fieldText("A10"), "SENHA");
}

TEST_F(EntryOrderOnDeskTest, ModelWindowSearchesAndCarWash) {
    GateDesk* desk = openDesk();
    WindowRegistry::instance().clearRequests();
    // A modal window holds up the click that opened it until it is closed, so the handler must be
    // in place before the buttons are pressed.
    onModal([](QDialog* dialog) { dialog->close(); });
    control<QPushButton>(desk, "Command3")->click();
    control<QPushButton>(desk, "Command10")->click();
    // The order of the two names follows the order of the clicks.
    EXPECT_EQ(WindowRegistry::instance().requests(), (QStringList{"CDFUN", "pesqui"}));

    // Without the car-wash order window nothing opens and the desk carries on.
    if (!WindowRegistry::instance().isRegistered("servico")) {
        typeEntry(desk, "ABC1234", "GOL", "");
        control<QPushButton>(desk, "Command4")->click();
        EXPECT_FALSE(WindowRegistry::instance().isLoaded("servico"));
        EXPECT_EQ(desk->fieldText("A1"), "ABC1234");
    }
}

}  // namespace
}  // namespace zelvora::test
