// A print's work database: laid out as the installation lays out its data file, seen by no other
// print, kept in a file the temporary folder no longer lists, and gone with its last holder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <map>

#include "data/PrintWork.h"
#include "support/ZelvoraTest.h"

using namespace zelvora;

namespace {

class PrintWorkTest : public test::ZelvoraTest {};

// The column names of a table, in order.
QStringList columnsOf(Database& db, const QString& table) {
    QStringList names;
    for (const Row& row : db.select("SELECT name FROM pragma_table_info(?)", {table}))
        names << row.value("name");
    return names;
}

TEST_F(PrintWorkTest, EachWorkHasTheInstalledTableToItself) {
    struct Case {
        const char* file;
        const char* table;
        const char* column;  // a text column
    };
    const Case cases[] = {
        {"Rela2.MDB", "Rela2", "A6"},
        {"TMP6.MDB", "TMP", "A4"},
        {"gestor12.Mdb", "cada", "placa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString table = c.table;
        const QString insert = QString("INSERT INTO %1 (%2) VALUES (?)").arg(table, c.column);
        const int inFolder = count(c.file, table);
        const auto first = PrintWork::create(c.file);
        const auto second = PrintWork::create(c.file);
        Database installed = Database::open(c.file);
        EXPECT_EQ(columnsOf(first->db(), table), columnsOf(installed, table));

        first->db().execute(insert, {"primeira"});
        second->db().execute(insert, {"segunda"});
        second->db().execute(insert, {"segunda de novo"});
        EXPECT_EQ(first->db().scalar("SELECT count(*) FROM " + table).toInt(), 1);
        EXPECT_EQ(second->db().scalar("SELECT count(*) FROM " + table).toInt(), 2);
        EXPECT_EQ(count(c.file, table), inFolder);
    }
    // The work compares texts and reads amounts as every connection of the program does.
    const auto work = PrintWork::create("Rela2.MDB");
    work->db().execute("INSERT INTO Rela2 (A2, DE) VALUES ('DÉBITO', '1.234,50')");
    EXPECT_EQ(work->db().scalar("SELECT count(*) FROM Rela2 WHERE A2 = 'débito'").toInt(), 1);
    EXPECT_EQ(work->db().scalar("SELECT SUM(MONEY_UNITS(DE)) FROM Rela2").toLongLong(), 12345000);
}

// The files this process holds open, by descriptor, as the system names them: a file removed from
// its folder reads "… (deleted)".
std::map<int, QString> openFiles() {
    std::map<int, QString> files;
    const QDir descriptors("/proc/self/fd");
    for (const QString& name : descriptors.entryList(QDir::AllEntries | QDir::System)) {
        char target[4096];
        const ssize_t length =
            readlink(descriptors.filePath(name).toLocal8Bit().constData(), target, sizeof target);
        if (length > 0) files[name.toInt()] = QString::fromLocal8Bit(target, length);
    }
    return files;
}

// The files opened since `before`.
QStringList openedSince(const std::map<int, QString>& before) {
    QStringList opened;
    for (const auto& [fd, target] : openFiles()) {
        const auto was = before.find(fd);
        if (was == before.end() || was->second != target) opened << target;
    }
    return opened;
}

// Lines past the page cache are kept in a file, not in memory; the file is out of every folder
// while it is open (a station killed meanwhile leaves nothing behind) and closed with the last
// holder of the work.
TEST_F(PrintWorkTest, LinesPastThePageCacheGoToAFileNoFolderListsClosedWithTheWork) {
    const auto before = openFiles();
    auto work = PrintWork::create("Rela2.MDB");
    Database& db = work->db();
    EXPECT_EQ(db.scalar("PRAGMA temp_store").toInt(), 1);  // FILE
    // An unnamed database is kept in memory when the library is built to keep temporary data
    // there (TEMP_STORE=2 or 3).
    for (const Row& option : db.select("SELECT compile_options FROM pragma_compile_options")) {
        const QString text = option.value("compile_options");
        if (text.startsWith("TEMP_STORE=")) EXPECT_LE(text.mid(11).toInt(), 1) << "a memory store";
    }

    // About 20 MB of lines, ten times the page cache.
    db.execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
        "INSERT INTO Rela2 (CODIGO, A1, A6) SELECT printf('%07d', i), '2025-01-01', "
        "printf('%.150c', 'x') FROM n");
    const QStringList opened = openedSince(before);
    ASSERT_FALSE(opened.isEmpty()) << "the lines stayed in memory";
    for (const QString& file : opened) {
        EXPECT_TRUE(file.endsWith(" (deleted)")) << file.toStdString();
        EXPECT_FALSE(file.startsWith(folder())) << file.toStdString();
    }
    EXPECT_EQ(db.scalar("SELECT count(*) FROM Rela2").toInt(), 100000);

    work.reset();
    EXPECT_EQ(openedSince(before), QStringList{});
}

}  // namespace
