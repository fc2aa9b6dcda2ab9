/*
 * Exercises TicketStore against the database files of the test fixture: how a ticket gets its
 * number, which columns an entry fills, what the plate memory keeps, and which rows the lists and
 * searches return. Tests write through TicketStore::write and then read the raw row, or put rows
 * in with plain SQL and read them through TicketStore. The two directions keep an error in writing
 * from being hidden by a matching one in reading. The difference between NULL and empty text in a
 * column matters throughout.
 */
#include "data/Database.h"
#include "gate/TicketStore.h"
#include "support/ZelvoraTest.h"

namespace zelvora {
namespace {

using test::ZelvoraTest;

// Stores a ticket row as another writer would; exitTime QVariant() leaves A4 unwritten.
void storeTicket(const QString& number, const QString& plate, const QVariant& exitTime,
                 const QString& type, const QString& amount = QString()) {
    Database db = Database::open("CADA.mdb");
    // A7 stays NULL when no amount is passed, because a default QString is null; QString("") would
    // store an empty text instead.
    db.execute(
        "INSERT INTO PEDIDO (Codigo, A1, A2, A4, A7, A10, A11, D) VALUES (?,?,?,?,?,?,?,?)",
        {number, plate, QString("08:00"), exitTime, amount.isNull() ? QVariant() : QVariant(amount),
         QString("GOL"), type, QString("15/03/2026")});
}

// A plain entry from which each test changes only what it is about. The model is in lower case so
// that a test can tell the stored GOL from the text as typed.
NewTicket entry(const QString& plate) {
    NewTicket t;
    t.plate = plate;
    t.model = "gol";
    t.colour = "Preto";
    t.entryTime = "10:30";
    t.date = QDate(2026, 3, 15);
    t.operatorName = "MARIA";
    return t;
}

// Reads the columns directly instead of through TicketStore::load, so that a test can check the
// stored text and tell NULL from empty. The result is empty when no row has the number.
std::optional<Row> pedido(const QString& number) {
    Database db = Database::open("CADA.mdb");
    return db.first("SELECT * FROM PEDIDO WHERE Codigo = ?", {number});
}

class TicketStoreTest : public ZelvoraTest {
  protected:
    void TearDown() override {
        // The hook is set through a static function and outlives the test object. Left in place,
        // it would run in the next test's write with references to local variables that no longer
        // exist.
        TicketStore::setBeforeInsertHook({});
        ZelvoraTest::TearDown();
    }
};

TEST_F(TicketStoreTest, NumbersFollowTheHighestStoredNumberAndWidenPastFiveDigits) {
    struct Case {
        const char* name;
        QStringList stored;
        QString expected;
    };
    // The highest number is found by value, not as text. As text 99999 sorts above 100000, so the
    // last case would come out as 100000 again, a number already stored, instead of 100001.
    const Case cases[] = {
        {"empty table", {}, "00001"},
        {"next number", {"00003", "00041", "00007"}, "00042"},
        {"last five-digit number", {"99998", "99999"}, "100000"},
        {"past the width, numeric order", {"99999", "100000", "00005"}, "100001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The inner block ends this handle before storeTicket opens its own on the same file.
            Database db = Database::open("CADA.mdb");
            db.execute("DELETE FROM PEDIDO");
        }
        for (const QString& number : c.stored) storeTicket(number, "XYZ9999", QString(""), "0");
        EXPECT_EQ(TicketStore::write(entry("ABC1234")).number, c.expected);
        auto row = pedido(c.expected);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->value("A1"), "ABC1234");
    }
}

// The next number depends on the rows present and not on a separate counter: with 00002 deleted
// the highest is 00001, so 00002 is given out a second time.
TEST_F(TicketStoreTest, NumberFreedByDeletingTheNewestRowIsHandedOutAgain) {
    EXPECT_EQ(TicketStore::write(entry("AAA1111")).number, "00001");
    EXPECT_EQ(TicketStore::write(entry("BBB2222")).number, "00002");
    {
        Database db = Database::open("CADA.mdb");
        db.execute("DELETE FROM PEDIDO WHERE Codigo = '00002'");
    }
    EXPECT_EQ(TicketStore::write(entry("CCC3333")).number, "00002");
}

TEST_F(TicketStoreTest, NumberTakenMeanwhileByAnotherStationGivesTheNextNumber) {
    storeTicket("00041", "XYZ9999", QString(""), "0");
    bool taken = false;
    // The hook runs once write has chosen a number but before it inserts the row. Here it takes
    // 00042 first, so write has to go on to 00043. The flag limits this to one attempt; without it
    // each further number would be taken as well.
    TicketStore::setBeforeInsertHook([&](Database& db, const QString& number) {
        if (taken) return;
        taken = true;
        db.execute("INSERT INTO PEDIDO (Codigo, A1, A4, A11) VALUES (?, 'OUTRA01', '', '0')",
                   {number});
    });
    const WrittenTicket written = TicketStore::write(entry("abc1234"));
    EXPECT_EQ(written.number, "00043");
    EXPECT_EQ(pedido("00042")->value("A1"), "OUTRA01");
    EXPECT_EQ(pedido("00043")->value("A1"), "ABC1234");
    EXPECT_EQ(TicketStore::load(written.number)->plate, "ABC1234");
}

TEST_F(TicketStoreTest, EntryRowHoldsEveryFieldAndThePlateMemoryKeepsThePlateAsTyped) {
    NewTicket t = entry("abc1234");
    // A one-digit day shows that the stored date is padded with a zero and has the day first:
    // 05/12/2026.
    t.date = QDate(2026, 12, 5);
    const QString number = TicketStore::write(t).number;
    auto row = pedido(number);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->value("A1"), "ABC1234");
    EXPECT_EQ(row->value("A2"), "10:30");
    // An open ticket needs an empty text here, not NULL: carPark() lists rows with an empty A4 and
    // leaves out those where it is NULL, so the car would vanish from the list.
    EXPECT_FALSE(row->isNull("A4"));
    EXPECT_EQ(row->value("A4"), "");
    EXPECT_TRUE(row->isNull("A7"));
    EXPECT_EQ(row->value("A10"), "GOL");
    EXPECT_EQ(row->value("A11"), "0");
    EXPECT_EQ(row->value("D"), "05/12/2026");
    EXPECT_EQ(row->value("x1"), "");
    EXPECT_EQ(row->value("x2"), "Preto");
    EXPECT_EQ(row->value("ope"), "MARIA");

    // The memory holds abc1234 but is found by ABC1234, so the search ignores letter case. The
    // model keeps its typed case too, unlike A10 in the ticket row.
    auto memory = TicketStore::plateMemory("ABC1234");
    ASSERT_TRUE(memory);
    EXPECT_EQ(memory->plate, "abc1234");
    EXPECT_EQ(memory->model, "gol");
    EXPECT_EQ(memory->colour, "Preto");
}

TEST_F(TicketStoreTest, FeeIsWrittenOnlyWhenItIsAnAmountOtherThanZero) {
    struct Case {
        QString fee;
        bool written;
    };
    // Amounts use a decimal comma. Zero in either spelling, empty text and text that is no number
    // leave A7 NULL, while a real amount is stored just as typed, 5,00 and not 5.
    for (const Case& c : {Case{"5,00", true}, Case{"0", false}, Case{"0,00", false},
                          Case{"", false}, Case{"abc", false}}) {
        SCOPED_TRACE(c.fee.toStdString());
        NewTicket t = entry("ABC1234");
        t.entryFee = c.fee;
        auto row = pedido(TicketStore::write(t).number);
        EXPECT_EQ(row->isNull("A7"), !c.written);
        if (c.written) EXPECT_EQ(row->value("A7"), c.fee);
    }
}

TEST_F(TicketStoreTest, MonthlyMarkerGivesTypeTwo) {
    NewTicket t = entry("ABC1234");
    t.monthly = true;
    EXPECT_EQ(pedido(TicketStore::write(t).number)->value("A11"), "2");
}

// The second write replaces the whole memory row, the spelling of the plate included. Its empty
// colour overwrites Preto, so an empty field does not mean that the old value is kept.
TEST_F(TicketStoreTest, PlateMemoryIsUpdatedWhateverTheLetterCase) {
    NewTicket first = entry("ABC1234");
    first.model = "GOL";
    first.colour = "Preto";
    TicketStore::write(first);
    NewTicket second = entry("abc1234");
    second.model = "UNO";
    second.colour = "";
    TicketStore::write(second);

    Database db = Database::open("PLACAx.MDB");
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM A1").toInt(), 1);
    auto memory = TicketStore::plateMemory("ABC1234");
    EXPECT_EQ(memory->plate, "abc1234");
    EXPECT_EQ(memory->model, "UNO");
    EXPECT_EQ(memory->colour, "");
}

// With an exit time set, the row takes A4 from that time, A11 from the code box and A7 from the
// amount box. The empty amount is therefore stored as empty text, where a normal entry without a
// fee has NULL. The cash line has its own seven-digit number and names the plate as typed.
TEST_F(TicketStoreTest, TicketWrittenWhileAnExitIsOnTheDeskIsBornClosedWithACashLine) {
    NewTicket t = entry("abc1234");
    t.exitTime = "11:00";
    t.codeBox = "1";
    t.amountBox = "";
    const WrittenTicket written = TicketStore::write(t);
    auto row = pedido(written.number);
    EXPECT_EQ(row->value("A4"), "11:00");
    EXPECT_EQ(row->value("A11"), "1");
    EXPECT_FALSE(row->isNull("A7"));
    EXPECT_EQ(row->value("A7"), "");
    EXPECT_EQ(written.cashLineNumber, "0000001");

    Database db = Database::open("CADA.mdb");
    auto cx = db.first("SELECT * FROM CX");
    ASSERT_TRUE(cx);
    EXPECT_EQ(cx->value("CODIGO"), "0000001");
    EXPECT_EQ(cx->value("C1"), "15/03/2026");
    EXPECT_EQ(cx->value("C2"), "Entrada caixa.Placa abc1234");
    EXPECT_EQ(cx->value("C6"), "1");
    EXPECT_EQ(cx->value("C9"), "C");
}

TEST_F(TicketStoreTest, CarParkHoldsEmptyExitTimesOnlyNewestFirst) {
    storeTicket("00001", "AAA1111", QString(""), "0");
    storeTicket("00002", "BBB2222*", QString("10:00"), "N", "12,5");
    storeTicket("00003", "CCC3333", QVariant(), "5", "150,00");  // fee receipt: no exit time
    storeTicket("00004", "DDD4444", QString(""), "2");
    storeTicket("00005", "AAA-0000", QString(""), "0");  // waiting ticket
    storeTicket("00006", "EEE5555", QString(""), "1");
    storeTicket("99999", "FFF6666", QString(""), "0");
    storeTicket("100000", "GGG7777", QString(""), "0");

    auto numbers = [](const std::vector<TicketRecord>& rows) {
        QStringList list;
        for (const auto& r : rows) list << r.number;
        return list;
    };
    // 00002 has an exit time and 00003 has NULL, so both are left out; the type plays no part. The
    // order is by value, which puts 100000 before 99999.
    EXPECT_EQ(numbers(TicketStore::carPark()),
              QStringList({"100000", "99999", "00006", "00005", "00004", "00001"}));
    EXPECT_EQ(numbers(TicketStore::monthlyInCarPark()), QStringList({"00004"}));
    using Listing = TicketStore::Listing;
    // NotHourly drops only type 0, so closed tickets and the fee receipt stay in. The second
    // argument is the last number already shown, with 0 for a start at the newest, and the third
    // limits the rows.
    EXPECT_EQ(numbers(TicketStore::page(Listing::NotHourly, 0, 10)),
              QStringList({"00006", "00004", "00003", "00002"}));
    EXPECT_EQ(numbers(TicketStore::page(Listing::All, 0, 3)),
              QStringList({"100000", "99999", "00006"}));
    // The next page goes on below the last number shown, past the five-digit numbers too.
    EXPECT_EQ(numbers(TicketStore::page(Listing::All, 6, 10)),
              QStringList({"00005", "00004", "00003", "00002", "00001"}));
    EXPECT_EQ(numbers(TicketStore::page(Listing::NotHourly, 4, 10)),
              QStringList({"00003", "00002"}));
}

TEST_F(TicketStoreTest, LoadsByNumberAndFindsByPlate) {
    storeTicket("00007", "ABC1234*", QString("09:00"), "N");
    storeTicket("00008", "ABC1234", QString(""), "0");
    storeTicket("00009", "XYZ9876", QString(""), "0");

    // The number may be given without its leading zeros: 7 finds 00007.
    auto byNumber = TicketStore::load("7");
    ASSERT_TRUE(byNumber);
    EXPECT_EQ(byNumber->plate, "ABC1234*");
    EXPECT_FALSE(TicketStore::load("00010"));

    // The typed plate is normalised before the search, and only a row still in the car park
    // counts. The starred plate has an exit time of 09:00, so findInCarPark misses it while
    // findByPlate finds it.
    auto inPark = TicketStore::findInCarPark("abc1234");
    ASSERT_TRUE(inPark);
    EXPECT_EQ(inPark->number, "00008");
    EXPECT_FALSE(TicketStore::findInCarPark("ABC1234*"));
    EXPECT_EQ(TicketStore::findByPlate("ABC1234*")->number, "00007");
    EXPECT_FALSE(TicketStore::findByPlate("NOP0000"));
}

}  // namespace
}  // namespace zelvora

namespace zelvora {
namespace {

// The yard report lists every hourly ticket ("0", with or without an exit time) in ascending
// numeric order, past the five-digit numbers too; no other type.
TEST_F(TicketStoreTest, YardListsHourlyTicketsInAscendingNumericOrder) {
    storeTicket("100000", "GGG7777", QString(""), "0");
    storeTicket("00002", "BBB2222*", QString("10:00"), "N");
    storeTicket("99999", "FFF6666", QString("11:00"), "0");
    storeTicket("00004", "DDD4444", QString(""), "2");
    storeTicket("00003", "CCC3333", QVariant(), "5");
    storeTicket("00001", "AAA1111", QString(""), "0");
    QStringList numbers;
    // The rows were stored out of order, so an ascending result cannot come from the order of
    // insertion.
    for (const TicketRecord& t : TicketStore::inYard()) numbers << t.number;
    EXPECT_EQ(numbers, QStringList({"00001", "99999", "100000"}));
}

}  // namespace
}  // namespace zelvora
