/*
 * Checks that a record read earlier can be compared with the database again just before a write,
 * and that the operator is told when another station has changed it. The database tests read a
 * bill and its lines into one RecordRead, alter rows through another connection, then call check
 * inside a transaction and compare the text of the ChangedElsewhere it throws, an empty text
 * meaning that nothing was thrown. The last test needs no database and looks at the grammar of
 * that text alone.
 */
#include <gtest/gtest.h>

#include "data/Database.h"
#include "data/RecordRead.h"
#include "support/ZelvoraTest.h"

using namespace zelvora;

namespace {

// A record of two tables: its own row and its lines.
class RecordReadTest : public test::ZelvoraTest {
  protected:
    void SetUp() override {
        ZelvoraTest::SetUp();
        Database db = Database::create(file("rec.db"));
        db.executeScript(
            "CREATE TABLE conta (codigo TEXT, valor TEXT, obs TEXT);"
            "CREATE TABLE linha (codigo TEXT, n INTEGER, texto TEXT);"
            "INSERT INTO conta VALUES ('000001', '100,00', 'abc');"
            "INSERT INTO conta VALUES ('000002', '5,00', NULL);"
            "INSERT INTO linha VALUES ('000001', 1, 'um');"
            "INSERT INTO linha VALUES ('000001', 2, 'dois');");
    }

    // Both reads go into one RecordRead, so a later check covers the bill's row and its lines
    // together: for 000001 that is one conta row and two linha rows. The connection ends with this
    // call, and check is handed another one.
    RecordRead readBill(const QString& number) {
        Database db = Database::open("rec.db");
        RecordRead read("A conta " + number);
        read.read(db, "rec.db", "conta", "codigo = ?", {number});
        read.read(db, "rec.db", "linha", "codigo = ?", {number});
        return read;
    }

    // What the check says on a fresh connection inside a write transaction: "" when unchanged.
    static QString checked(const RecordRead& read) {
        Database db = Database::open("rec.db");
        Transaction tx(db);
        try {
            read.check(db);
        } catch (const ChangedElsewhere& changed) {
            return changed.message();
        }
        return {};
    }
};

TEST_F(RecordReadTest, AWriteOfAnotherStationSinceTheReadIsSaidAndNamesTheRecord) {
    const QString changed = "A conta 000001 foi alterada em outra estação; nada foi gravado.";
    const QString deleted = "A conta 000001 foi excluída em outra estação; nada foi gravado.";
    struct Case {
        const char* name;
        const char* sql;
        QString said;
    };
    // The last case rests on rowids: conta starts with 1 and 2, so once rowid 1 is deleted the
    // INSERT gets 3. The values are the same as before, yet the expected text is the "changed"
    // one, neither the "deleted" one nor silence.
    const Case cases[] = {
        {"nothing", "SELECT 1", ""},
        {"same value written again", "UPDATE conta SET valor = '100,00' WHERE codigo = '000001'",
         ""},
        {"another record changed", "UPDATE conta SET valor = '9,00' WHERE codigo = '000002'", ""},
        {"a value", "UPDATE conta SET valor = '200,00' WHERE codigo = '000001'", changed},
        {"letter case only", "UPDATE conta SET obs = 'ABC' WHERE codigo = '000001'", changed},
        {"text to number", "UPDATE conta SET obs = 1 WHERE codigo = '000001'", changed},
        {"null", "UPDATE conta SET obs = NULL WHERE codigo = '000001'", changed},
        {"a line added", "INSERT INTO linha VALUES ('000001', 3, 'tres')", changed},
        {"a line gone", "DELETE FROM linha WHERE n = 2", changed},
        {"the record gone", "DELETE FROM conta WHERE codigo = '000001'", deleted},
        {"deleted and written again with another rowid",
         "DELETE FROM conta WHERE codigo = '000001'; INSERT INTO conta VALUES ('000001', "
         "'100,00', 'abc')",
         changed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RecordRead read = readBill("000001");
        {
            Database other = Database::open("rec.db");
            Transaction tx(other);
            // The write and the check share one connection and one transaction, so the check sees
            // the new rows although they are not committed.
            other.executeScript(c.sql);
            const QString said = [&] {
                try {
                    read.check(other);
                } catch (const ChangedElsewhere& e) {
                    return e.message();
                }
                return QString();
            }();
            EXPECT_EQ(said, c.said);
            // The case's write is not kept: the next case starts from the same rows.
        }
    }
}

TEST_F(RecordReadTest, ANewRecordChecksNothingAndAReadOneHoldsUntilAnotherStationWrites) {
    EXPECT_EQ(checked(RecordRead()), "");
    const RecordRead read = readBill("000001");
    EXPECT_TRUE(read.found());
    EXPECT_FALSE(readBill("000009").found());
    EXPECT_EQ(checked(read), "");
    // The bill's own row stays as it was. A different letter case in one of its lines is enough,
    // and the text still names the bill.
    exec("rec.db", "UPDATE linha SET texto = 'DOIS' WHERE n = 2");
    EXPECT_EQ(checked(read), "A conta 000001 foi alterada em outra estação; nada foi gravado.");
}

// The record's text must begin with its article, because the participle follows it: "A" gives
// alterada or excluída, "O" gives alterado or excluído.
TEST(ChangedElsewhereText, TheParticipleAgreesWithTheRecordsArticle) {
    struct Case {
        const char* record;
        bool deleted;
        const char* said;
    };
    const Case cases[] = {
        {"A conta 000002", false,
         "A conta 000002 foi alterada em outra estação; nada foi gravado."},
        {"A ordem de serviço 0003", true,
         "A ordem de serviço 0003 foi excluída em outra estação; nada foi gravado."},
        {"O fornecedor 000001", false,
         "O fornecedor 000001 foi alterado em outra estação; nada foi gravado."},
        {"O cliente Ana", true, "O cliente Ana foi excluído em outra estação; nada foi gravado."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChangedElsewhere(c.record, c.deleted).message(), c.said) << c.record;
}

}  // namespace
