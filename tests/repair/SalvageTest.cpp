#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <functional>
#include <map>

#include "app/Installation.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/InstalledLayout.h"
#include "data/Maintenance.h"
#include "repair/DataFileRepair.h"
#include "repair/DataFileSalvage.h"
#include "shell/operators/OperatorLogin.h"
#include "shell/operators/OperatorStore.h"
#include "support/CashSums.h"
#include "support/DamagedPage.h"
#include "support/OlderPages.h"
#include "support/StoredRows.h"
#include "support/ZelvoraTest.h"

namespace zelvora::test {
namespace {

constexpr int kPage = 4096;

using Rows = std::map<qint64, QStringList>;
using FileRows = std::map<QString, Rows>;

// Every rowid table of a data file with its rows as stored.
FileRows rowsOfFile(const QString& path) {
    FileRows rows;
    for (const QString& table : rowidTables(path)) rows[table] = storedRows(path, table);
    return rows;
}

// How the rows after a repair stand against those before: rows changed in any value, rows that
// were not there before, and rows lost.
struct Comparison {
    int changed = 0;
    int invented = 0;
    qint64 lost = 0;
};

Comparison compare(const Rows& before, const Rows& after) {
    Comparison c;
    for (const auto& [rowid, row] : after) {
        const auto found = before.find(rowid);
        if (found == before.end())
            ++c.invented;
        else if (found->second != row)
            ++c.changed;
    }
    c.lost = qint64(before.size()) - qint64(after.size()) + c.invented;
    return c;
}

// How two sets of rows differ, table by table ("" when every row is the same, byte for byte).
std::string differences(const FileRows& before, const FileRows& after) {
    QStringList said;
    for (const auto& [table, rows] : before) {
        const auto found = after.find(table);
        const Comparison c = compare(rows, found == after.end() ? Rows() : found->second);
        if (c.changed || c.invented || c.lost)
            said << QString("%1: %2 changed, %3 made up, %4 lost")
                        .arg(table)
                        .arg(c.changed)
                        .arg(c.invented)
                        .arg(c.lost);
    }
    return said.join("; ").toStdString();
}

std::string differences(const Rows& before, const Rows& after) {
    return differences(FileRows{{"rows", before}}, FileRows{{"rows", after}});
}

// The losses a repaired-files line gives, by table: the number, or -1 when said without one.
std::map<QString, qint64> lossesSaid(const QString& line) {
    std::map<QString, qint64> said;
    static const QRegularExpression counted("(\\d+) registros? perdidos? em (\\w+)");
    static const QRegularExpression uncounted(
        "(?:^|[:;] )(?:possíveis )?registros perdidos em (\\w+)");
    for (auto it = counted.globalMatch(line); it.hasNext();) {
        const auto match = it.next();
        said[match.captured(2)] = match.captured(1).toLongLong();
    }
    for (auto it = uncounted.globalMatch(line); it.hasNext();) said[it.next().captured(1)] = -1;
    return said;
}

class SalvageTest : public ZelvoraTest {
  protected:
    // The tables whose row the installation ships and a repair puts back where it was lost.
    static bool shipped(const QString& file, const QString& table) {
        return (file == "ddd.MDB" && table == "ddd") || (file == "C7.Mdb" && table == "A1");
    }

    // The login finds the operator of the password (a file that cannot be read finds nobody).
    static bool logsIn(const QString& password) {
        try {
            return OperatorLogin::check(password).found();
        } catch (const DbError&) {
            return false;
        }
    }

    RepairOutcome treat(const QString& name) { return DataFileRepair(folder()).treat(name); }

    // Every rowid table of a data file that ships empty gets `rows` rows: each text column a text
    // of its name, the row's number and accented letters (every seventh NULL where NULL may be),
    // each integer column the number. The cash book's change log is left as the triggers keep it.
    void fillEveryTable(const QString& name, int rows) {
        Database db = Database::open(name);
        db.begin();
        for (const QString& table : rowidTables(file(name))) {
            if (table == "CadaMudou" ||
                db.scalar(QString("SELECT count(*) FROM \"%1\"").arg(table)).toInt() > 0)
                continue;
            QStringList columns;
            QStringList values;
            db.forEach(QString("PRAGMA table_info(\"%1\")").arg(table), {}, [&](const Row& row) {
                const QString type = row.value("type").toUpper();
                if (row.raw("pk").toInt() && type == "INTEGER") return true;
                columns << '"' + row.value("name") + '"';
                const QString text =
                    QString("printf('%1 %05d çã', n)").arg(row.value("name").replace('\'', ""));
                values << (type.contains("INT") ? QString("n")
                           : row.raw("notnull").toInt()
                               ? text
                               : QString("CASE WHEN n % 7 = 0 THEN NULL ELSE %1 END").arg(text));
                return true;
            });
            db.execute(QString("WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq "
                               "WHERE n < %1) INSERT INTO \"%2\" (%3) SELECT %4 FROM seq")
                           .arg(rows)
                           .arg(table, columns.join(", "), values.join(", ")));
        }
        db.commit();
    }

    // The cash book with `entries` entries as the program posts them, numbered from `first`:
    // credits and debits over a year, some fields NULL, accented texts; no entry changed or
    // deleted.
    void fillCashBook(int entries, int first = 1) {
        exec(
            "Caixa.Mdb",
            QString(
                "WITH RECURSIVE seq(n) AS (SELECT ?1 UNION ALL SELECT n + 1 FROM seq WHERE n < ?2) "
                "INSERT INTO Cada (codigo, A1, A2, A3, A4, A5, A6, PLANO, NOME, X1) "
                "SELECT printf('%07d', n), printf('2026-%02d-%02d', n / 400 % 12 + 1, n % 28 + 1), "
                "CASE WHEN n % 4 THEN 'Crédito' ELSE 'Débito' END, "
                "CASE WHEN n % 5 THEN printf('%06d', n * 13 % 100000) END, "
                "CASE WHEN n % 3 THEN 'DINHEIRO' ELSE 'CARTÃO' END, "
                "printf('%d,%02d', n % 97 + 1, n % 100), "
                "printf('Estacionamento ABC%04d', n * 7919 % 9973), "
                "CASE WHEN n % 7 THEN 'RECEITAS' END, 'Estacionamento Modelo', "
                "CASE WHEN n % 2 THEN 'MARIA' ELSE 'JOSÉ' END FROM seq"),
            {first, first + entries - 1});
    }

    // `tickets` gate tickets numbered from `first`.
    void fillTickets(int tickets, int first = 1) {
        exec("CADA.mdb",
             "WITH RECURSIVE seq(n) AS (SELECT ?1 UNION ALL SELECT n + 1 FROM seq WHERE n < "
             "?2) INSERT INTO PEDIDO (Codigo, A1, A2, A4, A7, A10, A11, D, x1, x2, ope) "
             "SELECT printf('%05d', n), printf('ABC%04d', n * 37 % 9999), '10:' || (n % "
             "60), CASE WHEN n % 3 THEN '' ELSE '11:00' END, printf('%d,00', n % 40), "
             "'Normal', '0', '15/03/2026', 'GOL', 'PRATA', 'JOÃO' FROM seq",
             {first, first + tickets - 1});
    }

    // The page a table or index starts on.
    int rootOf(const QString& name, const QString& object) {
        return scalar(name, "SELECT rootpage FROM sqlite_master WHERE name = ?", {object}).toInt();
    }

    bool rootIsInterior(const QString& name, const QString& table) {
        return scalar(name, "SELECT pagetype FROM dbstat WHERE name = ? AND path = '/'", {table})
                   .toString() == "internal";
    }

    void changeBytes(const QString& name, qsizetype at, const QByteArray& bytes) {
        QByteArray all = fileBytes(file(name));
        all.replace(at, bytes.size(), bytes);
        ASSERT_TRUE(writeFileBytes(file(name), all));
    }

    void zeroPage(const QString& name, int page) {
        changeBytes(name, qsizetype(page - 1) * kPage, QByteArray(kPage, '\0'));
    }

    // The pages of a table's or an index's tree, each with its bytes as they are now.
    std::map<int, QByteArray> pagesNow(const QString& name, const QString& tree) {
        std::map<int, QByteArray> pages;
        const QByteArray all = fileBytes(file(name));
        for (const Row& row : select(name, "SELECT pageno FROM dbstat WHERE name = ?", {tree})) {
            const int page = row.raw("pageno").toInt();
            pages[page] = all.mid(qsizetype(page - 1) * kPage, kPage);
        }
        return pages;
    }

    // A repaired file holds every table of its installed layout, is sound, keeps every row it
    // kept exactly as it was and makes none up, and its line says every loss, with a number only
    // where the number is the loss.
    void expectSoundRepair(const QString& name, const FileRows& before,
                           const RepairOutcome& outcome, const QByteArray& damaged) {
        SCOPED_TRACE(outcome.listText().toStdString());
        ASSERT_TRUE(outcome.repaired());
        const QString path = file(name);
        EXPECT_EQ(Maintenance::integrityCheck(path), "ok");
        const QStringList tables = rowidTables(path);
        Database db = Database::openPath(path);
        for (const QString& table : InstalledLayout::tables(name))
            EXPECT_TRUE(
                db.first("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", {table}))
                << table.toStdString();
        const std::map<QString, qint64> said = lossesSaid(outcome.listText());
        bool anyLost = false;
        for (const auto& [table, rows] : before) {
            SCOPED_TRACE(table.toStdString());
            if (table == "CadaChave" || table == "CadaMudanca") {
                // A counter: its one row, never below the keys and numbers kept.
                EXPECT_EQ(db.scalar("SELECT count(*) FROM " + table).toInt(), 1);
                continue;
            }
            const Comparison c = compare(rows, storedRows(path, table));
            EXPECT_EQ(c.changed, 0);
            EXPECT_EQ(c.invented, 0);
            anyLost = anyLost || c.lost > 0;
            const auto found = said.find(table);
            if (c.lost > 0) {
                EXPECT_TRUE(found != said.end()) << "loss not said";
            }
            if (found == said.end() || found->second < 0) continue;
            // The row the installation ships, put back where it was lost, can be the very row.
            if (shipped(name, table))
                EXPECT_GE(found->second, c.lost);
            else
                EXPECT_EQ(found->second, c.lost);
        }
        if (InstalledLayout::tables(name).contains("CadaChave")) {
            EXPECT_GE(db.scalar("SELECT ultima FROM CadaChave").toLongLong(),
                      db.scalar("SELECT coalesce(max(chave), 0) FROM Cada").toLongLong());
        }
        EXPECT_FALSE(outcome.listText().contains("pelo menos"));
        if (anyLost) {
            EXPECT_EQ(fileBytes(path + ".danificado"), damaged);
        }
    }
};

// A file cut short, as an interrupted copy or a full disk leaves it: the rows whose bytes are all
// before the cut are kept as they were; no row is made up (no row of NUL bytes, no row 0, no row
// under another row's number); the loss is said, with a number only where the file tells it.
TEST_F(SalvageTest, AFileCutShortKeepsOnlyWholeRowsAndSaysTheLoss) {
    struct Cut {
        const char* where;
        std::function<qsizetype(qsizetype)> at;  // from the file's size
    };
    const Cut cuts[] = {
        {"300 bytes into its last page", [](qsizetype size) { return size - kPage + 300; }},
        {"300 bytes into its middle page",
         [](qsizetype size) { return size / kPage / 2 * kPage + 300; }},
        {"at the end of its middle page", [](qsizetype size) { return size / kPage / 2 * kPage; }},
    };
    for (const QString& name : Installation::dataFiles()) {
        fillEveryTable(name, 300);
        const QByteArray sound = fileBytes(file(name));
        const FileRows before = rowsOfFile(file(name));
        for (const Cut& cut : cuts) {
            SCOPED_TRACE((name + ": " + cut.where).toStdString());
            const qsizetype at = cut.at(sound.size());
            if (at <= kPage) continue;  // a file of one page has no middle page
            ASSERT_TRUE(writeFileBytes(file(name), sound.left(at)));
            const RepairOutcome outcome = treat(name);
            expectSoundRepair(name, before, outcome, sound.left(at));
            QFile::remove(file(name + ".danificado"));
            ASSERT_TRUE(writeFileBytes(file(name), sound));
        }
    }
}

// The cash book cut short: its key counter against the keys kept tells how many entries were lost
// while no entry was ever changed or deleted; the counter stays above every key kept and the sums
// are those of the entries kept. Once an entry was changed the counter no longer tells it.
TEST_F(SalvageTest, ACashBookCutShortCountsItsLossByItsKeys) {
    struct Case {
        const char* what;
        qsizetype cut;  // bytes kept, in pages and bytes
        bool changed;   // an entry was changed before the cut
    };
    fillCashBook(4000);
    const QByteArray sound = fileBytes(file("Caixa.Mdb"));
    // Into a leaf page of the entries past the middle of the file, and into one near its end.
    QList<int> leaves = leafPages(file("Caixa.Mdb"), "Cada");
    std::sort(leaves.begin(), leaves.end());
    const qsizetype middle = qsizetype(leaves.at(leaves.size() * 6 / 10) - 1) * kPage + 300;
    const qsizetype late = qsizetype(leaves.at(leaves.size() * 9 / 10) - 1) * kPage + 300;
    const Case cases[] = {
        {"300 bytes into a page past the middle", middle, false},
        {"300 bytes into a page near the end", late, false},
        {"300 bytes into a page, an entry changed before", middle, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeFileBytes(file("Caixa.Mdb"), sound));
        if (c.changed) exec("Caixa.Mdb", "UPDATE Cada SET A3 = 'novo' WHERE codigo = '0000010'");
        const FileRows before = rowsOfFile(file("Caixa.Mdb"));
        const QByteArray whole = fileBytes(file("Caixa.Mdb"));
        ASSERT_TRUE(writeFileBytes(file("Caixa.Mdb"), whole.left(c.cut)));

        const RepairOutcome outcome = treat("Caixa.Mdb");
        expectSoundRepair("Caixa.Mdb", before, outcome, whole.left(c.cut));
        // The entries of the cut pages that the indexes hold whole are rebuilt from them.
        const qint64 kept = count("Caixa.Mdb", "Cada");
        ASSERT_LT(kept, 4000);
        if (!c.changed) {
            EXPECT_TRUE(
                QRegularExpression(QString("^Caixa\\.Mdb - REPARADO: (\\d+ registros lidos da "
                                           "tabela e \\d+ de índices em Cada; )?%1 "
                                           "registros perdidos em Cada$")
                                       .arg(4000 - kept))
                    .match(outcome.listText())
                    .hasMatch())
                << outcome.listText().toStdString();
        }
        EXPECT_EQ(scalar("Caixa.Mdb", "SELECT ultima FROM CadaChave").toInt(), 4000);
        EXPECT_EQ(count("Caixa.Mdb", "CadaChave"), 1);
        EXPECT_EQ(count("Caixa.Mdb", "CadaMudanca"), 1);
        {
            Database db = Database::open("Caixa.Mdb");
            EXPECT_EQ(cashSums(db, true).toStdString(), cashSums(db, false).toStdString());
        }
        exec("Caixa.Mdb",
             "INSERT INTO Cada (codigo, A1, A2, A5) VALUES ('0004001', '2026-03-15', 'Crédito', "
             "'1,00')");
        EXPECT_EQ(scalar("Caixa.Mdb", "SELECT chave FROM Cada WHERE codigo = '0004001'").toInt(),
                  4001);
        QFile::remove(file("Caixa.Mdb.danificado"));
    }
}

// The company record and the daily rate cut off: the loss is said and the original kept; the
// company's row is never made up (the company screen writes it again), the daily rate and the
// payment form the program cannot do without come back as the installation ships them.
TEST_F(SalvageTest, AOneRowFileCutThroughItsRowSaysSoAndMakesNoRowUp) {
    struct Case {
        const char* file;
        const char* table;
        const char* shipped;  // the row put back, "" when none is
        const char* line;
    };
    const Case cases[] = {
        {"c15.mdb", "c15", "", "c15.mdb - REPARADO: 1 registro perdido em c15"},
        {"ddd.MDB", "ddd", "0,00", "ddd.MDB - REPARADO: 1 registro perdido em ddd"},
        {"C7.Mdb", "A1", "DINHEIRO", "C7.Mdb - REPARADO: 1 registro perdido em A1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray sound = fileBytes(file(c.file));
        const int page = rootOf(c.file, c.table);
        // 819 bytes into the table's page: its header is in the file, its row (at the page's
        // end) is not.
        const QByteArray cut = sound.left(qsizetype(page - 1) * kPage + 819);
        ASSERT_TRUE(writeFileBytes(file(c.file), cut));

        const RepairOutcome outcome = treat(c.file);
        EXPECT_EQ(outcome.listText().toStdString(), c.line);
        EXPECT_EQ(fileBytes(file(QString(c.file) + ".danificado")), cut);
        EXPECT_EQ(Maintenance::integrityCheck(file(c.file)), "ok");
        const std::vector<Row> rows = select(c.file, QString("SELECT * FROM %1").arg(c.table));
        if (*c.shipped) {
            ASSERT_EQ(rows.size(), 1u);
            EXPECT_EQ(rows.front().value(rows.front().columns().first()), c.shipped);
        } else {
            EXPECT_TRUE(rows.empty());
        }
        ASSERT_TRUE(writeFileBytes(file(c.file), sound));
    }
}

// A header field that has one valid value, or the page size, damaged: every row of every data
// file comes back as it was, and the header is whole again.
TEST_F(SalvageTest, ADamagedHeaderFieldCostsNoRow) {
    struct Damage {
        const char* what;
        qsizetype at;
        QByteArray bytes;
    };
    const Damage damages[] = {
        {"page size zero", 16, QByteArray("\0\0", 2)},
        {"page size another valid one", 16, QByteArray("\x20\x00", 2)},
        {"read version", 19, QByteArray("\x7f", 1)},
        {"payload fraction", 21, QByteArray("\0", 1)},
    };
    fillCashBook(4000);
    for (const QString& name : Installation::dataFiles()) {
        if (name != "Caixa.Mdb") fillEveryTable(name, 200);
        const QByteArray sound = fileBytes(file(name));
        const FileRows before = rowsOfFile(file(name));
        for (const Damage& damage : damages) {
            SCOPED_TRACE((name + ": " + damage.what).toStdString());
            changeBytes(name, damage.at, damage.bytes);
            const RepairOutcome outcome = treat(name);
            EXPECT_EQ(outcome.listText().toStdString(), (name + " - REPARADO").toStdString());
            EXPECT_EQ(differences(before, rowsOfFile(file(name))), "");
            EXPECT_EQ(fileBytes(file(name)).left(24), sound.left(24));
            EXPECT_EQ(scalar(name, "PRAGMA user_version").toInt(),
                      Installation::layoutVersion(name));
            ASSERT_TRUE(writeFileBytes(file(name), sound));
        }
    }
}

// The top page of a table damaged, every leaf page intact: its type byte alone (the page is read
// as the table page that lays it out exactly), or the whole page (its leaf pages are found by
// going through the file, each given to the one table whose shape its rows fit). Every row comes
// back as it was, and the count every index still gives shows that none was lost.
TEST_F(SalvageTest, ADamagedTopPageOfATableCostsNoRow) {
    struct Case {
        const char* file;
        const char* table;
        bool wholePage;  // else only its type byte
    };
    const Case cases[] = {
        {"CADA.mdb", "PEDIDO", false}, {"CADA.mdb", "PEDIDO", true}, {"a5us.Mdb", "a1", false},
        {"Contas.Mdb", "CADA", false}, {"Contas.Mdb", "CADA", true}, {"mensa.MDB", "cada", true},
        {"mensa2.MDB", "cada", true},  {"servi.Mdb", "servi", true}, {"FORNEX.MDB", "CLI", true},
        {"PLACA.MDB", "PLACA", true},  {"PLACAx.MDB", "A1", true},   {"SERVI2.Mdb", "SERVI", true},
        {"conveni.mdb", "CADA", true},
    };
    fillTickets(3000);
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 %2 %3")
                         .arg(c.file, c.table, c.wholePage ? "page zeroed" : "type byte")
                         .toStdString());
        if (count(c.file, c.table) < 1000) fillEveryTable(c.file, 1000);
        const QByteArray sound = fileBytes(file(c.file));
        const FileRows before = rowsOfFile(file(c.file));
        // A page of rows alone under the damaged page: the whole page is the top of a tree.
        if (c.wholePage) {
            ASSERT_TRUE(rootIsInterior(c.file, c.table));
        }
        const int root = rootOf(c.file, c.table);
        if (c.wholePage)
            zeroPage(c.file, root);
        else
            changeBytes(c.file, qsizetype(root - 1) * kPage, QByteArray("\x00", 1));

        const RepairOutcome outcome = treat(c.file);
        ASSERT_TRUE(outcome.repaired()) << outcome.listText().toStdString();
        EXPECT_EQ(differences(before, rowsOfFile(file(c.file))), "");
        const qint64 rows = qint64(before.at(c.table).size());
        EXPECT_EQ(outcome.listText().toStdString(),
                  (c.wholePage ? QString("%1 - REPARADO: 0 registros lidos da tabela e %2 de "
                                         "páginas soltas em %3")
                                     .arg(c.file)
                                     .arg(rows)
                                     .arg(c.table)
                               : QString("%1 - REPARADO").arg(c.file))
                      .toStdString());
        ASSERT_TRUE(writeFileBytes(file(c.file), sound));
        QFile::remove(file(QString(c.file) + ".danificado"));
    }
}

// An operator still logs in after the operators' file lost a header byte or its table's top
// page.
TEST_F(SalvageTest, AnOperatorLogsInAfterTheOperatorsFileIsRepaired) {
    const LoginResult sound = OperatorLogin::check(kAdminPassword);
    ASSERT_TRUE(sound.found());
    const QByteArray bytes = fileBytes(file("a5us.Mdb"));
    const int root = rootOf("a5us.Mdb", "a1");
    const std::pair<const char*, std::function<void()>> damages[] = {
        {"payload fraction", [&] { changeBytes("a5us.Mdb", 21, QByteArray("\0", 1)); }},
        {"read version", [&] { changeBytes("a5us.Mdb", 19, QByteArray("\x7f", 1)); }},
        {"table page type",
         [&] { changeBytes("a5us.Mdb", qsizetype(root - 1) * kPage, QByteArray("\x00", 1)); }},
    };
    for (const auto& [what, damage] : damages) {
        SCOPED_TRACE(what);
        damage();
        EXPECT_FALSE(logsIn(kAdminPassword));
        EXPECT_EQ(treat("a5us.Mdb").listText(), "a5us.Mdb - REPARADO");
        const LoginResult after = OperatorLogin::check(kAdminPassword);
        EXPECT_EQ(after.name, sound.name);
        EXPECT_EQ(after.granted.size(), sound.granted.size());
        ASSERT_TRUE(writeFileBytes(file("a5us.Mdb"), bytes));
    }
}

// A file of three levels whose middle page is lost: the leaf pages below it are found by going
// through the file; every row comes back.
TEST_F(SalvageTest, AMiddlePageOfATableCostsNoRow) {
    const QString path = file("notas.mdb");
    {
        Database db = Database::create(path);
        db.executeScript(
            "CREATE TABLE notas (n INTEGER, texto TEXT); CREATE INDEX ix ON notas (n);");
        db.execute(
            "WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < 2000) "
            "INSERT INTO notas SELECT n, printf('%.1200c', char(65 + n % 26)) FROM seq");
    }
    const QList<int> middle = pagesOf(file("notas.mdb"), "notas", "internal", true);
    ASSERT_GE(middle.size(), 2);
    const FileRows before = rowsOfFile(path);
    zeroPage("notas.mdb", middle.at(middle.size() / 2));
    const RepairOutcome outcome = treat("notas.mdb");
    ASSERT_TRUE(outcome.repaired()) << outcome.listText().toStdString();
    EXPECT_EQ(differences(before, rowsOfFile(path)), "");
    EXPECT_TRUE(QRegularExpression("^notas\\.mdb - REPARADO: \\d+ registros lidos da tabela e \\d+ "
                                   "de páginas soltas em notas$")
                    .match(outcome.listText())
                    .hasMatch())
        << outcome.listText().toStdString();
}

// Leaf pages that two tables' shapes fit are not guessed into either: their rows stay in the
// damaged original, and the line says so.
TEST_F(SalvageTest, LoosePagesThatSeveralTablesFitAreNotGuessed) {
    const QString path = file("pares.mdb");
    {
        Database db = Database::create(path);
        db.executeScript(
            "CREATE TABLE um (a TEXT, b TEXT); CREATE TABLE dois (a TEXT, b TEXT);"
            "CREATE TABLE tres (n INTEGER NOT NULL, c TEXT);");
        for (const char* table : {"um", "dois"})
            db.execute(QString("WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq "
                               "WHERE n < 400) INSERT INTO %1 SELECT '%1 ' || n, printf('%.200c', "
                               "'x') FROM seq")
                           .arg(table));
        db.execute(
            "WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < 400) "
            "INSERT INTO tres SELECT n, printf('%.200c', 'y') FROM seq");
    }
    const FileRows before = rowsOfFile(path);
    for (const char* table : {"um", "dois", "tres"})
        zeroPage("pares.mdb", rootOf("pares.mdb", table));
    const QByteArray damaged = fileBytes(path);

    const RepairOutcome outcome = treat("pares.mdb");
    ASSERT_TRUE(outcome.repaired());
    EXPECT_EQ(count("pares.mdb", "um"), 0);
    EXPECT_EQ(count("pares.mdb", "dois"), 0);
    EXPECT_EQ(differences(before.at("tres"), storedRows(path, "tres")), "");
    // The rows of the table no other fits are back (the file cannot tell whether its tree held
    // more); those two tables fit are in neither.
    EXPECT_EQ(outcome.listText().toStdString(),
              "pares.mdb - REPARADO: 0 registros lidos da tabela e 400 de páginas soltas em tres; "
              "registros perdidos em um; registros perdidos em dois; possíveis registros perdidos "
              "em tres; 800 registros de páginas soltas sem tabela certa");
    EXPECT_EQ(fileBytes(path + ".danificado"), damaged);
}

// The cash book's first page lost (its header and the top of its schema): every entry comes back,
// the key counter above every key kept, and an entry posted afterwards gets the next key.
TEST_F(SalvageTest, ACashBookWithoutItsFirstPageKeepsItsEntriesAndItsKeys) {
    fillCashBook(4000);
    const FileRows before = rowsOfFile(file("Caixa.Mdb"));
    zeroPage("Caixa.Mdb", 1);
    const RepairOutcome outcome = treat("Caixa.Mdb");
    ASSERT_TRUE(outcome.repaired()) << outcome.listText().toStdString();
    EXPECT_EQ(differences(before.at("Cada"), storedRows(file("Caixa.Mdb"), "Cada")), "");
    EXPECT_EQ(scalar("Caixa.Mdb", "SELECT ultima FROM CadaChave").toInt(), 4000);
    {
        Database db = Database::open("Caixa.Mdb");
        EXPECT_EQ(cashSums(db, true).toStdString(), cashSums(db, false).toStdString());
    }
    exec("Caixa.Mdb",
         "INSERT INTO Cada (codigo, A1, A2, A5) VALUES ('0004001', '2026-03-15', 'Crédito', "
         "'1,00')");
    EXPECT_EQ(scalar("Caixa.Mdb", "SELECT chave FROM Cada WHERE codigo = '0004001'").toInt(), 4001);
}

// A data file laid out again without its schema (no byte of it left, or its first page lost with
// its whole schema): every table of the installed layout, the rows the program relies on, the
// company's row never made up.
TEST_F(SalvageTest, AFileWithoutItsSchemaIsLaidOutWithWhatTheProgramNeeds) {
    struct Case {
        const char* file;
        bool empty;         // else its first page zeroed
        const char* check;  // a query that gives 1 when the file holds what it needs
        const char* line;
    };
    const Case cases[] = {
        {"Caixa.Mdb", true,
         "SELECT (SELECT ultima FROM CadaChave) = 0 AND (SELECT ultima FROM CadaMudanca) = 0 AND "
         "(SELECT count(*) FROM sqlite_master WHERE type = 'trigger') = 7",
         "Caixa.Mdb - REPARADO: nenhum registro pôde ser lido"},
        {"ddd.MDB", true, "SELECT ddd = '0,00' FROM ddd",
         "ddd.MDB - REPARADO: nenhum registro pôde ser lido"},
        {"C7.Mdb", true, "SELECT A1 = 'DINHEIRO' FROM A1",
         "C7.Mdb - REPARADO: nenhum registro pôde ser lido"},
        {"c15.mdb", true, "SELECT count(*) = 0 FROM c15",
         "c15.mdb - REPARADO: nenhum registro pôde ser lido"},
        {"c15.mdb", false, "SELECT count(*) = 1 FROM c15",
         "c15.mdb - REPARADO: 0 registros lidos da tabela e 1 de páginas soltas em c15; possíveis "
         "registros perdidos (o esquema do arquivo não pôde ser lido)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            QString("%1 %2").arg(c.file, c.empty ? "empty" : "first page zeroed").toStdString());
        const QByteArray sound = fileBytes(file(c.file));
        const FileRows before = rowsOfFile(file(c.file));
        if (c.empty)
            ASSERT_TRUE(writeFileBytes(file(c.file), {}));
        else
            zeroPage(c.file, 1);
        const QString work = file("TMP.Mdb");
        const SalvageResult result = salvageDataFile(file(c.file), work, c.file);
        ASSERT_TRUE(result.sound) << result.detail.toStdString();
        RepairOutcome outcome;
        outcome.file = c.file;
        outcome.status = RepairOutcome::Status::Repaired;
        outcome.lost = result.lost;
        outcome.saved = result.saved;
        EXPECT_EQ(outcome.listText().toStdString(), c.line);
        ASSERT_TRUE(Maintenance::replaceAtomically(work, file(c.file)));
        EXPECT_EQ(Maintenance::integrityCheck(file(c.file)), "ok");
        EXPECT_EQ(scalar(c.file, c.check).toInt(), 1);
        EXPECT_EQ(scalar(c.file, "PRAGMA user_version").toInt(),
                  Installation::layoutVersion(c.file));
        for (const QString& table : InstalledLayout::tables(c.file))
            EXPECT_TRUE(
                scalar(c.file, "SELECT 1 FROM sqlite_master WHERE name = ?", {table}).isValid());
        for (const auto& [table, rows] : rowsOfFile(file(c.file))) {
            const Comparison kept = compare(before.at(table), rows);
            EXPECT_EQ(kept.changed + kept.invented, 0) << table.toStdString();
        }
        ASSERT_TRUE(writeFileBytes(file(c.file), sound));
    }
}

// A cash book that lacks its key counter (a table lost): the counter is laid out again above
// every key given, with its trigger, so the next entry gets a key.
TEST_F(SalvageTest, ACashBookWithoutItsKeyCounterGetsItBack) {
    fillCashBook(300);
    exec("Caixa.Mdb", "DROP TABLE CadaChave");
    const Rows before = storedRows(file("Caixa.Mdb"), "Cada");
    const QString work = file("TMP.Mdb");
    const SalvageResult result = salvageDataFile(file("Caixa.Mdb"), work, "Caixa.Mdb");
    ASSERT_TRUE(result.sound) << result.detail.toStdString();
    EXPECT_TRUE(result.lost.isEmpty());
    ASSERT_TRUE(Maintenance::replaceAtomically(work, file("Caixa.Mdb")));
    EXPECT_EQ(differences(before, storedRows(file("Caixa.Mdb"), "Cada")), "");
    EXPECT_EQ(scalar("Caixa.Mdb", "SELECT ultima FROM CadaChave").toInt(), 300);
    exec("Caixa.Mdb",
         "INSERT INTO Cada (codigo, A1, A2, A5) VALUES ('0000301', '2026-03-15', 'Crédito', "
         "'1,00')");
    EXPECT_EQ(scalar("Caixa.Mdb", "SELECT chave FROM Cada WHERE codigo = '0000301'").toInt(), 301);
}

// Long rows on overflow pages and texts whose bytes are no valid UTF-8 (but hold no NUL, which
// the program never writes) come back byte for byte; a row whose overflow pages the cut took is
// kept as far as it reads (each value as it was, a leading part of its text, or NULL), said
// unchecked.
TEST_F(SalvageTest, LongRowsAndRawTextsComeBackByteForByte) {
    const QString path = file("longos.mdb");
    {
        Database db = Database::create(path);
        db.executeScript("CREATE TABLE textos (n INTEGER, t TEXT, b BLOB);");
        db.execute(
            "WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < 120) "
            "INSERT INTO textos SELECT n, CASE WHEN n % 3 = 0 THEN printf('%.9000c', 'l') "
            "WHEN n % 3 = 1 THEN CAST(x'41FF80C3' || replace(randomblob(n), x'00', x'01') AS TEXT) "
            "ELSE 'ção ' || n END, "
            "CASE WHEN n % 2 THEN randomblob(5000) END FROM seq");
    }
    const FileRows before = rowsOfFile(path);
    const QByteArray sound = fileBytes(path);
    ASSERT_TRUE(writeFileBytes(path, sound.left(sound.size() * 7 / 10 + 123)));
    const RepairOutcome outcome = treat("longos.mdb");
    ASSERT_TRUE(outcome.repaired());
    const Rows after = storedRows(path, "textos");
    const Comparison c = compare(before.at("textos"), after);
    EXPECT_EQ(c.invented, 0);
    EXPECT_GT(c.lost, 0);
    EXPECT_LT(c.lost, 120);
    EXPECT_TRUE(outcome.listText().endsWith("registros perdidos em textos"));
    for (const auto& [rowid, row] : after) {
        const QStringList& was = before.at("textos").at(rowid);
        for (int i = 0; i < row.size(); ++i)
            EXPECT_TRUE(row.at(i) == was.at(i) || row.at(i) == "null:" ||
                        (row.at(i).startsWith("text:") && was.at(i).startsWith(row.at(i))))
                << rowid << ": " << row.at(i).left(40).toStdString();
    }
    ASSERT_EQ(outcome.saved.size(), 1);
    EXPECT_EQ(outcome.saved.first().cut, c.changed);
    EXPECT_EQ(outcome.saved.first().unchecked, c.changed);
    EXPECT_GT(scalar("longos.mdb", "SELECT count(*) FROM textos WHERE length(t) = 9000").toInt(),
              0);
    EXPECT_GT(
        scalar("longos.mdb", "SELECT count(*) FROM textos WHERE instr(CAST(t AS BLOB), x'FF')")
            .toInt(),
        0);
}

// The check takes a text holding a NUL character for a damaged row, in a UTF-8 file and in a
// UTF-16 one (whose texts hold zero bytes in every ASCII character), and a blob's zero bytes for
// what they are.
TEST_F(SalvageTest, TheCheckTakesATextWithANulCharacterForADamagedRow) {
    struct Case {
        const char* encoding;
        const char* value;  // SQL of the value stored
        bool damaged;
    };
    const Case cases[] = {
        {"UTF-8", "'Estacionamento ' || char(0) || 'Modelo'", true},
        {"UTF-8", "x'00410042'", false},
        {"UTF-8", "'Estacionamento Modelo'", false},
        {"UTF-16le", "'Estacionamento ' || char(0) || 'Modelo'", true},
        {"UTF-16le", "'Estacionamento Modelo'", false},
        {"UTF-16be", "char(0)", true},
        {"UTF-16be", "'ção'", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(c.encoding, c.value).toStdString());
        const QString path = file("textos.mdb");
        QFile::remove(path);
        {
            Database db = Database::create(path);
            db.execute(QString("PRAGMA encoding = '%1'").arg(c.encoding));
            db.executeScript("CREATE TABLE textos (n INTEGER, t);");
            db.execute(QString("INSERT INTO textos VALUES (1, %1)").arg(c.value));
        }
        const QString check = Maintenance::integrityCheck(path);
        EXPECT_EQ(check != "ok", c.damaged) << check.toStdString();
    }
}

// A leaf page of the entries put back as an older copy of itself, as a write lost on its way to a
// shared folder leaves it: the indexes hold the entries as last written. The entries the indexes
// agree on with other values are taken as they hold them, an entry deleted since (no index names
// it) stays out, an entry written after the copy comes back from the indexes; the sums are those
// of the entries kept, and the original is kept.
TEST_F(SalvageTest, AnOlderCopyOfALeafPageGivesWayToItsIndexes) {
    fillCashBook(3300);
    const QString path = file("Caixa.Mdb");
    // The newest entries are on the last leaf page: filled until more than half of it is taken,
    // so that the changes below move no entry to another page.
    const auto lastLeaf = [&] { return leafPages(path, "Cada").last(); };
    const auto unused = [&] {
        return scalar("Caixa.Mdb", "SELECT unused FROM dbstat WHERE name = 'Cada' AND pageno = ?",
                      {lastLeaf()})
            .toInt();
    };
    for (int n = 3301; unused() > kPage * 2 / 5; ++n)
        exec("Caixa.Mdb",
             "INSERT INTO Cada (codigo, A1, A2, A5, A6) VALUES (printf('%07d', ?1), '2026-03-14', "
             "'Crédito', printf('%d,%02d', ?1 % 97 + 1, ?1 % 100), 'Estacionamento')",
             {n});
    const QList<int> leaves = leafPages(path, "Cada");
    const int page = leaves.last();
    const qint64 last = scalar("Caixa.Mdb", "SELECT max(rowid) FROM Cada").toLongLong();
    const QByteArray older = fileBytes(path).mid(qsizetype(page - 1) * kPage, kPage);

    const QVariantList changed{last - 6, last - 4, last - 2};
    exec("Caixa.Mdb", "UPDATE Cada SET A5 = '9,99' WHERE rowid IN (?, ?, ?)", changed);
    exec("Caixa.Mdb", "DELETE FROM Cada WHERE rowid = ?", {last - 3});
    exec("Caixa.Mdb",
         "INSERT INTO Cada (codigo, A1, A2, A5) VALUES ('0009999', '2026-03-15', 'Crédito', "
         "'1,00')");
    ASSERT_EQ(leafPages(path, "Cada"), leaves);  // the later entry went on the same page
    const FileRows before = rowsOfFile(path);
    changeBytes("Caixa.Mdb", qsizetype(page - 1) * kPage, older);
    ASSERT_NE(Maintenance::integrityCheck(path), "ok");
    const QByteArray damaged = fileBytes(path);

    const RepairOutcome outcome = treat("Caixa.Mdb");
    SCOPED_TRACE(outcome.listText().toStdString());
    ASSERT_TRUE(outcome.repaired());
    EXPECT_EQ(differences(before, rowsOfFile(path)), "");
    for (const QVariant& rowid : changed)
        EXPECT_EQ(scalar("Caixa.Mdb", "SELECT A5 FROM Cada WHERE rowid = ?", {rowid}), "9,99");
    EXPECT_EQ(count("Caixa.Mdb", "Cada WHERE rowid = ?", {last - 3}), 0);
    EXPECT_EQ(count("Caixa.Mdb", "Cada WHERE codigo = '0009999'"), 1);
    {
        Database db = Database::open("Caixa.Mdb");
        EXPECT_EQ(cashSums(db, true).toStdString(), cashSums(db, false).toStdString());
    }
    EXPECT_EQ(fileBytes(path + ".danificado"), damaged);
    // The three entries changed and the later one from the indexes, the deleted one left out.
    ASSERT_EQ(outcome.saved.size(), 1);
    EXPECT_EQ(outcome.saved.first().table, "Cada");
    EXPECT_EQ(outcome.saved.first().fromIndexes, 4);
    EXPECT_EQ(outcome.saved.first().leftOut, 1);
    EXPECT_EQ(outcome.saved.first().unchecked, 0);
    EXPECT_TRUE(outcome.lost.isEmpty());
    EXPECT_TRUE(outcome.listText().endsWith(
        " e 4 de índices em Cada; 1 registro deixado de fora em Cada (não consta dos índices)"));
}

// A table's top page put back as an older copy of itself (a write lost on its way to a shared
// folder): the leaf pages written since are whole in the file, reached by no tree and on no free
// list, and the indexes read whole name their rows; those rows are taken from them where the
// indexes agree on their values. Where the later writes to those leaves were lost too, the rows
// deleted since stay out (no index names them), and the row changed since is rebuilt from the
// indexes where they hold every column (the cash book, whose sums are those of the entries kept),
// else said lost.
TEST_F(SalvageTest, AnOlderCopyOfATopPageKeepsTheRowsOfTheLeavesWrittenSince) {
    struct Case {
        const char* file;
        const char* table;
        const char* change;    // the change made to one row written since
        bool laterWritesLost;  // the leaves written since put back as they were before it
        const char* line;      // %1 the rows read from the tree, %2 from loose pages
    };
    const Case cases[] = {
        {"CADA.mdb", "PEDIDO", "A4 = '11:30'", false,
         "CADA.mdb - REPARADO: %1 registros lidos da tabela e %2 de páginas soltas em PEDIDO"},
        {"CADA.mdb", "PEDIDO", "A4 = '11:30'", true,
         "CADA.mdb - REPARADO: %1 registros lidos da tabela e %2 de páginas soltas em PEDIDO; 1 "
         "registro perdido em PEDIDO"},
        {"Caixa.Mdb", "Cada", "A5 = '9,99'", false,
         "Caixa.Mdb - REPARADO: %1 registros lidos da tabela e %2 de páginas soltas em Cada"},
        {"Caixa.Mdb", "Cada", "A5 = '9,99'", true,
         "Caixa.Mdb - REPARADO: %1 registros lidos da tabela, %2 de páginas soltas e 1 de índices "
         "em Cada"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(c.file).arg(c.laterWritesLost).toStdString());
        const QString path = file(c.file);
        const QByteArray installed = fileBytes(path);
        const bool tickets = QString(c.file) == "CADA.mdb";
        const auto add = [&](int first, int rows) {
            if (tickets)
                fillTickets(rows, first);
            else
                fillCashBook(rows, first);
        };
        add(1, 400);
        ASSERT_TRUE(rootIsInterior(c.file, c.table));
        const int top = rootOf(c.file, c.table);
        const QList<int> older = leafPages(path, c.table);
        const QByteArray olderTop = fileBytes(path).mid(qsizetype(top - 1) * kPage, kPage);
        add(401, 200);
        const QByteArray written = fileBytes(path);
        const QList<int> leaves = leafPages(path, c.table);
        QList<int> since = leaves;
        since.removeIf([&](int page) { return older.contains(page); });
        ASSERT_GE(since.size(), 3);
        // Three rows deleted and one changed on a leaf written since.
        const QList<qint64> onLeaf = rowidsByLeaf(path, c.table).at(since.at(since.size() - 2));
        ASSERT_GE(onLeaf.size(), 8);
        const qint64 changed = onLeaf.at(7);
        exec(c.file, QString("DELETE FROM %1 WHERE rowid IN (?, ?, ?)").arg(c.table),
             {onLeaf.at(1), onLeaf.at(3), onLeaf.at(5)});
        exec(c.file, QString("UPDATE %1 SET %2 WHERE rowid = ?").arg(c.table, c.change), {changed});
        ASSERT_EQ(leafPages(path, c.table), leaves);
        const Rows before = storedRows(path, c.table);
        qint64 fromTree = 0;
        for (const auto& [page, rowids] : rowidsByLeaf(path, c.table))
            if (older.contains(page)) fromTree += rowids.size();
        changeBytes(c.file, qsizetype(top - 1) * kPage, olderTop);
        if (c.laterWritesLost)
            for (int page : since)
                changeBytes(c.file, qsizetype(page - 1) * kPage,
                            written.mid(qsizetype(page - 1) * kPage, kPage));
        ASSERT_NE(Maintenance::integrityCheck(path), "ok");
        const QByteArray damaged = fileBytes(path);

        const RepairOutcome outcome = treat(c.file);
        ASSERT_TRUE(outcome.repaired()) << outcome.listText().toStdString();
        const qint64 changedLost = tickets && c.laterWritesLost ? 1 : 0;
        const qint64 fromIndexes = !tickets && c.laterWritesLost ? 1 : 0;
        EXPECT_EQ(outcome.listText().toStdString(),
                  QString(c.line)
                      .arg(fromTree)
                      .arg(qint64(before.size()) - fromTree - changedLost - fromIndexes)
                      .toStdString());
        const Comparison after = compare(before, storedRows(path, c.table));
        EXPECT_EQ(after.changed, 0);
        EXPECT_EQ(after.invented, 0);  // no row deleted since comes back
        EXPECT_EQ(after.lost, changedLost);
        EXPECT_EQ(count(c.file, QString("%1 WHERE rowid = ?").arg(c.table), {changed}),
                  1 - changedLost);
        EXPECT_EQ(Maintenance::integrityCheck(path), "ok");
        EXPECT_EQ(fileBytes(path + ".danificado"), damaged);
        if (!tickets) {
            Database db = Database::open(c.file);
            EXPECT_EQ(cashSums(db, true).toStdString(), cashSums(db, false).toStdString());
            EXPECT_EQ(db.scalar("SELECT ultima FROM CadaChave").toInt(), 600);
        }
        ASSERT_TRUE(writeFileBytes(path, installed));
        QFile::remove(path + ".danificado");
    }
}

// An index leaf page put back as an older copy of itself: the entry written since is named by
// the other indexes and not by that one. The indexes disagree, so the entry stays as its page gives
// it, said as kept unchecked; every entry is kept and the original too.
TEST_F(SalvageTest, AnOlderCopyOfAnIndexPageKeepsTheRowsUnchecked) {
    fillCashBook(3300);
    const QString path = file("Caixa.Mdb");
    const int page = leafPages(path, "Cada_por_chave").last();
    const QByteArray older = fileBytes(path).mid(qsizetype(page - 1) * kPage, kPage);
    exec("Caixa.Mdb",
         "INSERT INTO Cada (codigo, A1, A2, A5) VALUES ('0009999', '2026-03-15', 'Crédito', "
         "'1,00')");
    ASSERT_EQ(leafPages(path, "Cada_por_chave").last(), page);
    const FileRows before = rowsOfFile(path);
    changeBytes("Caixa.Mdb", qsizetype(page - 1) * kPage, older);
    ASSERT_NE(Maintenance::integrityCheck(path), "ok");
    const QByteArray damaged = fileBytes(path);

    const RepairOutcome outcome = treat("Caixa.Mdb");
    SCOPED_TRACE(outcome.listText().toStdString());
    ASSERT_TRUE(outcome.repaired());
    EXPECT_EQ(differences(before, rowsOfFile(path)), "");
    EXPECT_EQ(fileBytes(path + ".danificado"), damaged);
    ASSERT_EQ(outcome.saved.size(), 1);
    EXPECT_EQ(outcome.saved.first().unchecked, 1);
    EXPECT_EQ(outcome.saved.first().leftOut, 0);
    EXPECT_EQ(outcome.saved.first().fromIndexes, 0);
    EXPECT_TRUE(outcome.lost.isEmpty());
    EXPECT_EQ(outcome.listText(),
              "Caixa.Mdb - REPARADO: 3301 registros lidos da tabela em Cada; 1 registro mantido "
              "sem conferência em Cada (tabela e índices divergem)");
}

// A long row whose last overflow page is zeroed (its values past that point read as NUL bytes and
// zeros) is never kept so: rebuilt from the indexes that hold it whole (the cash book), else lost
// and said, the damaged original kept; the daily rate comes back as the installation ships it.
TEST_F(SalvageTest, ALongRowWhoseLastOverflowPageIsZeroedIsRebuiltOrSaidLost) {
    struct Case {
        const char* file;
        const char* table;
        const char* write;  // makes the long row
        const char* line;
    };
    const Case cases[] = {
        {"Caixa.Mdb", "Cada",
         "INSERT INTO Cada (codigo, A1, A2, A3, A4, A5, A6, PLANO, NOME, X1) VALUES ('0000021', "
         "'2026-03-15', 'Crédito', '000273', 'DINHEIRO', '12,50', printf('Histórico %.20000c', "
         "'h'), 'RECEITAS', 'Estacionamento Modelo', 'JOSÉ')",
         "Caixa.Mdb - REPARADO: 40 registros lidos da tabela e 1 de índices em Cada"},
        {"ddd.MDB", "ddd", "UPDATE ddd SET ddd = printf('%.20000c', '9')",
         "ddd.MDB - REPARADO: 1 registro perdido em ddd"},
    };
    fillCashBook(20);
    exec("Caixa.Mdb", cases[0].write);
    exec("Caixa.Mdb",
         "INSERT INTO Cada (codigo, A1, A2, A5) SELECT printf('%07d', chave + 21), A1, A2, A5 "
         "FROM Cada WHERE chave <= 20");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        if (QString(c.file) != "Caixa.Mdb") exec(c.file, c.write);
        const Rows before = storedRows(file(c.file), c.table);
        const int last =
            scalar(c.file,
                   "SELECT pageno FROM dbstat WHERE name = ? AND pagetype = 'overflow' "
                   "ORDER BY path DESC LIMIT 1",
                   {c.table})
                .toInt();
        ASSERT_GT(last, 1);
        zeroPage(c.file, last);
        const QByteArray damaged = fileBytes(file(c.file));

        const RepairOutcome outcome = treat(c.file);
        EXPECT_EQ(outcome.listText().toStdString(), c.line);
        EXPECT_EQ(fileBytes(file(QString(c.file) + ".danificado")), damaged);
        EXPECT_EQ(Maintenance::integrityCheck(file(c.file)), "ok");
        for (const Row& column :
             select(c.file, QString("SELECT name FROM pragma_table_info('%1')").arg(c.table)))
            EXPECT_EQ(count(c.file, QString("%1 WHERE typeof(\"%2\") = 'text' AND "
                                            "instr(CAST(\"%2\" AS BLOB), x'00') > 0")
                                        .arg(c.table, column.value("name"))),
                      0)
                << "a text with NUL bytes kept in " << column.value("name").toStdString();
        const Rows after = storedRows(file(c.file), c.table);
        if (QString(c.file) == "Caixa.Mdb") {
            EXPECT_EQ(differences(before, after), "");
        } else {
            ASSERT_EQ(after.size(), 1u);
            EXPECT_EQ(scalar(c.file, "SELECT ddd FROM ddd").toString(), "0,00");
        }
    }
}

// A long row whose last overflow page is overwritten with letters, its link kept (the row reads
// whole, but its last values are letters): the values two indexes hold give way to them (the cash
// book's history and plan), but the row keeps values no index holds, or only one holds, as its
// page gives them, so it is counted unchecked, never as read from the indexes; the original is
// kept.
TEST_F(SalvageTest, ALongRowWhoseLastOverflowPageIsOverwrittenIsKeptUnchecked) {
    struct Case {
        const char* file;
        const char* table;
        const char* write;     // makes the long row, the table's only one
        QStringList restored;  // the columns two indexes hold
        const char* line;
    };
    const Case cases[] = {
        {"Caixa.Mdb",
         "Cada",
         "INSERT INTO Cada (codigo, A1, A2, A3, A4, A5, A6, PLANO, NOME, X1) VALUES ('0000001', "
         "'2026-03-15', 'Crédito', '000273', 'DINHEIRO', '12,50', printf('Histórico %.20000c', "
         "'h'), 'RECEITAS', 'Estacionamento Modelo', 'JOSÉ')",
         {"codigo", "A1", "A2", "A3", "A4", "A5", "A6", "PLANO"},
         "Caixa.Mdb - REPARADO: 1 registro lido da tabela em Cada; 1 registro mantido sem "
         "conferência em Cada (tabela e índices divergem)"},
        {"mensa2.MDB",
         "cada",
         "INSERT INTO cada (cd, nome, data, refe, valor, status) VALUES ('0001', 'ANA', "
         "'2026-03-10', printf('Referência %.8000c', 'r'), '100,07', 'Em aberto')",
         {"cd", "nome", "data"},
         "mensa2.MDB - REPARADO: 1 registro lido da tabela em cada; 1 registro mantido sem "
         "conferência em cada (tabela e índices divergem)"},
        {"a5us.Mdb",
         "a1",
         "UPDATE a1 SET a1 = printf('Operador %.20000c', 'o')",
         {},
         "a5us.Mdb - REPARADO: %1 registros lidos da tabela em a1; 1 registro mantido sem "
         "conferência em a1 (tabela e índices divergem)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        exec(c.file, c.write);
        const std::vector<Row> before = select(c.file, QString("SELECT * FROM %1").arg(c.table));
        const int last =
            scalar(c.file,
                   "SELECT pageno FROM dbstat WHERE name = ? AND pagetype = 'overflow' "
                   "ORDER BY path DESC LIMIT 1",
                   {c.table})
                .toInt();
        ASSERT_GT(last, 1);
        changeBytes(c.file, qsizetype(last - 1) * kPage + 4, QByteArray(kPage - 4, 'Q'));
        const QByteArray damaged = fileBytes(file(c.file));

        const RepairOutcome outcome = treat(c.file);
        const QString line =
            QString(c.line).contains("%1") ? QString(c.line).arg(before.size()) : QString(c.line);
        EXPECT_EQ(outcome.listText().toStdString(), line.toStdString());
        ASSERT_TRUE(outcome.repaired());
        EXPECT_EQ(fileBytes(file(QString(c.file) + ".danificado")), damaged);
        ASSERT_EQ(outcome.saved.size(), 1);
        EXPECT_EQ(outcome.saved.first().unchecked, 1);
        EXPECT_EQ(outcome.saved.first().fromIndexes, 0);
        const std::vector<Row> after = select(c.file, QString("SELECT * FROM %1").arg(c.table));
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < before.size(); ++i)
            for (const QString& column : c.restored)
                EXPECT_EQ(after[i].value(column), before[i].value(column)) << column.toStdString();
    }
}

// An index's pages put back as an older copy of themselves over a file whose table pages are
// current (a write lost on its way to a shared folder). Each value is decided by its witnesses:
// the table's page and every index read whole that holds it, an index on an expression of it
// too. One index alone does not outvote the page: rows written since stay and values changed
// since stay, said unchecked, and a row deleted since does not come back (said as possibly lost);
// where a second index holds the value the page's wins (the cash book's amount, whose units
// another index holds). The rows are those last written, and the original is kept wherever the
// line says more than "REPARADO".
TEST_F(SalvageTest, AnOlderCopyOfAnIndexDoesNotUndoWhatTheTableHolds) {
    struct Case {
        const char* file;
        const char* index;             // its pages are put back as they were before `after`
        std::function<void()> before;  // what the copy holds
        std::function<void()> after;   // what it lacks
        const char* line;
    };
    const QString password = "Nova123";
    const Case cases[] = {
        {"mensa.MDB", "cada_placa",
         [] {
             exec(
                 "mensa.MDB",
                 "WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < 10) "
                 "INSERT INTO cada (data, entrada, placa, qt) SELECT printf('2026-03-%02d', n), "
                 "'08:00', printf('ABC%04d', n), 1 FROM seq");
         },
         [] {
             exec("mensa.MDB",
                  "INSERT INTO cada (data, entrada, placa, qt) VALUES ('2026-03-15', '09:00', "
                  "'ABC0001', 1), ('2026-03-15', '09:10', 'ABC0002', 1), ('2026-03-15', "
                  "'09:20', 'XYZ9876', 1)");
         },
         "mensa.MDB - REPARADO: 13 registros lidos da tabela em cada; 3 registros mantidos sem "
         "conferência em cada (tabela e índices divergem)"},
        {"PLACAx.MDB", "sqlite_autoindex_A1_1", [] {},
         [] {
             exec(
                 "PLACAx.MDB",
                 "WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < 30) "
                 "INSERT INTO A1 (a1, a2, a3) SELECT printf('GAT%04d', n), 'GOL', 'PRATA' FROM "
                 "seq");
         },
         "PLACAx.MDB - REPARADO: 30 registros lidos da tabela em A1; 30 registros mantidos sem "
         "conferência em A1 (tabela e índices divergem)"},
        {"Caixa.Mdb", "Cada_historico", [this] { fillCashBook(20); },
         [] { exec("Caixa.Mdb", "UPDATE Cada SET A5 = '9,99' WHERE rowid = 7"); },
         "Caixa.Mdb - REPARADO"},
        {"mensa2.MDB", "cada_vencimento",
         [] {
             exec(
                 "mensa2.MDB",
                 "WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < 10) "
                 "INSERT INTO cada (cd, nome, data, refe, valor, status) SELECT printf('%04d', n), "
                 "'ANA', printf('2026-%02d-10', n), printf('Mensalidade %02d/2026', n), "
                 "'150,00', 'Em aberto' FROM seq");
         },
         [] {
             exec("mensa2.MDB",
                  "UPDATE cada SET status = 'Pago' WHERE cd IN ('0001', '0002', "
                  "'0003')");
         },
         "mensa2.MDB - REPARADO: 10 registros lidos da tabela em cada; 3 registros mantidos sem "
         "conferência em cada (tabela e índices divergem)"},
        {"a5us.Mdb", "a1_senha", [] {},
         [&] { exec("a5us.Mdb", "UPDATE a1 SET a2 = ?", {OperatorStore::hashPassword(password)}); },
         "a5us.Mdb - REPARADO: %1 registros lidos da tabela em a1; %1 registros mantidos sem "
         "conferência em a1 (tabela e índices divergem)"},
        {"CADA.mdb", "PEDIDO_saida", [this] { fillTickets(30); },
         [] { exec("CADA.mdb", "UPDATE PEDIDO SET A4 = '11:45' WHERE rowid = 1"); },
         "CADA.mdb - REPARADO: 30 registros lidos da tabela em PEDIDO; 1 registro mantido sem "
         "conferência em PEDIDO (tabela e índices divergem)"},
        {"servi.Mdb", "servi_placa",
         [] {
             exec("servi.Mdb",
                  "INSERT INTO servi (CODIGO, R2, R3, R5) VALUES ('0001', '15/03/2026', 'ANA', "
                  "'ABC-1234'), ('0002', '15/03/2026', 'JOÃO', 'DEF-5678')");
         },
         [] { exec("servi.Mdb", "UPDATE servi SET R5 = 'XYZ-9876' WHERE CODIGO = '0002'"); },
         "servi.Mdb - REPARADO: 2 registros lidos da tabela em servi; 1 registro mantido sem "
         "conferência em servi (tabela e índices divergem)"},
        {"C7.Mdb", "A1_A1",
         [] { exec("C7.Mdb", "INSERT INTO A1 (A1) VALUES ('CARTÃO'), ('PIX')"); },
         [] { exec("C7.Mdb", "DELETE FROM A1 WHERE A1 = 'PIX'"); },
         "C7.Mdb - REPARADO: possíveis registros perdidos em A1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = file(c.file);
        c.before();
        const std::map<int, QByteArray> older = pagesNow(c.file, c.index);
        ASSERT_FALSE(older.empty());
        c.after();
        const auto numbers = [](const std::map<int, QByteArray>& pages) {
            std::vector<int> numbers;
            for (const auto& [page, bytes] : pages) numbers.push_back(page);
            return numbers;
        };
        // The writes since left the index on the same pages.
        ASSERT_EQ(numbers(pagesNow(c.file, c.index)), numbers(older));
        const FileRows before = rowsOfFile(path);
        QString sums;
        if (QString(c.file) == "Caixa.Mdb") {
            Database db = Database::openPath(path);
            sums = cashSums(db, true);
        }
        for (const auto& [page, bytes] : older)
            changeBytes(c.file, qsizetype(page - 1) * kPage, bytes);
        ASSERT_NE(Maintenance::integrityCheck(path), "ok");
        const QByteArray damaged = fileBytes(path);

        const RepairOutcome outcome = treat(c.file);
        const QString line = QString(c.line).contains("%1")
                                 ? QString(c.line).arg(count(c.file, "a1"))
                                 : QString(c.line);
        EXPECT_EQ(outcome.listText().toStdString(), line.toStdString());
        ASSERT_TRUE(outcome.repaired());
        EXPECT_EQ(Maintenance::integrityCheck(path), "ok");
        EXPECT_EQ(differences(before, rowsOfFile(path)), "");
        if (QString(c.line).contains(':'))
            EXPECT_EQ(fileBytes(path + ".danificado"), damaged);
        else
            EXPECT_FALSE(QFile::exists(path + ".danificado"));
        if (!sums.isEmpty()) {
            Database db = Database::openPath(path);
            EXPECT_EQ(cashSums(db, true).toStdString(), sums.toStdString());
        }
    }
    EXPECT_TRUE(logsIn(password));
    EXPECT_FALSE(logsIn(kAdminPassword));
}

}  // namespace
}  // namespace zelvora::test
