#include <QFile>
#include <QSet>
#include <functional>

#include "app/Installation.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/InstalledLayout.h"
#include "data/Maintenance.h"
#include "ledger/CashBook.h"
#include "ledger/CashLedger.h"
#include "repair/DataFileRepair.h"
#include "support/DamagedPage.h"
#include "support/EarlierCashBook.h"
#include "support/ZelvoraTest.h"

namespace zelvora::test {
namespace {

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The histories of a cash book's entries, in the order of their numbers.
QStringList historiesOf(const QString& path) {
    QStringList histories;
    Database::openPath(path).forEach("SELECT A6 FROM Cada ORDER BY codigo", {},
                                     [&](const Row& row) {
                                         histories << row.value("A6");
                                         return true;
                                     });
    return histories;
}

// Every entry of a cash book as stored, value by value with the kind of each (an empty X1 is
// NULL, not ''), in the order of their rowids.
QStringList storedRowsOf(const QString& path) {
    QStringList rows;
    Database::openPath(path).forEach(
        "SELECT rowid AS r, quote(codigo) || ',' || quote(A1) || ',' || quote(A2) || ',' || "
        "quote(A3) || ',' || quote(A4) || ',' || quote(A5) || ',' || quote(A6) || ',' || "
        "quote(PLANO) || ',' || quote(NOME) || ',' || quote(X1) AS v FROM Cada ORDER BY rowid",
        {}, [&](const Row& row) {
            rows << row.value("r") + ":" + row.value("v");
            return true;
        });
    return rows;
}

// The rows of one list that the other lacks, the first few of them ("" when none): what a repair
// lost or changed, and what it made up.
std::string differences(const QStringList& before, const QStringList& after) {
    const QSet<QString> kept(after.begin(), after.end());
    const QSet<QString> had(before.begin(), before.end());
    QStringList lines;
    for (const QString& row : before)
        if (!kept.contains(row)) lines << "lost " + row;
    for (const QString& row : after)
        if (!had.contains(row)) lines << "made " + row;
    const qsizetype count = lines.size();
    lines = lines.mid(0, 3);
    if (count > lines.size()) lines << QString("... %1 in all").arg(count);
    return lines.join('\n').toStdString();
}

QSet<QString> setOf(const QStringList& names) {
    return QSet<QString>(names.begin(), names.end());
}

int versionOf(const QString& path) {
    return Database::openPath(path).scalar("PRAGMA user_version").toInt();
}

// The number of cells a b-tree page of a file holds, as its page header says.
int cellsOn(const QString& path, int page) {
    const qint64 pageSize = Database::openPath(path).scalar("PRAGMA page_size").toLongLong();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek((page - 1) * pageSize + 3)) return -1;
    const QByteArray count = file.read(2);
    return count.size() == 2 ? (quint8(count[0]) << 8) | quint8(count[1]) : -1;
}

class RepairLayoutTest : public ZelvoraTest {
  protected:
    QStringList tablesOf(const QString& name) {
        QStringList tables;
        Database db = Database::open(name);
        db.forEach(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
            "'sqlite_%' ORDER BY rowid",
            {}, [&](const Row& row) {
                tables << row.value("name");
                return true;
            });
        return tables;
    }
};

// Files that SQLite reads as sound but that are not what the program laid out: one emptied by a
// failed copy, one that lost a table, another program's database under a data file's name. The
// first two are laid out again with what they hold (the original kept beside them); the last is no
// data file of this program and stays as it is.
TEST_F(RepairLayoutTest, ASoundFileIsRepairedOnlyWhenItHoldsEveryTableOfItsLayout) {
    struct Case {
        const char* what;
        const char* file;
        std::function<void(const QString&)> make;
        bool foreign;
        const char* line;  // the repaired-files line
    };
    const Case cases[] = {
        {"emptied", "Caixa.Mdb", [](const QString& path) { QFile(path).resize(0); }, false,
         "Caixa.Mdb - REPARADO: nenhum registro pôde ser lido"},
        {"table lost", "Caixa.Mdb",
         [](const QString& path) { Database::openPath(path).execute("DROP TABLE CadaChave"); },
         false, "Caixa.Mdb - REPARADO"},
        {"table lost", "c15.mdb",
         [](const QString& path) { Database::openPath(path).execute("DROP TABLE c15"); }, false,
         "c15.mdb - REPARADO: nenhum registro pôde ser lido"},
        {"table lost", "CADA.mdb",
         [](const QString& path) { Database::openPath(path).execute("DROP TABLE CX"); }, false,
         "CADA.mdb - REPARADO: possíveis registros perdidos em CX"},
        {"another program's", "Caixa.Mdb",
         [](const QString& path) {
             QFile::remove(path);
             Database::create(path).executeScript(
                 "CREATE TABLE receitas (nome TEXT); INSERT INTO receitas VALUES ('bolo');");
         },
         true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + c.file);
        const QString path = file(c.file);
        const QByteArray sound = bytesOf(path);
        c.make(path);
        const QByteArray before = bytesOf(path);

        const RepairOutcome outcome = DataFileRepair(folder()).treat(c.file);
        if (c.foreign) {
            EXPECT_EQ(outcome.status, RepairOutcome::Status::Foreign);
            EXPECT_EQ(outcome.listText(),
                      QString(c.file) +
                          " - NÃO REPARADO: não é um arquivo de dados deste programa; restaure-o "
                          "de uma cópia de segurança");
            EXPECT_EQ(bytesOf(path), before);
        } else {
            ASSERT_TRUE(outcome.repaired()) << outcome.listText().toStdString();
            EXPECT_EQ(Maintenance::integrityCheck(path), "ok");
            for (const QString& table : InstalledLayout::tables(c.file))
                EXPECT_TRUE(tablesOf(c.file).contains(table)) << table.toStdString();
            // The key counter comes back above every key kept: nothing of it is lost. A table
            // that is gone may have held rows: the original stays within reach.
            EXPECT_EQ(outcome.listText(), QString::fromUtf8(c.line));
            if (outcome.lost.isEmpty())
                EXPECT_FALSE(QFile::exists(path + ".danificado"));
            else
                EXPECT_EQ(bytesOf(path + ".danificado"), before);
        }
        EXPECT_FALSE(QFile::exists(file(DataFileRepair::workFileOf(c.file))));
        EXPECT_FALSE(QFile::exists(file(DataFileRepair::heldCopyOf(c.file))));
        QFile data(path);
        ASSERT_TRUE(data.open(QIODevice::WriteOnly | QIODevice::Truncate));
        data.write(sound);
        data.close();
        QFile::remove(path + ".danificado");
    }
}

// The cash book of a folder an earlier release installed (layout 1: no keys, no record of changes)
// is no damaged file for lacking what its upgrade lays out: sound, it is treated as a current one
// is and keeps its layout. With a page zeroed in the middle of its entries, it is rebuilt on its
// own layout, the entries of the lost page from the history index that holds every column of
// theirs, and the start's upgrade then reads it, brings it to the current layout and gives keys
// from then on. The start meets such a book in its upgrade: the keys' column goes in (it reads no
// entry) before the keys' index, the next piece, finds the damage. The book, still of layout 1,
// then has a column that no index holds; no entry lost had a key in it, since every key given
// (none) is on an entry kept.
TEST_F(RepairLayoutTest, ACashBookOfAnEarlierLayoutIsRepairedOnItsOwnLayoutAndThenUpgraded) {
    const QString path = file(CashBook::kFile);
    const QByteArray installed = bytesOf(path);
    for (const bool upgradeFirst : {false, true}) {
        SCOPED_TRACE(upgradeFirst ? "after the start's upgrade met the damage" : "repaired first");
        {
            QFile data(path);
            ASSERT_TRUE(data.open(QIODevice::WriteOnly | QIODevice::Truncate));
            data.write(installed);
        }
        QFile::remove(path + ".danificado");
        {
            Database db = Database::openPath(path);
            earlierCashBookWith(db, 5000, QDate(2026, 3, 14), 60);
        }
        const QStringList earlierTables = InstalledLayout::tablesAt(CashBook::kFile, 1);
        ASSERT_EQ(setOf(tablesOf(CashBook::kFile)), setOf(earlierTables));
        const QStringList entries = historiesOf(path);
        ASSERT_EQ(entries.size(), 5000);
        const QStringList written = storedRowsOf(path);

        RepairOutcome outcome = DataFileRepair(folder()).treat(CashBook::kFile);
        EXPECT_EQ(outcome.listText().toStdString(), "Caixa.Mdb - REPARADO");
        EXPECT_EQ(versionOf(path), 1);
        EXPECT_TRUE(historiesOf(path) == entries);

        // A page of entries in the middle lost: the rows its cells held, and only those.
        const QList<int> leaves = leafPages(path, "Cada");
        ASSERT_GT(leaves.size(), 10);
        const int page = leaves.at(leaves.size() / 2);
        const int onThePage = cellsOn(path, page);
        ASSERT_GT(onThePage, 0);
        ASSERT_TRUE(overwritePage(path, page, char(0)));
        EXPECT_THROW(Database::openPath(path).scalar("SELECT count(A6) FROM Cada NOT INDEXED"),
                     DbError);
        QStringList tables = earlierTables;
        if (upgradeFirst) {
            try {
                Installation::upgrade(folder());
                ADD_FAILURE() << "the upgrade did not meet the damage";
            } catch (const DbError& e) {
                EXPECT_TRUE(e.isDamaged());
                EXPECT_EQ(e.file(), CashBook::kFile);
            }
            EXPECT_EQ(versionOf(path), 1);
            EXPECT_EQ(count(CashBook::kFile, "pragma_table_info('Cada') WHERE name = 'chave'"), 1);
            EXPECT_EQ(count(CashBook::kFile, "sqlite_master WHERE name = 'Cada_por_chave'"), 0);
            tables << "CadaChave";
        }

        outcome = DataFileRepair(folder()).treat(CashBook::kFile);
        ASSERT_TRUE(outcome.repaired()) << outcome.listText().toStdString();
        EXPECT_EQ(Maintenance::integrityCheck(path), "ok");
        EXPECT_EQ(versionOf(path), 1);
        EXPECT_EQ(setOf(tablesOf(CashBook::kFile)), setOf(tables));
        EXPECT_EQ(outcome.listText().toStdString(),
                  QString("Caixa.Mdb - REPARADO: %1 registros lidos da tabela e %2 de índices em "
                          "Cada")
                      .arg(entries.size() - onThePage)
                      .arg(onThePage)
                      .toStdString());
        // Every entry as it was written, the empty X1 NULL as stored.
        EXPECT_EQ(differences(written, storedRowsOf(path)), "");
        EXPECT_TRUE(historiesOf(path) == entries);

        Installation::upgrade(folder());
        EXPECT_EQ(versionOf(path), Installation::layoutVersion(CashBook::kFile));
        EXPECT_EQ(setOf(tablesOf(CashBook::kFile)),
                  setOf(InstalledLayout::tables(CashBook::kFile)));
        EXPECT_TRUE(historiesOf(path) == entries);
        EXPECT_EQ(Maintenance::integrityCheck(path), "ok");
        // The entries kept have no key, as the upgrade leaves every earlier entry; the next one
        // posted gets the first.
        EXPECT_EQ(count(CashBook::kFile, "Cada WHERE chave IS NOT NULL"), 0);
        CashEntryRecord entry;
        entry.date = QDate(2026, 3, 15);
        entry.operation = CashBook::kDebit;
        entry.amount = Money::fromReais(1);
        entry.history = QString("DEPOIS");
        CashBook::append(entry);
        EXPECT_EQ(scalar(CashBook::kFile, "SELECT chave FROM Cada WHERE A6 = 'DEPOIS'").toInt(), 1);
    }
}

// A data file of an earlier layout whose first page is lost (its header, which records the layout
// version, and the top of its schema): rebuilt on the layout its own schema and rows show, without
// the column, tables and triggers of the upgrade steps it lacks, so that the start's upgrade runs
// them: the cash book then gives keys, and the car-wash orders closed under the earlier release
// count as paid.
TEST_F(RepairLayoutTest, AFileOfAnEarlierLayoutThatLostItsFirstPageIsRebuiltOnThatLayout) {
    struct Case {
        const char* file;
        const char* table;
        const char* column;  // the column layout 1 lacks
        int rows;
        std::function<void(Database&)> setBack;  // to layout 1, with `rows` rows
        std::function<void()> upgraded;          // checks the file after the start's upgrade
    };
    const Case cases[] = {
        {CashBook::kFile, "Cada", "chave", 3000,
         [](Database& db) { earlierCashBookWith(db, 3000, QDate(2026, 3, 14), 60); },
         [] {
             CashEntryRecord entry;
             entry.date = QDate(2026, 3, 15);
             entry.operation = CashBook::kDebit;
             entry.amount = Money::fromReais(1);
             entry.history = QString("DEPOIS");
             CashBook::append(entry);
             EXPECT_EQ(
                 scalar(CashBook::kFile, "SELECT chave FROM Cada WHERE A6 = 'DEPOIS'").toInt(), 1);
         }},
        {"servi.Mdb", "servi", "CAIXA", 400,
         [](Database& db) {
             db.executeScript(
                 "DROP INDEX servi_placa; ALTER TABLE servi DROP COLUMN CAIXA;"
                 "PRAGMA user_version = 1;"
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                 "INSERT INTO servi (CODIGO, R2, R3, R5, R10, R11) SELECT printf('%04d', i), "
                 "'10/03/2026', 'LAVAGEM', printf('ABC%04d', i), CASE WHEN i % 2 THEN 'ABERTA' "
                 "ELSE 'FECHADA' END, '30,00' FROM n;");
         },
         [] {
             EXPECT_EQ(count("servi.Mdb", "servi WHERE R10 = 'FECHADA' AND CAIXA = '-'"), 200);
             EXPECT_EQ(count("servi.Mdb", "servi WHERE R10 = 'ABERTA' AND CAIXA IS NULL"), 200);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = file(c.file);
        {
            Database db = Database::openPath(path);
            c.setBack(db);
        }
        ASSERT_EQ(versionOf(path), 1);
        const QStringList earlierTables = InstalledLayout::tablesAt(c.file, 1);
        ASSERT_EQ(setOf(tablesOf(c.file)), setOf(earlierTables));
        ASSERT_TRUE(overwritePage(path, 1, char(0)));

        const RepairOutcome outcome = DataFileRepair(folder()).treat(c.file);
        SCOPED_TRACE(outcome.listText().toStdString());
        ASSERT_TRUE(outcome.repaired());
        EXPECT_EQ(Maintenance::integrityCheck(path), "ok");
        EXPECT_EQ(versionOf(path), 1);
        EXPECT_EQ(setOf(tablesOf(c.file)), setOf(earlierTables));
        EXPECT_EQ(
            count(c.file,
                  QString("pragma_table_info('%1') WHERE name = '%2'").arg(c.table, c.column)),
            0);
        EXPECT_EQ(count(c.file, c.table), c.rows);
        for (const LostRows& lost : outcome.lost)
            EXPECT_TRUE(lost.table.isEmpty() || earlierTables.contains(lost.table))
                << lost.table.toStdString();

        Installation::upgrade(folder());
        EXPECT_EQ(versionOf(path), Installation::layoutVersion(c.file));
        EXPECT_EQ(setOf(tablesOf(c.file)), setOf(InstalledLayout::tables(c.file)));
        EXPECT_EQ(Maintenance::integrityCheck(path), "ok");
        c.upgraded();
    }
}

// A book the start's upgrade left with the keys' column and not yet its index, where an entry
// posted since got the first key: an entry lost with its page may have been that one, whose key
// no index holds. The entries of the page are said lost, none made up without its key, and every
// entry kept is as written.
TEST_F(RepairLayoutTest, EntriesLostWhereAKeyGivenIsInNoIndexAreNotRebuilt) {
    const QString path = file(CashBook::kFile);
    {
        Database db = Database::openPath(path);
        earlierCashBookWith(db, 5000, QDate(2026, 3, 14), 60);
        CashLedger::prepareKeys(db);
        db.execute(
            "INSERT INTO Cada (codigo, A1, A2, A4, A5, A6) VALUES ('0005001', '2026-03-14', "
            "'Crédito', 'DINHEIRO', '1,00', 'COM CHAVE')");
    }
    ASSERT_EQ(count(CashBook::kFile, "Cada WHERE chave = 1"), 1);
    const QStringList written = storedRowsOf(path);
    const int page = leafPages(path, "Cada").last();
    const int onThePage = cellsOn(path, page);
    ASSERT_GT(onThePage, 1);
    ASSERT_TRUE(overwritePage(path, page, char(0)));

    const RepairOutcome outcome = DataFileRepair(folder()).treat(CashBook::kFile);
    ASSERT_TRUE(outcome.repaired()) << outcome.listText().toStdString();
    EXPECT_EQ(Maintenance::integrityCheck(path), "ok");
    EXPECT_EQ(outcome.listText().toStdString(),
              QString("Caixa.Mdb - REPARADO: %1 registros perdidos em Cada")
                  .arg(onThePage)
                  .toStdString());
    const QStringList kept = storedRowsOf(path);
    EXPECT_EQ(kept.size(), written.size() - onThePage);
    const QSet<QString> had(written.begin(), written.end());
    for (const QString& row : kept) EXPECT_TRUE(had.contains(row)) << row.toStdString();
    EXPECT_EQ(count(CashBook::kFile, "Cada WHERE A6 = 'COM CHAVE'"), 0);
}

}  // namespace
}  // namespace zelvora::test
