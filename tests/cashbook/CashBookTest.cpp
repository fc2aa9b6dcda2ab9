/*
 * Tests the cash book directly on its database file, with no screen: how entries get their
 * numbers, what text is stored, what a rolled-back transaction leaves, and whether the sums the
 * book keeps agree with its rows. For the sums, one span of dates goes two ways: kept() asks
 * CashBook::totals, recount() adds up the rows, and expectSameTotals() compares the results. Rows
 * with a fixed number or without a date are put in by plain SQL. The insert hook is set through a
 * static call, so the fixture clears it after each test.
 */
#include "ledger/CashBook.h"
#include "data/Database.h"
#include "core/PtBr.h"
#include "support/ZelvoraTest.h"

namespace zelvora {
namespace {

using test::ZelvoraTest;

// The amount must be text that Money::parse accepts, since its result is dereferenced unchecked.
// The document is empty but not null; the fields not set here stay absent.
CashEntryRecord entry(const QDate& date, const QString& operation, const QString& amount) {
    CashEntryRecord e;
    e.date = date;
    e.operation = operation;
    e.document = QString("");
    e.form = QString("DINHEIRO");
    e.amount = *Money::parse(amount);
    e.history = QString("teste");
    return e;
}

// Credits and debits recounted from every row, for comparison with the kept sums.
CashTotals recount(const QDate& from, const QDate& to) {
    CashTotals t;
    Database db = Database::open(CashBook::kFile);
    // BETWEEN takes in both ends and compares text, which works because ISO dates sort as text in
    // date order. A row with a NULL date matches no span, and a span whose end lies before its
    // start gives zero sums.
    for (const Row& row : db.select("SELECT A1, A2, A5 FROM Cada WHERE A1 BETWEEN ? AND ?",
                                    {ptbr::isoDate(from), ptbr::isoDate(to)})) {
        const Money amount = Money::parseOrZero(row.value("A5"));
        // An operation that is neither credit nor debit adds to neither side.
        if (CashBook::isCredit(row.value("A2"))) t.credit += amount;
        if (CashBook::isDebit(row.value("A2"))) t.debit += amount;
    }
    return t;
}

CashTotals kept(const QDate& from, const QDate& to) {
    Database db = Database::open(CashBook::kFile);
    return CashBook::totals(db, from, to);
}

// The two sides are compared apart, so an equal error in both, which the balance would hide, still
// fails.
void expectSameTotals(const CashTotals& a, const CashTotals& b) {
    EXPECT_EQ(a.credit.units(), b.credit.units());
    EXPECT_EQ(a.debit.units(), b.debit.units());
}

class CashBookTest : public ZelvoraTest {
  protected:
    void TearDown() override {
        // The hook set by a test captures that test's local variables by reference. Left in place,
        // it would run in a later test with those variables gone.
        CashBook::setBeforeInsertHook({});
        ZelvoraTest::TearDown();
    }
};

TEST_F(CashBookTest, NumbersFollowTheHighestStoredNumberAndWidenPastSevenDigits) {
    struct Case {
        const char* name;
        QStringList stored;
        QString expected;
    };
    // The next number is the highest plus one, so gaps are not filled: 3, 41 and 7 give 42. The
    // highest is found by value, not as text: text order puts "9999999" after "10000000" and would
    // give 10000000 a second time instead of 10000001.
    const Case cases[] = {
        {"empty book", {}, "0000001"},
        {"gaps below the highest", {"0000003", "0000041", "0000007"}, "0000042"},
        {"last seven-digit number", {"9999998", "9999999"}, "10000000"},
        {"past the width, numeric order", {"9999999", "10000000", "0000005"}, "10000001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec(CashBook::kFile, "DELETE FROM Cada");
        for (const QString& n : c.stored)
            exec(CashBook::kFile, "INSERT INTO Cada (codigo, A2, A5) VALUES (?, 'Crédito', '1,00')",
                 {n});
        EXPECT_EQ(CashBook::append(entry(QDate(2026, 3, 15), CashBook::kCredit, "2,00")),
                  c.expected);
    }
}

TEST_F(CashBookTest, ANumberTakenMeanwhileGivesTheNextOneAndBothRowsStay) {
    exec(CashBook::kFile, "INSERT INTO Cada (codigo, A2, A5) VALUES ('0000041', 'Débito', '1,00')");
    bool raced = false;
    // The hook runs after a number is chosen and before its row is inserted. Here 0000042 is
    // chosen, the hook stores a row under it, and append has to go on to 0000043. The flag makes
    // the hook take one number only, so the next attempt can succeed.
    CashBook::setBeforeInsertHook([&](Database& db, const QString& number) {
        if (raced) return;
        raced = true;
        db.execute("INSERT INTO Cada (codigo, A2, A5) VALUES (?, 'Crédito', '9,00')", {number});
    });
    EXPECT_EQ(CashBook::append(entry(QDate(2026, 3, 15), CashBook::kCredit, "2,00")), "0000043");
    Database db = Database::open(CashBook::kFile);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM Cada").toInt(), 3);
    EXPECT_EQ(db.scalar("SELECT A5 FROM Cada WHERE codigo = '0000043'").toString(), "2,00");
}

TEST_F(CashBookTest, StoresIsoDateAmountTextAndLeavesAbsentFieldsNull) {
    CashEntryRecord e;
    e.date = QDate(2026, 3, 5);
    e.operation = CashBook::kDebit;
    e.document = QString("");
    e.form = QString("Pagar");
    e.amount = *Money::parse("1.234,5");
    e.history = QString("luz (*) ");
    e.plan = QString("DESPESAS");
    const QString number = CashBook::append(e);

    Database db = Database::open(CashBook::kFile);
    const auto row = db.first("SELECT * FROM Cada WHERE codigo = ?", {number});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->value("A1"), "2026-03-05");
    EXPECT_EQ(row->value("A2"), "Débito");
    // Empty and absent differ in the table: the empty document is stored as empty text, while
    // fields that were not set are NULL.
    EXPECT_FALSE(row->isNull("A3"));
    EXPECT_EQ(row->value("A5"), "1234,50");
    EXPECT_EQ(row->value("A6"), "luz (*) ");
    EXPECT_TRUE(row->isNull("NOME"));
    EXPECT_TRUE(row->isNull("X1"));

    const CashEntryRecord back = CashBook::fromRow(*row);
    EXPECT_EQ(back.date, e.date);
    EXPECT_EQ(back.amount, e.amount);
    EXPECT_FALSE(back.operatorName.has_value());
    EXPECT_EQ(back.document, QString(""));
}

TEST_F(CashBookTest, AFailedWriteLeavesNoRowInTheCallersTransaction) {
    Database db = Database::open(CashBook::kFile);
    {
        // The transaction is not committed, so leaving the block rolls it back.
        Transaction tx(db);
        CashBook::append(db, entry(QDate(2026, 3, 15), CashBook::kCredit, "5,00"));
        // The caller's later step fails: nothing of the transaction stays.
    }
    EXPECT_EQ(db.scalar("SELECT count(*) FROM Cada").toInt(), 0);
    // The kept sums must go back together with the row; otherwise a credit of 5,00 would remain
    // with no entry behind it.
    expectSameTotals(CashBook::totalsUpTo(db, QDate(2026, 12, 31)), CashTotals{});
}

TEST_F(CashBookTest, KeptSumsEqualARecountAfterInsertsEditsAndDeletes) {
    // Rows across month and year ends, amounts with tenths of cents, other operations, NULL dates.
    const struct {
        QDate date;
        const char* operation;
        const char* amount;
    } rows[] = {
        {{2025, 12, 31}, "Crédito", "100.000,01"}, {{2026, 1, 1}, "Débito", "0,10"},
        {{2026, 1, 31}, "Crédito", "12,3456"},     {{2026, 2, 1}, "Crédito", "0,00"},
        {{2026, 2, 28}, "Débito", "150,00"},       {{2026, 3, 1}, "Crédito", "99.999,99"},
        {{2026, 3, 15}, "Débito", "7,77"},         {{2026, 3, 15}, "Crédito", "7,78"},
        {{2026, 3, 16}, "Outro", "5,00"},          {{2027, 1, 1}, "Crédito", "1,00"},
    };
    for (const auto& r : rows) CashBook::append(entry(r.date, r.operation, r.amount));
    exec(CashBook::kFile,
         "INSERT INTO Cada (codigo, A2, A5) VALUES ('9000000', 'Crédito', '3,00')");

    // The changes build on each other in this order, and they bypass CashBook, so the sums must
    // follow plain SQL too. On 15/03/2026 the book starts with debit 7,77 and credit 7,78; once
    // the operation is turned, the debit is 15,55 and the credit zero.
    const struct {
        const char* name;
        const char* sql;
    } changes[] = {
        {"nothing changed", "SELECT 1"},
        {"amount edited", "UPDATE Cada SET A5 = '200,05' WHERE A1 = '2026-02-28'"},
        {"operation turned", "UPDATE Cada SET A2 = 'Débito' WHERE A5 = '7,78'"},
        {"date moved to another month",
         "UPDATE Cada SET A1 = '2026-01-15' WHERE A1 = '2026-03-01'"},
        {"operation to an unknown word", "UPDATE Cada SET A2 = 'x' WHERE A1 = '2026-01-01'"},
        {"unknown word back to a credit", "UPDATE Cada SET A2 = 'crédito' WHERE A2 = 'Outro'"},
        {"history edited only", "UPDATE Cada SET A6 = 'outro texto'"},
        {"one row deleted", "DELETE FROM Cada WHERE A1 = '2025-12-31'"},
        {"everything deleted", "DELETE FROM Cada"},
    };
    // Spans of one day, a whole month, parts of months around a whole one, across a year end, from
    // long before the first row, and one that ends before it starts.
    const struct {
        QDate from, to;
    } spans[] = {
        {{2026, 3, 15}, {2026, 3, 15}}, {{2026, 1, 1}, {2026, 1, 31}},
        {{2026, 1, 2}, {2026, 3, 1}},   {{2025, 12, 31}, {2026, 2, 28}},
        {{1980, 1, 1}, {2026, 3, 15}},  {{2000, 1, 1}, {2030, 1, 1}},
        {{2026, 2, 10}, {2026, 2, 9}},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        exec(CashBook::kFile, change.sql);
        for (const auto& span : spans) {
            SCOPED_TRACE(
                (ptbr::formatDate(span.from) + " a " + ptbr::formatDate(span.to)).toStdString());
            expectSameTotals(kept(span.from, span.to), recount(span.from, span.to));
        }
    }
}

TEST_F(CashBookTest, SignsComeFromTheOperation) {
    const Money amount = *Money::parse("10,00");
    EXPECT_EQ(CashBook::signedAmount("Crédito", amount), amount);
    EXPECT_EQ(CashBook::signedAmount("Débito", amount), -amount);
    EXPECT_EQ(CashBook::signedAmount("", amount), Money());
}

}  // namespace
}  // namespace zelvora
