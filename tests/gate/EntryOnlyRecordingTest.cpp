/*
 * Exercises the recording of a vehicle entry without its window: the ticket in CADA.mdb, the fee
 * in Caixa.Mdb and the plate memory in PLACAx.MDB. Each case of the parameterized test prepares
 * the databases and an EntryOnlyScreen, makes one call to record, then compares the outcome, the
 * dialogs, the print count and the rows, which are flattened to text. Hooks in TicketStore and
 * CashBook insert a rival row just before the real insert, to play another station. Two further
 * tests cover the display callbacks and the plate check.
 */
#include <QStringList>

#include "ledger/CashBook.h"
#include "data/Database.h"
#include "gate/EntryOnlyRecording.h"
#include "gate/TicketStore.h"
#include "support/ZelvoraTest.h"

namespace zelvora::test {
namespace {

constexpr const char* kAskPrint = "Imprimir o controle de entrada agora?";
constexpr const char* kFeeNotice = "Pagamento na entrada R$ :  5,00";

// The rows of a table as "field=value" texts joined by "|", NULL shown as "NULL".
QStringList rows(const QString& file, const QString& sql, const QStringList& fields) {
    QStringList result;
    for (const Row& row : Database::open(file).select(sql)) {
        QStringList cells;
        // NULL and empty text must stay apart, since the expected rows hold both: a fee row has a
        // NULL PLANO next to an empty NOME and X1.
        for (const QString& field : fields)
            cells << (row.isNull(field) ? QString("NULL") : row.value(field));
        result << cells.join('|');
    }
    return result;
}

class EntryOnlyRecordingTest : public ZelvoraTest {
  protected:
    void TearDown() override {
        // The hooks are static, so one left in place would also run in the tests that follow in
        // the same process.
        TicketStore::setBeforeInsertHook({});
        CashBook::setBeforeInsertHook({});
        ZelvoraTest::TearDown();
    }
    // Leaves shownNumber and shownPlate at their defaults, which stands for a screen with no
    // earlier entry on it. The entry time is not part of the screen; the expected rows have it as
    // 10:30.
    EntryOnlyScreen screen(const QString& plate, const QString& fee) const {
        EntryOnlyScreen s;
        s.plate = plate;
        s.model = "Gol";
        s.colour = "Preto";
        s.today = QDate(2026, 3, 15);
        s.entryFee = fee;
        return s;
    }
    EntryOnlyRun record(const EntryOnlyScreen& s) {
        // The print callback only counts, so a test can tell whether a print was asked for without
        // any printer.
        return EntryOnlyRecording::record(s, [this] { ++printed; });
    }
    QStringList tickets() const {
        return rows("CADA.mdb", "SELECT * FROM PEDIDO ORDER BY Codigo",
                    {"Codigo", "A1", "A2", "A4", "A7", "A10", "A11", "D", "x1", "x2", "ope"});
    }
    QStringList cash() const {
        return rows("Caixa.Mdb", "SELECT * FROM Cada ORDER BY codigo",
                    {"codigo", "A1", "A2", "A3", "A4", "A5", "A6", "PLANO", "NOME", "X1"});
    }
    QStringList memory() const {
        return rows("PLACAx.MDB", "SELECT * FROM A1 ORDER BY a1", {"a1", "a2", "a3"});
    }
    int printed = 0;
};

QString ticket(const char* number, const char* plate, const char* fee) {
    // The order is that of the fields in tickets(): A4, x1 and ope are empty, A11 is the type "0".
    // The model typed as "Gol" is expected as "GOL" here, whereas the cash book and the plate
    // memory keep "Gol".
    return QString("%1|%2|10:30||%3|GOL|0|15/03/2026||Preto|").arg(number, plate, fee);
}
QString feeRow(const char* number, const char* plate) {
    // The order is that of the fields in cash(). The date is stored as 2026-03-15, unlike the
    // 15/03/2026 of the ticket, and A6 joins plate, model and colour with two spaces on either
    // side of the hyphen.
    return QString("%1|2026-03-15|Crédito||10:30-|5,00|%2  -  Gol  -  Preto|NULL||")
        .arg(number, plate);
}

// What is on the screen before the press.
enum class Before {
    Nothing,
    SameEntryShown,    // an entry of the same plate was written and is still shown
    OtherEntryShown,   // an entry of another plate is still shown
    NumberTaken,       // another station takes the next ticket number as this one writes
    CashNumberTaken,   // another station takes the next cash-book number as this one writes
    MemoryUnwritable,  // the plate memory cannot be written
};

struct PressCase {
    // Also becomes the suffix of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    const char* plate;
    const char* fee;
    // Registers ABC1234 to a monthly customer before the press.
    bool monthly;
    Before before;
    EntryOnlyOutcome outcome;
    QStringList texts;    // the boxes the press shows
    QStringList tickets;  // PEDIDO afterwards
    QStringList cash;     // Caixa.Mdb afterwards
    QStringList memory;   // PLACAx.MDB afterwards
};

// GoogleTest finds this function by the argument's type and prints the case name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const PressCase& c, std::ostream* os) {
    *os << c.name;
}

class GravaEntrada : public EntryOnlyRecordingTest,
                     public ::testing::WithParamInterface<PressCase> {};

TEST_P(GravaEntrada, WritesTheEntryOnceWithItsFeeAndPlateMemory) {
    const PressCase& c = GetParam();
    if (c.monthly)
        Database::open("PLACA.MDB")
            .execute("INSERT INTO PLACA (A1, A2, A3) VALUES ('JOÃO', 'ABC1234', 'CIVIC')");
    EntryOnlyScreen s = screen(c.plate, c.fee);
    switch (c.before) {
        case Before::Nothing:
            break;
        case Before::SameEntryShown:
        case Before::OtherEntryShown: {
            const QString earlier = c.before == Before::SameEntryShown ? "ABC1234" : "XYZ9876";
            const EntryOnlyRun first = record(screen(earlier, c.fee));
            ASSERT_EQ(first.outcome, EntryOnlyOutcome::Written);
            // Hands back what a window would remember of the earlier entry. With ABC1234 shown and
            // typed again, record must answer AlreadyWritten; with XYZ9876 shown, ABC1234 is a new
            // vehicle and gets ticket 00002.
            s.shownNumber = first.written.ticketNumber;
            s.shownPlate = earlier;
            // The earlier press left its own texts and perhaps a print; only those of the press
            // under test may count below.
            dialogs.clear();
            printed = 0;
            break;
        }
        case Before::NumberTaken:
            // The test on the number matters because the hook runs for the retry as well. At
            // "00001" the rival row goes in and the writer's own insert collides; at "00002" the
            // hook does nothing and the ticket is written under that number.
            TicketStore::setBeforeInsertHook([](Database& db, const QString& number) {
                if (number == "00001")
                    db.execute(
                        "INSERT INTO PEDIDO (Codigo, A1, A11) VALUES ('00001', 'OUTRO', '0')");
            });
            break;
        case Before::CashNumberTaken:
            CashBook::setBeforeInsertHook([](Database& db, const QString& number) {
                if (number != "0000001") return;
                // The cash book as the writer's connection reaches it.
                QString schema;
                for (const Row& file : db.select("PRAGMA database_list"))
                    if (file.value("file").endsWith("Caixa.Mdb")) schema = file.value("name");
                db.execute("INSERT INTO " + schema +
                           ".Cada (codigo, A1, A2, A5) VALUES ('0000001', '2026-03-15', "
                           "'Débito', '1,00')");
            });
            break;
        case Before::MemoryUnwritable:
            // Without its table the plate memory cannot be written. The expected rows are then
            // empty for the ticket and the cash book too: the three writes stand or fall together.
            Database::open("PLACAx.MDB").execute("DROP TABLE A1");
            break;
    }
    // Set after the preparation, so that it answers the print question of the press under test.
    dialogs.answerYes();

    const EntryOnlyRun run = record(s);

    EXPECT_EQ(run.outcome, c.outcome);
    EXPECT_EQ(dialogs.texts(), c.texts);
    // Yes is already the answer, so the callback must run once whenever the question was shown, a
    // repeated press included, and not at all when the press stopped earlier.
    EXPECT_EQ(printed, c.texts.contains(kAskPrint) ? 1 : 0);
    EXPECT_EQ(tickets(), c.tickets);
    EXPECT_EQ(cash(), c.cash);
    if (c.before != Before::MemoryUnwritable) {
        EXPECT_EQ(memory(), c.memory);
    }
    // Holds for the monthly plate as well: its entry adds nothing to the monthly count.
    EXPECT_EQ(Database::open("mensa.MDB").scalar("SELECT count(*) FROM cada").toInt(), 0);
}

// memory() sorts by plate, so this row comes before the XYZ9876 one even in the case that records
// XYZ9876 first.
const QString kAbcMemory = "ABC1234|Gol|Preto";
const QString kXyzMemory = "XYZ9876|Gol|Preto";

// An empty fee, "0" and "0,00" all mean no fee: no notice, NULL in A7 and no cash row. A plate of
// two spaces counts as empty, but with a fee of 5,00 the notice still appears, because it comes
// before the plate is tested. Ticket and cash numbers move separately: a taken ticket number gives
// ticket 00002 with cash row 0000001, a taken cash number gives ticket 00001 with cash row
// 0000002.
INSTANTIATE_TEST_SUITE_P(
    EntryOnly, GravaEntrada,
    ::testing::Values(
        PressCase{"NoFee",
                  "abc1234",
                  "",
                  false,
                  Before::Nothing,
                  EntryOnlyOutcome::Written,
                  {kAskPrint},
                  {ticket("00001", "ABC1234", "NULL")},
                  {},
                  {kAbcMemory}},
        PressCase{"FeeZero",
                  "ABC1234",
                  "0",
                  false,
                  Before::Nothing,
                  EntryOnlyOutcome::Written,
                  {kAskPrint},
                  {ticket("00001", "ABC1234", "NULL")},
                  {},
                  {kAbcMemory}},
        PressCase{"FeeZeroCents",
                  "ABC1234",
                  "0,00",
                  false,
                  Before::Nothing,
                  EntryOnlyOutcome::Written,
                  {kAskPrint},
                  {ticket("00001", "ABC1234", "NULL")},
                  {},
                  {kAbcMemory}},
        PressCase{"Fee",
                  "ABC1234",
                  "5,00",
                  false,
                  Before::Nothing,
                  EntryOnlyOutcome::Written,
                  {kFeeNotice, kAskPrint},
                  {ticket("00001", "ABC1234", "5,00")},
                  {feeRow("0000001", "ABC1234")},
                  {kAbcMemory}},
        PressCase{"EmptyPlate",
                  "",
                  "",
                  false,
                  Before::Nothing,
                  EntryOnlyOutcome::NoPlate,
                  {},
                  {},
                  {},
                  {}},
        PressCase{"EmptyPlateWithFee",
                  "  ",
                  "5,00",
                  false,
                  Before::Nothing,
                  EntryOnlyOutcome::NoPlate,
                  {kFeeNotice},
                  {},
                  {},
                  {}},
        // A monthly customer's plate is an hourly entry here: type "0", no monthly count.
        PressCase{"MonthlyPlate",
                  "ABC1234",
                  "5,00",
                  true,
                  Before::Nothing,
                  EntryOnlyOutcome::Written,
                  {kFeeNotice, kAskPrint},
                  {ticket("00001", "ABC1234", "5,00")},
                  {feeRow("0000001", "ABC1234")},
                  {kAbcMemory}},
        // The entry still shown after No: a second press writes nothing and offers the print.
        PressCase{"RepeatedPress",
                  "ABC1234",
                  "5,00",
                  false,
                  Before::SameEntryShown,
                  EntryOnlyOutcome::AlreadyWritten,
                  {kAskPrint},
                  {ticket("00001", "ABC1234", "5,00")},
                  {feeRow("0000001", "ABC1234")},
                  {kAbcMemory}},
        PressCase{"ChangedPlate",
                  "ABC1234",
                  "5,00",
                  false,
                  Before::OtherEntryShown,
                  EntryOnlyOutcome::Written,
                  {kFeeNotice, kAskPrint},
                  {ticket("00001", "XYZ9876", "5,00"), ticket("00002", "ABC1234", "5,00")},
                  {feeRow("0000001", "XYZ9876"), feeRow("0000002", "ABC1234")},
                  {kAbcMemory, kXyzMemory}},
        // A number taken meanwhile: the next one is written, with its fee and memory.
        PressCase{"NumberTaken",
                  "ABC1234",
                  "5,00",
                  false,
                  Before::NumberTaken,
                  EntryOnlyOutcome::Written,
                  {kFeeNotice, kAskPrint},
                  {"00001|OUTRO|NULL|NULL|NULL|NULL|0|NULL|NULL|NULL|NULL",
                   ticket("00002", "ABC1234", "5,00")},
                  {feeRow("0000001", "ABC1234")},
                  {kAbcMemory}},
        PressCase{"CashNumberTaken",
                  "ABC1234",
                  "5,00",
                  false,
                  Before::CashNumberTaken,
                  EntryOnlyOutcome::Written,
                  {kFeeNotice, kAskPrint},
                  {ticket("00001", "ABC1234", "5,00")},
                  {"0000001|2026-03-15|Débito|NULL|NULL|1,00|NULL|NULL|NULL|NULL",
                   feeRow("0000002", "ABC1234")},
                  {kAbcMemory}},
        // A write that fails writes nothing anywhere and asks nothing more.
        PressCase{"WriteFails",
                  "ABC1234",
                  "5,00",
                  false,
                  Before::MemoryUnwritable,
                  EntryOnlyOutcome::Failed,
                  {kFeeNotice, "Operação não realizada."},
                  {},
                  {},
                  {}}),
    [](const ::testing::TestParamInfo<PressCase>& info) { return info.param.name; });

TEST_F(EntryOnlyRecordingTest, TheNumberAndEntryTimeShowBeforeThePrintQuestion) {
    QStringList seen;
    EntryOnlyShown shown;
    shown.entryTime = [&](const QString& time) { seen << "A2=" + time; };
    shown.written = [&](const EntryWritten& w) { seen << "N=" + w.ticketNumber; };
    dialogs.answerNo();
    // With 00041 already in the table, the new entry must get 00042, zero-padded to five digits.
    Database::open("CADA.mdb").execute("INSERT INTO PEDIDO (Codigo, A1) VALUES ('00041', 'X')");
    // The print callback can be empty because the question is answered No.
    const EntryOnlyRun run = EntryOnlyRecording::record(screen("ABC1234", ""), {}, shown);
    EXPECT_EQ(seen, (QStringList{"A2=10:30", "N=00042"}));
    EXPECT_EQ(run.entryTime, "10:30");
    EXPECT_EQ(run.written.ticketNumber, "00042");
}

TEST_F(EntryOnlyRecordingTest, PlateCheckFillsFromMemoryAndAnnouncesMonthlyCustomers) {
    Database::open("PLACAx.MDB")
        .execute("INSERT INTO A1 VALUES ('ABC1234', 'Gol', 'Preto'), ('DEF5678', '', '')");
    Database::open("PLACA.MDB")
        .execute(
            "INSERT INTO PLACA (A1, A2, A3) VALUES ('JOÃO', 'ABC1234', 'CIVIC'), "
            "('MARIA', 'GHI9012', 'UNO')");
    // The note is found through the customer's name: A1 here matches A1 in PLACA. MARIA has no
    // such row, so her plate brings one notice and no note.
    Database::open("CADA.mdb").execute("INSERT INTO CADA (A1, a13) VALUES ('JOÃO', 'Paga dia 5')");
    struct Case {
        const char* typed;
        const char* plate;
        // No value means that nothing was found and the box can stay as it is, while an empty text
        // is a value that was found. DEF5678 is remembered with empty model and colour and gives
        // "", whereas ZZZ0000 is unknown and gives nullopt.
        std::optional<QString> model;
        std::optional<QString> colour;
        QStringList notices;
    };
    // For ABC1234 both sources know a model, and the customer's CIVIC wins over the remembered
    // Gol; the colour Preto can come from the memory alone. GHI9012 is not in the memory, so it
    // has a model but no colour. The plate comes back in upper case and without its hyphen:
    // "def-5678" becomes "DEF5678".
    const Case cases[] = {
        {"abc1234",
         "ABC1234",
         "CIVIC",
         "Preto",
         {"Aviso: Placa do mensalista: JOÃO", "Aviso: Obs.: Paga dia 5"}},
        {"def-5678", "DEF5678", "", "", {}},
        {"ghi9012", "GHI9012", "UNO", std::nullopt, {"Aviso: Placa do mensalista: MARIA"}},
        {"zzz0000", "ZZZ0000", std::nullopt, std::nullopt, {}},
        {"", "", std::nullopt, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const EntryOnlyPlate found = EntryOnlyRecording::checkPlate(c.typed);
        EXPECT_EQ(found.plate, c.plate);
        EXPECT_EQ(found.model, c.model);
        EXPECT_EQ(found.colour, c.colour);
        EXPECT_EQ(found.notices, c.notices);
    }
}

}  // namespace
}  // namespace zelvora::test
