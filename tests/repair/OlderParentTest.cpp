#include <QFile>
#include <QRegularExpression>
#include <map>
#include <set>

#include "data/Database.h"
#include "data/Maintenance.h"
#include "repair/DataFileRepair.h"
#include "repair/StrayCells.h"
#include "support/DamagedPage.h"
#include "support/StoredRows.h"
#include "support/ZelvoraTest.h"

namespace zelvora::test {
namespace {

constexpr int kPage = 4096;

using Rows = std::map<qint64, QStringList>;

// A page of a table's tree put back as an older copy of itself (a write lost on its way to a
// shared folder) after rows moved between the table's leaves: the rows stored since must all come
// back, and the loss said must be the rows the repaired file lacks.
class OlderParentTest : public ZelvoraTest {
  public:
    // A table of a data file filled with rows, and a change that lengthens some of them (so that
    // the leaves they lie on split or share their rows out anew).
    struct Table {
        const char* file;
        const char* table;
        const char* fill;      // ?1 the number of rows
        const char* lengthen;  // ?1, ?2: the range of rowids changed
    };

  protected:
    static QByteArray pageBytes(const QString& path, int page) {
        return fileBytes(path).mid(qsizetype(page - 1) * kPage, kPage);
    }

    static void putBack(const QString& path, int page, const QByteArray& bytes) {
        QByteArray all = fileBytes(path);
        all.replace(qsizetype(page - 1) * kPage, kPage, bytes);
        ASSERT_TRUE(writeFileBytes(path, all));
    }

    // The rowids each leaf page of a table holds, by page.
    std::map<int, std::set<qint64>> rowidsByLeaf(const QString& name, const QString& table) {
        QList<qint64> rowids;
        for (const Row& row :
             select(name, QString("SELECT rowid AS r FROM \"%1\" ORDER BY rowid").arg(table)))
            rowids << row.raw("r").toLongLong();
        std::map<int, std::set<qint64>> byLeaf;
        qsizetype at = 0;
        for (const Row& row : select(name,
                                     "SELECT pageno, ncell FROM dbstat WHERE name = ? AND "
                                     "pagetype = 'leaf' ORDER BY path",
                                     {table})) {
            const QList<qint64> held = rowids.mid(at, row.raw("ncell").toInt());
            byLeaf[row.raw("pageno").toInt()] = std::set<qint64>(held.begin(), held.end());
            at += row.raw("ncell").toInt();
        }
        return byLeaf;
    }

    // Rows that lie now on a leaf that held other rows before (moved between leaves, not only
    // onto new ones).
    static int movedBetweenLeaves(const std::map<int, std::set<qint64>>& before,
                                  const std::map<int, std::set<qint64>>& after) {
        int moved = 0;
        for (const auto& [page, rowids] : after) {
            const auto was = before.find(page);
            if (was == before.end()) continue;
            for (qint64 rowid : rowids) moved += was->second.count(rowid) == 0;
        }
        return moved;
    }

    // The rowids whose rows a repaired table lacks, holds otherwise, or holds without their
    // having been stored ("" when it holds every row as stored).
    static std::string unlike(const Rows& before, const Rows& after) {
        QStringList lost, changed, madeUp;
        for (const auto& [rowid, row] : before) {
            const auto found = after.find(rowid);
            if (found == after.end())
                lost << QString::number(rowid);
            else if (found->second != row)
                changed << QString::number(rowid);
        }
        for (const auto& [rowid, row] : after)
            if (!before.count(rowid)) madeUp << QString::number(rowid);
        QStringList said;
        if (!lost.isEmpty()) said << "lost " + lost.join(' ');
        if (!changed.isEmpty()) said << "changed " + changed.join(' ');
        if (!madeUp.isEmpty()) said << "made up " + madeUp.join(' ');
        return said.join("; ").toStdString();
    }

    // The rows of `before` the repaired table lacks.
    static qint64 lacking(const Rows& before, const Rows& after) {
        qint64 lost = 0;
        for (const auto& [rowid, row] : before) lost += after.count(rowid) == 0;
        return lost;
    }

    // The number of rows the repaired-files line says lost in a table; -1 when said without a
    // number, 0 when not said.
    static qint64 lossSaid(const QString& line, const QString& table) {
        const QRegularExpression counted(
            QString("(\\d+) registros? perdidos? em %1(?:;|$)").arg(table));
        const QRegularExpressionMatch match = counted.match(line);
        if (match.hasMatch()) return match.captured(1).toLongLong();
        return line.contains(QString("registros perdidos em %1").arg(table)) ? -1 : 0;
    }

    RepairOutcome treat(const QString& name) { return DataFileRepair(folder()).treat(name); }
};

const OlderParentTest::Table kTables[] = {
    // Gate tickets checked out: the exit time, the amount and the closing type written.
    {"CADA.mdb", "PEDIDO",
     "WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < ?1) "
     "INSERT INTO PEDIDO (Codigo, A1, A2, A4, A7, A10, A11, D, x1, x2, ope) "
     "SELECT printf('%05d', n), printf('ABC%04d', n * 37 % 9999), '10:' || (n % 60), '', '', "
     "'Normal', '0', '15/03/2026', 'GOL', 'PRATA', 'JOÃO' FROM seq",
     "UPDATE PEDIDO SET A4 = '11:45', A7 = printf('%d,50', rowid % 90 + 10), A11 = 'N', "
     "x1 = 'VOLKSWAGEN GOL 1.6 MSI TOTAL FLEX TRENDLINE', ope = 'MARIA APARECIDA' "
     "WHERE rowid BETWEEN ?1 AND ?2"},
    // Monthly fees whose reference was written out in full.
    {"mensa2.MDB", "cada",
     "WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < ?1) "
     "INSERT INTO cada (cd, nome, data, refe, valor, status) "
     "SELECT printf('%06d', n), printf('CLIENTE %03d', n % 97), '2026-03-10', '03/26', "
     "'150,00', 'Em aberto' FROM seq",
     "UPDATE cada SET refe = 'Mensalidade de março de 2026, vaga coberta ' || rowid "
     "WHERE rowid BETWEEN ?1 AND ?2"},
    // Operators whose rights and notes were written.
    {"a5us.Mdb", "a1",
     "WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < ?1) "
     "INSERT INTO a1 (a1, a2, a3, p4, p5) "
     "SELECT printf('OPERADOR %03d', n), printf('%064d', n), printf('%011d', n), 'S', 'N' "
     "FROM seq",
     "UPDATE a1 SET a4 = 'Rua das Acácias, ' || rowid || ', Centro', a5 = '(11) 98765-4321', "
     "a6 = 'Operador do turno da noite' WHERE rowid BETWEEN ?1 AND ?2"},
};

// The table's top page put back older after rows moved between its leaves: a leaf the older top
// page still reaches holds rows outside the bounds it gives that leaf. Those rows are the table's
// (its indexes name them, no other cell holds them): every row comes back as stored, none is said
// lost.
TEST_F(OlderParentTest, AnOlderTopPageKeepsTheRowsThatMovedBetweenItsLeaves) {
    for (const Table& t : kTables) {
        SCOPED_TRACE(QString("%1 %2").arg(t.file, t.table).toStdString());
        const QString path = file(t.file);
        exec(t.file, t.fill, {400});
        ASSERT_EQ(
            scalar(t.file, "SELECT pagetype FROM dbstat WHERE name = ? AND path = '/'", {t.table})
                .toString(),
            "internal");
        const int top =
            scalar(t.file, "SELECT rootpage FROM sqlite_master WHERE name = ?", {t.table}).toInt();
        const QByteArray olderTop = pageBytes(path, top);
        const auto leavesBefore = rowidsByLeaf(t.file, t.table);
        exec(t.file, t.lengthen, {120, 260});
        ASSERT_GT(movedBetweenLeaves(leavesBefore, rowidsByLeaf(t.file, t.table)), 0);
        const Rows before = storedRows(path, t.table);
        putBack(path, top, olderTop);
        ASSERT_NE(Maintenance::integrityCheck(path), "ok");

        const RepairOutcome outcome = treat(t.file);
        SCOPED_TRACE(outcome.listText().toStdString());
        ASSERT_TRUE(outcome.repaired());
        EXPECT_EQ(Maintenance::integrityCheck(path), "ok");
        EXPECT_EQ(unlike(before, storedRows(path, t.table)), "");
        EXPECT_EQ(lossSaid(outcome.listText(), t.table), 0);
        EXPECT_TRUE(outcome.lost.isEmpty());
    }
}

// A file of three levels whose top page is put back older after pages of the middle level shared
// their children out anew: a middle page reached outside the bounds the older top page gives it
// still leads to its leaves, and their rows come back.
TEST_F(OlderParentTest, AnOlderTopPageOfThreeLevelsKeepsTheRowsBelowItsMovedChildren) {
    const QString path = file("notas.mdb");
    {
        Database db = Database::create(path);
        db.executeScript(
            "PRAGMA secure_delete = ON; CREATE TABLE notas (n INTEGER, texto TEXT); "
            "CREATE INDEX ix ON notas (n);");
        db.execute(
            "WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < 2000) "
            "INSERT INTO notas SELECT n, printf('%.1200c', char(65 + n % 26)) FROM seq");
    }
    const QList<int> middleBefore = pagesOf(path, "notas", "internal", true);
    ASSERT_GE(middleBefore.size(), 2);
    const int top =
        scalar("notas.mdb", "SELECT rootpage FROM sqlite_master WHERE name = 'notas'").toInt();
    const QByteArray olderTop = pageBytes(path, top);
    exec("notas.mdb",
         "UPDATE notas SET texto = printf('%.1900c', char(97 + n % 26)) WHERE n BETWEEN 200 AND "
         "2000");
    ASSERT_NE(pageBytes(path, top), olderTop);  // its keys moved
    const Rows before = storedRows(path, "notas");
    putBack(path, top, olderTop);
    ASSERT_NE(Maintenance::integrityCheck(path), "ok");

    const RepairOutcome outcome = treat("notas.mdb");
    SCOPED_TRACE(outcome.listText().toStdString());
    ASSERT_TRUE(outcome.repaired());
    EXPECT_EQ(unlike(before, storedRows(path, "notas")), "");
    EXPECT_EQ(lossSaid(outcome.listText(), "notas"), 0);
}

// A leaf page put back older after some of its rows moved onto a neighbour: those rows are held
// twice (the older page and the neighbour), and are one row each. The loss said is the rows the
// repaired file lacks of those the page or the indexes held, never more.
TEST_F(OlderParentTest, AnOlderLeafSaysOnlyTheRowsTheRepairedFileLacks) {
    for (const Table& t : kTables) {
        SCOPED_TRACE(QString("%1 %2").arg(t.file, t.table).toStdString());
        const QString path = file(t.file);
        exec(t.file, t.fill, {400});
        const auto leavesBefore = rowidsByLeaf(t.file, t.table);
        ASSERT_GE(leavesBefore.size(), 4u);
        // A leaf in the middle, and the rows it holds lengthened: some move onto its neighbours.
        const auto leaf = std::next(leavesBefore.begin(), qsizetype(leavesBefore.size()) / 2);
        const int page = leaf->first;
        const QByteArray older = pageBytes(path, page);
        exec(t.file, t.lengthen, {*leaf->second.begin(), *leaf->second.rbegin()});
        const auto leavesAfter = rowidsByLeaf(t.file, t.table);
        ASSERT_GT(movedBetweenLeaves(leavesBefore, leavesAfter), 0);
        ASSERT_TRUE(leavesAfter.count(page));
        const Rows before = storedRows(path, t.table);
        putBack(path, page, older);
        ASSERT_NE(Maintenance::integrityCheck(path), "ok");

        const RepairOutcome outcome = treat(t.file);
        SCOPED_TRACE(outcome.listText().toStdString());
        ASSERT_TRUE(outcome.repaired());
        const Rows after = storedRows(path, t.table);
        for (const auto& [rowid, row] : after) EXPECT_TRUE(before.count(rowid)) << rowid;
        SCOPED_TRACE(unlike(before, after));
        // The rows that moved onto a neighbour come back as the neighbour holds them, never as
        // the older page held them: only rows the older page and the page now share can be older.
        const std::set<qint64>& shared = leavesAfter.at(page);
        for (const auto& [rowid, row] : after)
            if (before.count(rowid) && before.at(rowid) != row)
                EXPECT_TRUE(shared.count(rowid) && leaf->second.count(rowid)) << rowid;
        const qint64 lost = lacking(before, after);
        const qint64 said = lossSaid(outcome.listText(), t.table);
        if (lost == 0)
            EXPECT_EQ(said, 0);
        else
            EXPECT_EQ(said, lost);
        QFile::remove(path + ".danificado");
    }
}

// How the cells given apart under one rowid come out, against what the indexes and the tree hold.
TEST(StrayCellsTest, TheWitnessesChooseAmongTheCellsOfARowid) {
    const auto record = [](const char* text) {
        StoredValue value;
        value.kind = StoredValue::Kind::Text;
        value.bytes = text;
        return StoredRecord{value};
    };
    struct Case {
        const char* what;
        QStringList cells;                 // the values of the cells given apart under rowid 7
        std::map<QString, int> witnesses;  // indexes that name rowid 7 with each value
        bool named;                        // an index names rowid 7
        std::optional<int> tree;           // witnesses of the tree's own cell under rowid 7
        const char* taken;                 // "" none
        bool replaces;
        qint64 unplaced;
        qint64 twice;
    };
    const Case cases[] = {
        {"the only cell, named", {"a"}, {{"a", 2}}, true, std::nullopt, "a", false, 0, 0},
        {"the only cell, named with other values", {"a"}, {}, true, std::nullopt, "a", false, 0, 0},
        {"no index names it", {"a"}, {}, false, std::nullopt, "", false, 1, 0},
        {"no index names it, the tree holds it", {"a"}, {}, false, 0, "", false, 0, 1},
        {"the tree's row agrees with every index", {"a"}, {{"a", 1}}, true, 2, "", false, 0, 1},
        {"the tree's row set aside, fewer witnesses", {"a"}, {{"a", 3}}, true, 1, "a", true, 0, 1},
        {"as many witnesses as the tree's", {"a"}, {{"a", 1}}, true, 1, "", false, 0, 1},
        {"the same row twice", {"a", "a"}, {{"a", 2}}, true, std::nullopt, "a", false, 0, 1},
        {"two rows, one more witnessed",
         {"a", "b"},
         {{"a", 1}, {"b", 2}},
         true,
         std::nullopt,
         "b",
         false,
         0,
         1},
        {"two rows, as many witnesses",
         {"a", "b"},
         {{"a", 1}, {"b", 1}},
         true,
         std::nullopt,
         "",
         false,
         1,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StrayCells strays;
        for (const QString& cell : c.cells) strays.add(7, record(cell.toUtf8().constData()));
        const StrayCells::Outcome outcome = strays.weigh(
            [&](qint64, const StoredRecord& cell) -> std::optional<int> {
                if (!c.named) return std::nullopt;
                const auto found = c.witnesses.find(QString::fromUtf8(cell.first().bytes));
                return found == c.witnesses.end() ? 0 : found->second;
            },
            [&](qint64) { return c.tree; });
        if (QByteArray(c.taken).isEmpty()) {
            EXPECT_TRUE(outcome.taken.empty());
        } else {
            ASSERT_EQ(outcome.taken.size(), 1u);
            EXPECT_EQ(outcome.taken.front().rowid, 7);
            EXPECT_EQ(outcome.taken.front().record.first().bytes, QByteArray(c.taken));
            EXPECT_EQ(outcome.taken.front().replaces, c.replaces);
        }
        EXPECT_EQ(outcome.unplaced, c.unplaced);
        EXPECT_EQ(outcome.twice, c.twice);
    }
}

}  // namespace
}  // namespace zelvora::test
