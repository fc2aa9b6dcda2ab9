#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

#include "data/DataFileCheck.h"
#include "data/Database.h"
#include "data/InstalledLayout.h"
#include "data/Maintenance.h"
#include "data/Numbering.h"
#include "support/OrdinaryUser.h"
#include "support/ZelvoraTest.h"

using namespace zelvora;

namespace {

class DatabaseTest : public test::ZelvoraTest {
  protected:
    void SetUp() override {
        ZelvoraTest::SetUp();
        Database db = Database::create(file("work.db"));
        db.executeScript(
            "CREATE TABLE t (Codigo TEXT UNIQUE, nome TEXT COLLATE UNICASE, obs TEXT);"
            "CREATE INDEX t_num ON t (CAST(Codigo AS INTEGER));");
    }
};

TEST_F(DatabaseTest, MissingFileIsAnErrorAndIsNotCreated) {
    EXPECT_THROW(Database::open("nada.mdb"), DbError);
    EXPECT_FALSE(QFile::exists(file("nada.mdb")));
}

TEST_F(DatabaseTest, BoundParametersKeepNullApartFromEmptyText) {
    Database db = Database::open("work.db");
    db.execute("INSERT INTO t (Codigo, nome, obs) VALUES (?, ?, ?)",
               {"00001", "x'); DROP TABLE t;--", QVariant()});
    db.execute("INSERT INTO t (Codigo, nome, obs) VALUES (?, ?, ?)", {"00002", "b", QString("")});
    const auto rows = db.select("SELECT * FROM t ORDER BY Codigo");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].value("NOME"), "x'); DROP TABLE t;--");
    EXPECT_TRUE(rows[0].isNull("obs"));
    EXPECT_EQ(rows[0].value("obs"), "");
    EXPECT_FALSE(rows[1].isNull("obs"));
    EXPECT_EQ(db.scalar("SELECT count(*) FROM t WHERE obs IS NULL").toInt(), 1);
}

TEST_F(DatabaseTest, TextComparisonIgnoresCaseOfAccentedLetters) {
    Database db = Database::open("work.db");
    db.execute("INSERT INTO t (Codigo, nome) VALUES ('1', 'joão da silva')");
    db.execute("INSERT INTO t (Codigo, nome) VALUES ('2', 'JOAO DA SILVA')");
    const auto rows = db.select("SELECT Codigo FROM t WHERE nome = ?", {"JOÃO DA SILVA"});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].value("Codigo"), "1");
}

TEST_F(DatabaseTest, NumberingTakesHighestByValueAndWidens) {
    Database db = Database::open("work.db");
    EXPECT_EQ(Numbering::next(db, "t", "Codigo", 5), "00001");
    db.execute("INSERT INTO t (Codigo) VALUES ('99999')");
    db.execute("INSERT INTO t (Codigo) VALUES ('00007')");
    EXPECT_EQ(Numbering::next(db, "t", "Codigo", 5), "100000");
    db.execute("INSERT INTO t (Codigo) VALUES ('100000')");
    EXPECT_EQ(Numbering::next(db, "t", "Codigo", 5), "100001");
    EXPECT_EQ(Numbering::padTyped(" 12 ", 5), "00012");
    EXPECT_EQ(Numbering::padTyped("ab", 5), "ab");
}

TEST_F(DatabaseTest, NumberTakenMeanwhileMovesToTheNext) {
    Database db = Database::open("work.db");
    db.execute("INSERT INTO t (Codigo) VALUES ('00001')");
    int attempts = 0;
    const QString number = Numbering::insertNext(db, "t", "Codigo", 5, [&](const QString& n) {
        // Another station writes the same number first.
        if (attempts++ == 0) db.execute("INSERT INTO t (Codigo, nome) VALUES (?, 'outro')", {n});
        db.execute("INSERT INTO t (Codigo, nome) VALUES (?, 'meu')", {n});
    });
    EXPECT_EQ(number, "00003");
    EXPECT_EQ(db.scalar("SELECT nome FROM t WHERE Codigo = '00003'").toString(), "meu");
    EXPECT_EQ(db.scalar("SELECT nome FROM t WHERE Codigo = '00002'").toString(), "outro");
}

TEST_F(DatabaseTest, AttachedFilesCommitOrRollBackTogether) {
    {
        Database other = Database::create(file("other.db"));
        other.executeScript("CREATE TABLE o (v TEXT)");
    }
    {
        Database db = Database::open("work.db");
        db.attach("other.db", "o2");
        Transaction transaction(db);
        db.execute("INSERT INTO t (Codigo) VALUES ('1')");
        db.execute("INSERT INTO o2.o (v) VALUES ('a')");
        // Leaves without commit: both writes are undone.
    }
    Database db = Database::open("work.db");
    db.attach("other.db", "o2");
    EXPECT_EQ(db.scalar("SELECT count(*) FROM t").toInt(), 0);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM o2.o").toInt(), 0);
    {
        Transaction transaction(db);
        db.execute("INSERT INTO t (Codigo) VALUES ('1')");
        db.execute("INSERT INTO o2.o (v) VALUES ('a')");
        transaction.commit();
    }
    EXPECT_EQ(db.scalar("SELECT count(*) FROM o2.o").toInt(), 1);
}

TEST_F(DatabaseTest, BusyFileReportsBusy) {
    Database holder = Database::open("work.db");
    holder.begin();
    holder.execute("INSERT INTO t (Codigo) VALUES ('1')");
    Database db = Database::open("work.db");
    try {
        db.execute("INSERT INTO t (Codigo) VALUES ('2')");
        FAIL() << "expected busy";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isBusy());
    }
    holder.rollback();
}

// A file another station holds is named when the connection holds that file alone; over attached
// files the engine does not say which one was held, and none is named.
TEST_F(DatabaseTest, ABusyFileIsNamedWhenItIsTheConnectionsOnlyFile) {
    Database::create(file("other.db")).execute("CREATE TABLE o (x)");
    Database holder = Database::open("work.db");
    holder.begin();
    holder.execute("INSERT INTO t (Codigo) VALUES ('1')");
    const std::function<void()> writes[] = {
        [] { Database::open("work.db").execute("INSERT INTO t (Codigo) VALUES ('2')"); },
        [] {
            Database db = Database::open("other.db");
            db.attach("work.db", "w");
            db.execute("INSERT INTO w.t (Codigo) VALUES ('2')");
        },
    };
    for (const char* expected : {"work.db", ""}) {
        try {
            writes[*expected ? 0 : 1]();
            ADD_FAILURE() << "expected busy";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.isBusy());
            EXPECT_EQ(e.file(), QString(expected));
        }
    }
    holder.rollback();
}

// The engine takes a file whose beginning was overwritten for no database: the start asks the
// recogniser the program sets whether its pages are still the data file's, and then names it as
// damaged, for its repair to be offered; otherwise it is no data file. A file the engine reads is
// never put to the recogniser.
TEST_F(DatabaseTest, AFileTheEngineTakesForNoDatabaseIsDamagedWhenItsPagesAreTheDataFiles) {
    QFile junk(file("Caixa.Mdb"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly | QIODevice::Truncate));
    junk.write(QByteArray(8192, 'x'));
    junk.close();
    struct Case {
        const char* what;
        DataFileCheck::Recogniser recogniser;
        bool damaged;
    };
    QStringList asked;
    const Case cases[] = {
        {"no recogniser", {}, false},
        {"pages of the data file",
         [&](const QString& path, const QString& dataFile) {
             asked << QFileInfo(path).fileName() + " " + dataFile;
             return true;
         },
         true},
        {"pages of nothing known", [](const QString&, const QString&) { return false; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataFileCheck::setRecogniser(c.recogniser);
        try {
            DataFileCheck::open(file("Caixa.Mdb"));
            ADD_FAILURE() << "opened a file the engine takes for no database";
        } catch (const DbError& e) {
            EXPECT_EQ(e.isDamaged(), c.damaged);
            EXPECT_EQ(e.file(), "Caixa.Mdb");
            if (!c.damaged)
                EXPECT_EQ(e.description(),
                          DataFileCheck::unreadableText("Caixa.Mdb", DbError::Kind::Open));
        }
    }
    EXPECT_EQ(asked, QStringList{"Caixa.Mdb Caixa.Mdb"});

    DataFileCheck::setRecogniser([](const QString&, const QString&) {
        ADD_FAILURE() << "a sound file was put to the recogniser";
        return true;
    });
    EXPECT_NO_THROW(DataFileCheck::open(file("work.db")));
}

TEST_F(DatabaseTest, CompactionCopiesAndReplacesAtomically) {
    {
        Database db = Database::open("work.db");
        for (int i = 0; i < 50; ++i)
            db.execute("INSERT INTO t (Codigo, nome) VALUES (?, 'x')", {i});
        db.execute("DELETE FROM t WHERE CAST(Codigo AS INTEGER) > 9");
    }
    EXPECT_EQ(Maintenance::integrityCheck(file("work.db")), "ok");
    Maintenance::compactInto(file("work.db"), file("TMP.Mdb"));
    EXPECT_THROW(Maintenance::compactInto(file("work.db"), file("TMP.Mdb")), DbError);
    ASSERT_TRUE(Maintenance::replaceAtomically(file("TMP.Mdb"), file("work.db")));
    EXPECT_FALSE(QFile::exists(file("TMP.Mdb")));
    Database db = Database::open("work.db");
    EXPECT_EQ(db.scalar("SELECT count(*) FROM t").toInt(), 10);
}

// A file replaced under an open connection (the repair swaps in the rebuilt file): a write through
// the connection is refused as when another station holds the file, so the station tries again
// and opens the new file, never writing into the one that was replaced.
TEST_F(DatabaseTest, AWriteIntoAFileReplacedUnderTheConnectionIsRefusedAsBusy) {
    Database db = Database::open("work.db");
    EXPECT_EQ(db.scalar("SELECT count(*) FROM t").toInt(), 0);
    ASSERT_TRUE(QFile::copy(file("work.db"), file("rebuilt.db")));
    ASSERT_TRUE(Maintenance::replaceAtomically(file("rebuilt.db"), file("work.db")));
    try {
        db.execute("INSERT INTO t (Codigo) VALUES ('1')");
        FAIL() << "wrote into the replaced file";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isBusy()) << e.description().toStdString();
    }
    EXPECT_EQ(Database::open("work.db").execute("INSERT INTO t (Codigo) VALUES ('1')"), 1);
}

// What the system does not let the program do is said so, naming the file, in the operator's
// words: a file or folder it lets be read but not written, a file it does not let be opened at
// all. Driven as an ordinary user (the modes do not stop root).
TEST_F(DatabaseTest, AFileTheSystemDoesNotLetBeWrittenIsNamed) {
    {
        Database other = Database::create(file("outro.db"));
        other.execute("CREATE TABLE o (v TEXT)");
    }
    const auto readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    struct Case {
        const char* what;
        std::function<void()> refuse;  // sets the modes up
        std::function<void()> write;
        const char* said;
    };
    const Case cases[] = {
        {"a write-protected file", [&] { QFile::setPermissions(file("work.db"), readOnly); },
         [] { Database::open("work.db").execute("INSERT INTO t (Codigo) VALUES ('1')"); },
         "o sistema não permite gravar o arquivo work.db"},
        {"a write-protected file attached to a writable one",
         [&] { QFile::setPermissions(file("outro.db"), readOnly); },
         [] {
             Database db = Database::open("work.db");
             db.attach("outro.db", "o2");
             Transaction transaction(db);
             db.execute("INSERT INTO t (Codigo) VALUES ('1')");
             db.execute("INSERT INTO o2.o (v) VALUES ('a')");
             transaction.commit();
         },
         "o sistema não permite gravar o arquivo outro.db"},
        {"a write-protected folder",
         [&] { QFile::setPermissions(folder(), readOnly | QFile::ExeOwner | QFile::ExeOther); },
         [] { Database::open("work.db").execute("INSERT INTO t (Codigo) VALUES ('1')"); },
         "o sistema não permite gravar na pasta do arquivo work.db"},
        {"a file nobody may open", [&] { QFile::setPermissions(file("work.db"), {}); },
         [] { Database::open("work.db"); },
         "o sistema não permitiu ler nem gravar o arquivo work.db"},
        {"an attached file nobody may open", [&] { QFile::setPermissions(file("outro.db"), {}); },
         [] { Database::open("work.db").attach("outro.db", "o2"); },
         "o sistema não permitiu ler nem gravar o arquivo outro.db"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::OrdinaryUser::openToAll(folder());
        c.refuse();
        {
            test::OrdinaryUser user;
            if (!user.available()) GTEST_SKIP() << "no ordinary user to run as";
            try {
                c.write();
                ADD_FAILURE() << "the system let it through";
            } catch (const DbError& e) {
                EXPECT_TRUE(e.isNotPermitted()) << e.description().toStdString();
                EXPECT_EQ(e.description().toStdString(), c.said);
                EXPECT_EQ(e.file().toStdString(), QString(c.said).section(' ', -1).toStdString());
            }
        }
        test::OrdinaryUser::openToAll(folder());
        EXPECT_EQ(scalar("work.db", "SELECT count(*) FROM t").toInt(), 0);
    }
    // Whoever runs it, a connection that may only read refuses a write the same way.
    Database db = Database::open("work.db");
    db.execute("PRAGMA query_only = ON");
    try {
        db.execute("INSERT INTO t (Codigo) VALUES ('1')");
        FAIL() << "wrote through a read-only connection";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isNotPermitted());
        EXPECT_EQ(e.description(), "o sistema não permite gravar o arquivo work.db");
    }
}

// A write the disk does not take is said in the operator's words, as every file operation says
// it, never in the engine's English.
TEST_F(DatabaseTest, AFullDiskIsSaidInPortuguese) {
    Database db = Database::open("work.db");
    // The engine refuses to grow the file past its page limit as it refuses a full disk.
    const int pages = db.scalar("PRAGMA page_count").toInt();
    db.execute(QString("PRAGMA max_page_count = %1").arg(pages));
    try {
        db.executeScript("CREATE TABLE cheia (x TEXT); CREATE TABLE outra (y TEXT);");
        FAIL() << "a write past the disk's end was taken";
    } catch (const DbError& e) {
        EXPECT_EQ(e.description().toStdString(), "não há espaço livre no disco");
    }
}

TEST_F(DatabaseTest, NotADatabaseFailsToOpen) {
    QFile junk(file("junk.mdb"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    EXPECT_THROW(Database::open("junk.mdb"), DbError);
}

}  // namespace

namespace {

// The layout the repair rebuilds a data file on when the file's own cannot be read: every table,
// index, view and trigger of the installation, and its layout version, without one row that ships
// (the company record's row calls the scrambler, which only the installation registers).
TEST(InstalledLayoutTest, TheSchemaLaysEveryFileOutWithoutTheRowsThatShip) {
    QTemporaryDir dir;
    for (const QString& name : InstalledLayout::files()) {
        SCOPED_TRACE(name.toStdString());
        const QString schema = InstalledLayout::schema(name);
        Database laid = Database::create(dir.filePath(name));
        laid.executeScript(schema);
        Database full = Database::openPrivate();
        full.executeScript(QString(InstalledLayout::script(name))
                               .replace("scramble(", "upper(", Qt::CaseInsensitive));
        const QString objects = "SELECT type, name, sql FROM sqlite_master ORDER BY type, name";
        QStringList laidObjects, fullObjects;
        for (const Row& row : laid.select(objects))
            laidObjects << row.value("type") + " " + row.value("name") + ": " + row.value("sql");
        for (const Row& row : full.select(objects))
            fullObjects << row.value("type") + " " + row.value("name") + ": " + row.value("sql");
        EXPECT_EQ(laidObjects, fullObjects);
        EXPECT_EQ(laid.scalar("PRAGMA user_version").toInt(),
                  full.scalar("PRAGMA user_version").toInt());
        QStringList tables;
        for (const Row& table : laid.select("SELECT name FROM sqlite_master WHERE type = 'table' "
                                            "ORDER BY rowid"))
            tables << table.value("name");
        EXPECT_EQ(InstalledLayout::tables(name.toUpper()), tables);
        for (const Row& table : laid.select("SELECT name FROM sqlite_master WHERE type = 'table'"))
            EXPECT_EQ(laid.scalar("SELECT count(*) FROM \"" + table.value("name") + "\"").toInt(),
                      0)
                << table.value("name").toStdString();
    }
}

}  // namespace
