#include <QFile>
#include <functional>
#include <map>

#include "data/Database.h"
#include "data/Maintenance.h"
#include "ledger/CashLedger.h"
#include "repair/DataFileRepair.h"
#include "support/CashSums.h"
#include "support/DamagedPage.h"
#include "support/StoredRows.h"
#include "support/ZelvoraTest.h"

namespace zelvora::test {
namespace {

constexpr int kPage = 4096;
constexpr const char* kErased = "Entrada apagada";
constexpr const char* kLive = "Entrada nova";

using Rows = std::map<qint64, QStringList>;

// The rows of `after` that are not in `before` exactly as they were there ("" when none).
std::string rowsNotIn(const Rows& before, const Rows& after) {
    QStringList said;
    for (const auto& [rowid, row] : after) {
        const auto found = before.find(rowid);
        if (found == before.end() || found->second != row)
            said << QString("%1: %2").arg(rowid).arg(row.join(" "));
    }
    return said.mid(0, 5).join("; ").toStdString();
}

// The rowids of the cells of a table leaf page, read from the file's bytes (none when the page is
// no table leaf page).
QList<qint64> rowidsOnLeaf(const QByteArray& bytes, int page) {
    QList<qint64> rowids;
    const qsizetype base = qsizetype(page - 1) * kPage;
    if (base + kPage > bytes.size() || quint8(bytes[base]) != 0x0D) return rowids;
    const auto varint = [&](qsizetype& at) {
        qint64 value = 0;
        for (int i = 0; i < 9; ++i) {
            const quint8 byte = quint8(bytes[at++]);
            if (i == 8) return (value << 8) | byte;
            value = (value << 7) | (byte & 0x7F);
            if (!(byte & 0x80)) break;
        }
        return value;
    };
    const int cells = (quint8(bytes[base + 3]) << 8) | quint8(bytes[base + 4]);
    for (int i = 0; i < cells; ++i) {
        qsizetype at =
            base + ((quint8(bytes[base + 8 + 2 * i]) << 8) | quint8(bytes[base + 9 + 2 * i]));
        varint(at);  // the payload's size
        rowids << varint(at);
    }
    return rowids;
}

class SalvageErasedRowsTest : public ZelvoraTest {
  protected:
    RepairOutcome treat(const QString& name) { return DataFileRepair(folder()).treat(name); }

    // Posts `entries` cash entries whose history starts with `history`, numbered from `first`,
    // through the book's triggers (each gets its key and counts in the sums).
    static void post(const char* history, int first, int entries) {
        exec("Caixa.Mdb",
             QString("WITH RECURSIVE seq(n) AS (SELECT %1 UNION ALL SELECT n + 1 FROM seq WHERE "
                     "n < %2) INSERT INTO Cada (codigo, A1, A2, A3, A4, A5, A6, PLANO, NOME, X1) "
                     "SELECT printf('%07d', n), printf('2026-%02d-%02d', n % 12 + 1, n % 28 + 1), "
                     "CASE WHEN n % 4 THEN 'Crédito' ELSE 'Débito' END, printf('%06d', n * 13), "
                     "CASE WHEN n % 3 THEN 'DINHEIRO' ELSE 'CARTÃO' END, "
                     "printf('%d,%02d', n % 97 + 1, n % 100), printf('%3 %07d çã', n), "
                     "'RECEITAS', 'Estacionamento Modelo', 'MARIA' FROM seq")
                 .arg(first)
                 .arg(first + entries - 1)
                 .arg(history));
    }

    // "Apaga tudo" as the program ran it while freed pages were left as they were (secure_delete
    // off): one DELETE with the book's triggers set aside, the sums emptied, the deletions
    // counted.
    static void eraseLeavingFreedPages() {
        Database db = Database::open("Caixa.Mdb");
        db.execute("PRAGMA secure_delete = OFF");
        db.begin();
        const std::vector<Row> triggers = db.select(
            "SELECT name, sql FROM sqlite_master WHERE type = 'trigger' AND tbl_name = 'Cada'");
        for (const Row& trigger : triggers)
            db.execute(QString("DROP TRIGGER \"%1\"").arg(trigger.value("name")));
        const int erased = db.execute("DELETE FROM Cada");
        for (const Row& trigger : triggers) db.executeScript(trigger.value("sql"));
        db.execute("DELETE FROM CadaDia");
        db.execute("DELETE FROM CadaMes");
        db.execute("UPDATE CadaMudanca SET ultima = ultima + ?", {erased});
        db.execute("DELETE FROM CadaMudou");
        db.commit();
    }

    int rootOf(const QString& name, const QString& object) {
        return scalar(name, "SELECT rootpage FROM sqlite_master WHERE name = ?", {object}).toInt();
    }

    // The first page of a data file's list of free pages (its header says it), 0 when none.
    static int firstFreeTrunk(const QString& path) {
        const QByteArray header = fileBytes(path).left(36);
        return header.size() < 36 ? 0
                                  : (quint8(header[32]) << 24) | (quint8(header[33]) << 16) |
                                        (quint8(header[34]) << 8) | quint8(header[35]);
    }

    void zeroPage(const QString& name, int page) {
        ASSERT_TRUE(overwritePage(file(name), page, '\0'));
    }
};

// Deletions leave nothing of the rows they delete in the data file: neither "Apaga tudo", which
// frees the book's pages in one statement, nor a deletion of one entry.
TEST_F(SalvageErasedRowsTest, ADeletionLeavesNoBytesOfTheRowsItDeleted) {
    struct Case {
        const char* what;
        int kept;    // entries posted first, kept
        int erased;  // entries posted after them, erased
        std::function<void()> erase;
    };
    const Case cases[] = {
        {"Apaga tudo", 0, 3000, [] { CashLedger::eraseAll(); }},
        {"one entry deleted", 200, 1,
         [] { exec("Caixa.Mdb", "DELETE FROM Cada WHERE A6 LIKE ?", {QString(kErased) + "%"}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec("Caixa.Mdb", "DELETE FROM Cada");
        if (c.kept > 0) post(kLive, 1, c.kept);
        post(kErased, c.kept + 1, c.erased);
        ASSERT_GT(fileBytes(file("Caixa.Mdb")).count(kErased), 0);
        c.erase();
        EXPECT_EQ(fileBytes(file("Caixa.Mdb")).count(kErased), 0);
        EXPECT_EQ(count("Caixa.Mdb", "Cada"), c.kept);
    }
}

// A cash book whose every entry was erased (its freed pages left as they were) and that then
// took new entries, damaged where its list of free pages goes with the damage: no erased entry
// comes back, in its own place or in that of a new entry; the new entries that can be read are
// kept as they were and the sums are theirs.
TEST_F(SalvageErasedRowsTest, ErasedEntriesNeverComeBack) {
    struct Case {
        const char* damage;
        std::function<void()> damaging;
        bool keepsEveryNewEntry;
    };
    const Case cases[] = {
        {"cut 300 bytes into the page that starts its list of free pages",
         [this] {
             const QString path = file("Caixa.Mdb");
             const qsizetype page = firstFreeTrunk(path);
             ASSERT_GT(page, 1);
             ASSERT_TRUE(writeFileBytes(path, fileBytes(path).left((page - 1) * kPage + 300)));
         },
         false},
        {"page 1 and the top page of the entries zeroed",
         [this] {
             zeroPage("Caixa.Mdb", rootOf("Caixa.Mdb", "Cada"));
             zeroPage("Caixa.Mdb", 1);
         },
         true},
    };
    post(kErased, 1, 12000);
    eraseLeavingFreedPages();
    // Numbered from 1 again, as after "Apaga tudo": only the history and the key tell a new
    // entry from the erased one under the same rowid and number.
    post(kLive, 1, 301);
    const QByteArray sound = fileBytes(file("Caixa.Mdb"));
    const Rows live = storedRows(file("Caixa.Mdb"), "Cada");
    ASSERT_EQ(live.size(), 301u);
    ASSERT_GT(sound.count(kErased), 1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        ASSERT_TRUE(writeFileBytes(file("Caixa.Mdb"), sound));
        c.damaging();
        const QByteArray damaged = fileBytes(file("Caixa.Mdb"));

        const RepairOutcome outcome = treat("Caixa.Mdb");
        SCOPED_TRACE(outcome.listText().toStdString());
        ASSERT_TRUE(outcome.repaired());
        EXPECT_EQ(count("Caixa.Mdb", "Cada WHERE A6 LIKE ?", {QString(kErased) + "%"}), 0);
        const Rows kept = storedRows(file("Caixa.Mdb"), "Cada");
        EXPECT_EQ(rowsNotIn(live, kept), "");
        if (c.keepsEveryNewEntry) {
            EXPECT_EQ(kept.size(), live.size());
        } else {
            EXPECT_GT(kept.size(), 0u);
        }
        if (kept.size() < live.size()) {
            EXPECT_TRUE(outcome.listText().contains("perdidos em Cada"));
        }
        {
            Database db = Database::open("Caixa.Mdb");
            EXPECT_EQ(cashSums(db, true).toStdString(), cashSums(db, false).toStdString());
        }
        EXPECT_EQ(fileBytes(file("Caixa.Mdb.danificado")), damaged);
        QFile::remove(file("Caixa.Mdb.danificado"));
    }
}

// The tickets of an earlier version's purge (their pages freed as they were), then new tickets
// under the same numbers and rowids, and page 1 lost with the schema's top and the header that
// names the first page of the list of free pages: the list's own pages, found in the file, tell
// the freed pages; with them lost too, the tickets' tree, found from its top page, tells its own.
// No purged ticket comes back, and none takes the place of a new one.
TEST_F(SalvageErasedRowsTest, PurgedTicketsStayOutWhenPageOneIsLost) {
    const QString path = file("CADA.mdb");
    const auto insert = [](int tickets, const char* car) {
        exec("CADA.mdb",
             QString("WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < "
                     "%1) INSERT INTO PEDIDO (Codigo, A1, A2, A4, A7, A10, A11, D, x1, x2, ope) "
                     "SELECT printf('%05d', n), printf('ABC%04d', n * 37 % 9999), '10:' || (n % "
                     "60), '', '5,00', 'Normal', '0', '15/03/2026', '%2', 'PRATA', 'JOÃO' FROM seq")
                 .arg(tickets)
                 .arg(car));
    };
    insert(20000, "PURGADO");
    {
        Database db = Database::open("CADA.mdb");
        db.execute("PRAGMA secure_delete = OFF");
        db.execute("DELETE FROM PEDIDO");
    }
    insert(301, "NOVO");
    const Rows live = storedRows(path, "PEDIDO");
    ASSERT_EQ(live.size(), 301u);
    ASSERT_GT(fileBytes(path).count("PURGADO"), 1000);
    const QByteArray sound = fileBytes(path);
    const int trunk = firstFreeTrunk(path);
    ASSERT_GT(trunk, 1);
    for (const bool listLost : {false, true}) {
        SCOPED_TRACE(listLost ? "page 1 and the list's first page zeroed" : "page 1 zeroed");
        ASSERT_TRUE(writeFileBytes(path, sound));
        if (listLost) zeroPage("CADA.mdb", trunk);
        zeroPage("CADA.mdb", 1);

        const RepairOutcome outcome = treat("CADA.mdb");
        SCOPED_TRACE(outcome.listText().toStdString());
        ASSERT_TRUE(outcome.repaired());
        EXPECT_EQ(count("CADA.mdb", "PEDIDO WHERE x1 = 'PURGADO'"), 0);
        const Rows kept = storedRows(path, "PEDIDO");
        EXPECT_EQ(rowsNotIn(live, kept), "");
        EXPECT_EQ(kept.size(), live.size());
        // The tickets kept were read: the line never says that none could be.
        EXPECT_FALSE(outcome.listText().contains("nenhum registro"));
        QFile::remove(path + ".danificado");
    }
}

// A cash book some of whose entries an earlier version deleted (their pages freed as they were),
// then cut short with page 1 and the top page of its entries lost: its indexes are cut too, so
// only the list of free pages, found in the file, tells the deleted entries' pages. None comes
// back, and the sums are those of the entries kept.
TEST_F(SalvageErasedRowsTest, DeletedEntriesStayOutOfACashBookCutShortWithoutPageOne) {
    post(kLive, 1, 1000);
    post(kErased, 1001, 2000);
    post(kLive, 3001, 1000);
    {
        Database db = Database::open("Caixa.Mdb");
        db.execute("PRAGMA secure_delete = OFF");
        db.execute("DELETE FROM Cada WHERE A6 LIKE ?", {QString(kErased) + "%"});
    }
    post(kLive, 4001, 300);
    const QString path = file("Caixa.Mdb");
    const Rows live = storedRows(path, "Cada");
    ASSERT_GT(fileBytes(path).count(kErased), 1000);
    ASSERT_GT(firstFreeTrunk(path), 1);
    zeroPage("Caixa.Mdb", rootOf("Caixa.Mdb", "Cada"));
    zeroPage("Caixa.Mdb", 1);
    ASSERT_TRUE(writeFileBytes(path, fileBytes(path).left(fileBytes(path).size() * 9 / 10)));

    const RepairOutcome outcome = treat("Caixa.Mdb");
    SCOPED_TRACE(outcome.listText().toStdString());
    ASSERT_TRUE(outcome.repaired());
    EXPECT_EQ(count("Caixa.Mdb", "Cada WHERE A6 LIKE ?", {QString(kErased) + "%"}), 0);
    EXPECT_EQ(rowsNotIn(live, storedRows(path, "Cada")), "");
    EXPECT_GT(count("Caixa.Mdb", "Cada"), 0);
    Database db = Database::open("Caixa.Mdb");
    EXPECT_EQ(cashSums(db, true).toStdString(), cashSums(db, false).toStdString());
}

// A table some of whose rows were deleted (their pages freed as they were), and then a leaf page
// of its tree and the list of free pages lost: the freed pages lie where the tree still reads, so
// their rows are not the table's and never come back, whether their rowids were left empty or were
// given to new rows; the rows of the tree are kept as it holds them. The table has no index: its
// tree alone tells.
TEST_F(SalvageErasedRowsTest, LoosePagesWhereTheTreeStillReadsAreNotTheTables) {
    struct Case {
        const char* what;
        const char* after;  // what is written after the deletion
    };
    const Case cases[] = {
        {"rowids left empty", ""},
        {"rowids given to new rows",
         "WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < 500) "
         "INSERT INTO notas (rowid, n, texto) SELECT n, -n, 'nova ' || n FROM seq"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = file("notas.mdb");
        QFile::remove(path);
        {
            Database db = Database::create(path);
            db.execute("PRAGMA secure_delete = OFF");
            db.executeScript("CREATE TABLE notas (n INTEGER, texto TEXT);");
            db.execute(
                "WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < "
                "3000) INSERT INTO notas SELECT n, printf('apagada %.300c', 'x') FROM seq");
            db.execute("UPDATE notas SET texto = printf('mantida %.300c', 'y') WHERE n > 500");
            db.execute("DELETE FROM notas WHERE n <= 500");
            if (*c.after) db.execute(c.after);
        }
        const Rows before = storedRows(path, "notas");
        ASSERT_GT(fileBytes(path).count("apagada"), 100);
        // The last leaf page of the table (the rowids above the key that bounds it are lost) and
        // the first page of the list of free pages overwritten.
        const QList<int> leaves = leafPages(path, "notas");
        const int trunk = firstFreeTrunk(path);
        ASSERT_GT(trunk, 1);
        zeroPage("notas.mdb", leaves.last());
        zeroPage("notas.mdb", trunk);

        const RepairOutcome outcome = treat("notas.mdb");
        SCOPED_TRACE(outcome.listText().toStdString());
        ASSERT_TRUE(outcome.repaired());
        const Rows kept = storedRows(path, "notas");
        EXPECT_EQ(rowsNotIn(before, kept), "");
        EXPECT_EQ(count("notas.mdb", "notas WHERE texto LIKE 'apagada%'"), 0);
        EXPECT_LT(kept.size(), before.size());
        EXPECT_GT(kept.size(), before.size() - 30);
        EXPECT_TRUE(outcome.listText().endsWith("registros perdidos em notas"));
        QFile::remove(path + ".danificado");
    }
}

// A table without indexes whose deleted rows' rowids went to new rows (the deleted ones' pages
// freed as they were), and then its top page and the list of free pages lost: every leaf page is
// loose, and two of them give each of those rowids with other values. Neither is taken; the loss
// is said, and every row kept is as it was.
TEST_F(SalvageErasedRowsTest, TwoLoosePagesGivingOneRowidKeepBothRowsOut) {
    const QString path = file("notas.mdb");
    {
        Database db = Database::create(path);
        db.execute("PRAGMA secure_delete = OFF");
        db.executeScript("CREATE TABLE notas (n INTEGER, texto TEXT);");
        db.execute(
            "WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < 3000) "
            "INSERT INTO notas SELECT n, CASE WHEN n <= 500 THEN printf('apagada %.300c', 'x') "
            "ELSE printf('mantida %.300c', 'y') END FROM seq");
        db.execute("DELETE FROM notas WHERE n <= 500");
        db.execute(
            "WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < 500) "
            "INSERT INTO notas (rowid, n, texto) SELECT n, -n, 'nova ' || n FROM seq");
    }
    const Rows before = storedRows(path, "notas");
    const int trunk = firstFreeTrunk(path);
    ASSERT_GT(trunk, 1);
    // A freed page and a page of the tree that give one rowid, the freed one first in the file
    // (their bytes swapped where it is not): the file's order of pages tells nothing.
    QByteArray bytes = fileBytes(path);
    const QList<int> tree = leafPages(path, "notas");
    std::map<qint64, int> treePageOf;
    for (int page : tree)
        for (qint64 rowid : rowidsOnLeaf(bytes, page)) treePageOf[rowid] = page;
    int freed = 0;
    int live = 0;
    for (int page = 2; page <= bytes.size() / kPage && !freed; ++page) {
        if (tree.contains(page) || !bytes.mid((page - 1) * kPage, kPage).contains("apagada"))
            continue;
        for (qint64 rowid : rowidsOnLeaf(bytes, page))
            if (treePageOf.count(rowid)) {
                freed = page;
                live = treePageOf[rowid];
                break;
            }
    }
    ASSERT_GT(freed, 0);
    if (freed > live) {
        const QByteArray first = bytes.mid((live - 1) * kPage, kPage);
        bytes.replace((live - 1) * kPage, kPage, bytes.mid((freed - 1) * kPage, kPage));
        bytes.replace((freed - 1) * kPage, kPage, first);
        ASSERT_TRUE(writeFileBytes(path, bytes));
    }
    zeroPage("notas.mdb", rootOf("notas.mdb", "notas"));
    zeroPage("notas.mdb", trunk);

    const RepairOutcome outcome = treat("notas.mdb");
    SCOPED_TRACE(outcome.listText().toStdString());
    ASSERT_TRUE(outcome.repaired());
    const Rows kept = storedRows(path, "notas");
    EXPECT_EQ(rowsNotIn(before, kept), "");
    EXPECT_EQ(count("notas.mdb", "notas WHERE texto LIKE 'apagada%'"), 0);
    EXPECT_EQ(count("notas.mdb", "notas WHERE n > 500"), 2500);
    EXPECT_TRUE(outcome.listText().endsWith("registros perdidos em notas"));
}

}  // namespace
}  // namespace zelvora::test
