#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <future>
#include <map>
#include <optional>

#include "app/Installation.h"
#include "core/ProgramFolder.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Maintenance.h"
#include "repair/DataFileRepair.h"
#include "repair/RepairTurn.h"
#include "support/CashSums.h"
#include "support/DamagedPage.h"
#include "support/HeldLock.h"
#include "support/LooseFile.h"
#include "support/OrdinaryUser.h"
#include "support/ZelvoraTest.h"

namespace zelvora::test {
namespace {

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The repair's work files a folder holds, of this version or an earlier one.
QStringList workFilesIn(const QString& folder) {
    QStringList found;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        if (DataFileRepair::isWorkFile(name)) found << name;
    return found;
}

class RepairTest : public ZelvoraTest {
  protected:
    DataFileRepair repair() const { return DataFileRepair(folder()); }

    QString makeLooseFile(const QString& name) { return test::makeLooseFile(file(name)); }
    QString makeDamagedFile(const QString& name) { return test::makeDamagedFile(file(name)); }
};

TEST_F(RepairTest, ListsTheDataFilesButItsOwnWorkFileAndHiddenFiles) {
    writeBytes(file("TMP.Mdb"), "sobra");
    for (const QString& work :
         {DataFileRepair::workFileOf("c15.mdb"), DataFileRepair::heldCopyOf("c15.mdb"),
          QString(DataFileRepair::kEarlierHeldCopyFile)}) {
        writeBytes(file(work), "sobra");
        EXPECT_TRUE(DataFileRepair::isWorkFile(work)) << work.toStdString();
        EXPECT_TRUE(DataFileRepair::isWorkFile(work + "-journal")) << work.toStdString();
    }
    for (const char* data : {"c15.mdb", "reparo.mdb", "Caixa.Mdb.danificado"})
        EXPECT_FALSE(DataFileRepair::isWorkFile(data)) << data;
    writeBytes(file(".oculto.mdb"), "x");
    writeBytes(file("notas.txt"), "x");
    const QStringList files = repair().dataFiles();
    EXPECT_TRUE(files.contains("c15.mdb"));
    EXPECT_TRUE(files.contains("t1.MDB"));
    EXPECT_TRUE(files.contains("Caixa.Mdb"));
    EXPECT_FALSE(files.contains("TMP.Mdb"));
    EXPECT_FALSE(files.contains(".oculto.mdb"));
    EXPECT_FALSE(files.contains("notas.txt"));
    QStringList sorted = files;
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    EXPECT_EQ(files, sorted);
}

TEST_F(RepairTest, GoodFileIsCompactedInPlaceWithItsRows) {
    const QString path = makeLooseFile("notas.mdb");
    const qint64 before = QFileInfo(path).size();
    const RepairOutcome outcome = repair().treat("notas.mdb");
    EXPECT_TRUE(outcome.repaired()) << outcome.detail.toStdString();
    EXPECT_EQ(outcome.listText(), "notas.mdb - REPARADO");
    EXPECT_LT(QFileInfo(path).size(), before);
    Database db = Database::openPath(path);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM notas").toInt(), 10);
    EXPECT_EQ(db.scalar("PRAGMA integrity_check").toString(), "ok");
    EXPECT_EQ(workFilesIn(folder()), QStringList());
}

TEST_F(RepairTest, UnreadableFilesAreLeftUntouchedAndSaidSo) {
    writeBytes(file("lixo.mdb"), QByteArray(8192, 'z'));
    for (const QString& name : {QString("lixo.mdb")}) {
        const QByteArray before = bytesOf(file(name));
        const RepairOutcome outcome = repair().treat(name);
        EXPECT_EQ(outcome.status, RepairOutcome::Status::Damaged) << name.toStdString();
        EXPECT_EQ(outcome.listText(),
                  name + " - NÃO REPARADO: arquivo danificado, não pôde ser reparado");
        EXPECT_EQ(bytesOf(file(name)), before) << name.toStdString();
        EXPECT_EQ(workFilesIn(folder()), QStringList());
        EXPECT_FALSE(QFile::exists(file(name + ".danificado")));
    }
}

TEST_F(RepairTest, SoundCompactFileIsLeftByteIdentical) {
    const QByteArray before = bytesOf(file("t1.MDB"));
    const RepairOutcome outcome = repair().treat("t1.MDB");
    EXPECT_EQ(outcome.listText(), "t1.MDB - REPARADO");
    EXPECT_EQ(bytesOf(file("t1.MDB")), before);
}

// A file of 300 rows of about 200 bytes (many table pages), with an index made after the rows.
QString makeNotes(const QString& path) {
    Database db = Database::create(path);
    db.executeScript("CREATE TABLE notas (n INTEGER, texto TEXT);");
    db.begin();
    for (int i = 0; i < 300; ++i)
        db.execute("INSERT INTO notas VALUES (?, ?)", {i, QString(200, QChar('a' + i % 26))});
    db.commit();
    db.executeScript("CREATE INDEX ix ON notas (n);");
    return path;
}

int pageOf(const QString& path, const QString& name) {
    return Database::openPath(path)
        .scalar("SELECT rootpage FROM sqlite_master WHERE name = ?", {name})
        .toInt();
}

TEST_F(RepairTest, DamagedFilesAreRepairedInStepsAndTheirLossesSaid) {
    struct Case {
        const char* damage;
        std::function<void(const QString&)> script;
        bool losesRows;
    };
    const Case cases[] = {
        // An index entry whose key no longer matches its row: the index is rebuilt.
        {"index entry",
         [](const QString& path) {
             QByteArray bytes = bytesOf(path);
             const qsizetype page = qsizetype(pageOf(path, "ix") - 1) * 4096;
             const QByteArray entry("\x05\x03\x01\x01\x32\x33", 6);  // n = 50, rowid 51
             const qsizetype at = bytes.indexOf(entry, page);
             ASSERT_GE(at, page);
             bytes[at + 4] = char(0x7E);
             writeBytes(path, bytes);
         },
         false},
        // A page of the table's rows overwritten: the rows behind it are reached by the index.
        {"table page",
         [](const QString& path) {
             QByteArray bytes = bytesOf(path);
             for (qsizetype i = 5 * 4096; i < 6 * 4096; ++i) bytes[i] = char(0x5A);
             writeBytes(path, bytes);
         },
         true},
        // The end of the file cut off.
        {"truncation",
         [](const QString& path) {
             QByteArray bytes = bytesOf(path);
             writeBytes(path, bytes.left(bytes.size() * 6 / 10 / 4096 * 4096));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        const QString path = makeNotes(file("notas.mdb"));
        c.script(path);
        const QByteArray damaged = bytesOf(path);
        bool sound = true;
        try {
            sound = Maintenance::integrityCheck(path) == "ok";
        } catch (const DbError&) {
            sound = false;
        }
        ASSERT_FALSE(sound);

        const RepairOutcome outcome = repair().treat("notas.mdb");
        ASSERT_TRUE(outcome.repaired())
            << outcome.detail.toStdString() << " / " << outcome.listText().toStdString();
        EXPECT_EQ(Maintenance::integrityCheck(path), "ok");
        Database db = Database::openPath(path);
        const int rows = db.scalar("SELECT count(*) FROM notas").toInt();
        EXPECT_EQ(db.scalar("SELECT count(*) FROM notas WHERE n = 50").toInt() +
                      db.scalar("SELECT count(*) FROM notas NOT INDEXED WHERE n = 50").toInt(),
                  c.losesRows
                      ? 2 * db.scalar("SELECT count(*) FROM notas NOT INDEXED WHERE n = 50").toInt()
                      : 2)
            << "the index and the rows agree";
        if (!c.losesRows) {
            EXPECT_EQ(rows, 300);
            EXPECT_EQ(outcome.listText(), "notas.mdb - REPARADO");
            EXPECT_FALSE(QFile::exists(path + ".danificado"));
        } else {
            EXPECT_GT(rows, 0);
            EXPECT_LT(rows, 300);
            EXPECT_TRUE(outcome.listText().startsWith("notas.mdb - REPARADO: "));
            EXPECT_TRUE(outcome.listText().endsWith(" perdidos em notas"));
            if (outcome.lost.value(0).rows >= 0) {
                EXPECT_EQ(outcome.listText(),
                          QString("notas.mdb - REPARADO: %1 registros perdidos em notas")
                              .arg(300 - rows));
            }
            EXPECT_EQ(bytesOf(path + ".danificado"), damaged);
        }
        EXPECT_EQ(workFilesIn(folder()), QStringList());
        QFile::remove(path);
        QFile::remove(path + ".danificado");
    }
}

// The counted monthly entries (mensa.MDB) with 3 000 rows over several table and index pages.
void fillMonthlyEntries(const QString& path) {
    Database db = Database::openPath(path);
    db.begin();
    for (int i = 0; i < 3000; ++i)
        db.execute("INSERT INTO cada (data, entrada, placa, qt) VALUES (?, ?, ?, 1)",
                   {QString("2026-03-%1").arg(i % 28 + 1, 2, 10, QChar('0')),
                    QString("10:%1").arg(i % 60, 2, 10, QChar('0')),
                    QString("ABC%1").arg(i % 500, 4, 10, QChar('0'))});
    db.commit();
}

void fillPage(const QString& path, int page, char byte) {
    ASSERT_TRUE(overwritePage(path, page, byte));
}

// How many entries a leaf page of a table or index holds.
int cellsOf(const QString& path, int page) {
    return Database::openPath(path)
        .scalar("SELECT ncell FROM dbstat WHERE pageno = ?", {page})
        .toInt();
}

// Every row of a table by rowid, each column as text with NULL told apart from "".
std::map<qint64, QStringList> rowsOf(const QString& path, const QString& table) {
    std::map<qint64, QStringList> rows;
    Database db = Database::openPath(path);
    db.forEach("SELECT rowid AS r, * FROM \"" + table + "\"", {}, [&](const Row& row) {
        QStringList values;
        for (const QString& column : row.columns().mid(1))
            values << (row.isNull(column)
                           ? QString("<NULL>")
                           : row.raw(column).typeName() + QString(":") + row.value(column));
        rows[row.raw("r").toLongLong()] = values;
        return true;
    });
    return rows;
}

// Every row the damaged file still gives when asked for by its rowid.
std::map<qint64, QStringList> readableByRowid(const QString& path, int highest) {
    std::map<qint64, QStringList> rows;
    Database db = Database::openDamaged(path);
    for (qint64 rowid = 1; rowid <= highest; ++rowid) {
        try {
            if (const auto row =
                    db.first("SELECT data, entrada, placa, qt FROM cada WHERE rowid = ?", {rowid}))
                rows[rowid] = {row->value("data"), row->value("entrada"), row->value("placa"),
                               row->value("qt")};
        } catch (const DbError&) {
        }
    }
    return rows;
}

TEST_F(RepairTest, DamageInTheMiddleOfATableKeepsEveryRowThatCanStillBeRead) {
    struct Case {
        const char* damage;
        int tableLeaf;  // which leaf of the table is zeroed: 0 the first, 1 a third in, 2 the last
        bool indexDamaged;  // a leaf of the table's index filled with 0xFF as well
    };
    const Case cases[] = {
        {"table leaf zeroed", 1, false},
        {"table leaf zeroed and index leaf garbled", 1, true},
        {"first table leaf zeroed and index leaf garbled", 0, true},
        {"last table leaf zeroed and index leaf garbled", 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        const QString path = file("mensa.MDB");
        Database::openPath(path).execute("DELETE FROM cada");
        fillMonthlyEntries(path);
        const QList<int> table = leafPages(path, "cada");
        const QList<int> index = leafPages(path, "cada_placa");
        ASSERT_GE(table.size(), 10);
        ASSERT_GE(index.size(), 10);
        fillPage(path,
                 table.at(c.tableLeaf == 0   ? 0
                          : c.tableLeaf == 1 ? table.size() / 3
                                             : table.size() - 1),
                 0);
        if (c.indexDamaged) fillPage(path, index.at(index.size() / 2), char(0xFF));

        const auto readable = readableByRowid(path, 3000);
        ASSERT_LT(readable.size(), 3000u);
        ASSERT_GT(readable.size(), 2500u);
        const qint64 reallyLost = 3000 - qint64(readable.size());

        const RepairOutcome outcome = repair().treat("mensa.MDB");
        ASSERT_TRUE(outcome.repaired()) << outcome.listText().toStdString();
        EXPECT_EQ(Maintenance::integrityCheck(path), "ok");
        const auto kept = readableByRowid(path, 3000);
        // Rows on both sides of the damaged page, and every other row that could be read.
        int missing = 0;
        for (const auto& [rowid, row] : readable)
            missing += kept.count(rowid) ? kept.at(rowid) != row : 1;
        EXPECT_EQ(missing, 0);
        EXPECT_EQ(kept.size(), readable.size());
        EXPECT_TRUE(c.tableLeaf == 0 || kept.count(1));
        EXPECT_TRUE(c.tableLeaf == 2 || kept.count(3000));
        Database db = Database::openPath(path);
        EXPECT_EQ(db.scalar("SELECT count(*) FROM cada").toLongLong(), qint64(readable.size()));
        EXPECT_EQ(db.scalar("SELECT count(*) FROM cada WHERE placa = 'ABC0007'").toLongLong(),
                  db.scalar("SELECT count(*) FROM cada NOT INDEXED WHERE placa = 'ABC0007'")
                      .toLongLong());

        // The count of lost rows is the exact one where an index still counts every row;
        // otherwise the loss is said without a number.
        ASSERT_EQ(outcome.lost.size(), 1);
        EXPECT_EQ(outcome.lost.first().table, "cada");
        EXPECT_EQ(
            outcome.listText().toStdString(),
            (c.indexDamaged
                 ? QString("mensa.MDB - REPARADO: registros perdidos em cada")
                 : QString("mensa.MDB - REPARADO: %1 registros perdidos em cada").arg(reallyLost))
                .toStdString());
        QFile::remove(path + ".danificado");
    }
}

TEST_F(RepairTest, AFileCutInHalfKeepsEveryRowItStillHolds) {
    const QString path = file("mensa.MDB");
    fillMonthlyEntries(path);
    const QByteArray whole = bytesOf(path);
    writeBytes(path, whole.left(whole.size() / 2 / 4096 * 4096));
    const auto readable = readableByRowid(path, 3000);
    ASSERT_GT(readable.size(), 1000u);
    ASSERT_LT(readable.size(), 3000u);

    const RepairOutcome outcome = repair().treat("mensa.MDB");
    ASSERT_TRUE(outcome.repaired()) << outcome.listText().toStdString();
    EXPECT_EQ(Maintenance::integrityCheck(path), "ok");
    EXPECT_TRUE(readableByRowid(path, 3000) == readable);
    EXPECT_EQ(Database::openPath(path).scalar("SELECT count(*) FROM cada").toLongLong(),
              qint64(readable.size()));
    ASSERT_EQ(outcome.lost.size(), 1);
    EXPECT_EQ(outcome.lost.first().table, "cada");
    EXPECT_TRUE(outcome.listText().startsWith("mensa.MDB - REPARADO: "));
    EXPECT_TRUE(outcome.listText().endsWith(" perdidos em cada"));
    EXPECT_LE(outcome.lost.first().rows, 3000 - qint64(readable.size()));
    // What was cut off stays within reach beside the repaired file.
    EXPECT_EQ(bytesOf(path + ".danificado").size(), whole.size() / 2 / 4096 * 4096);
}

// The cash book with 5 000 entries, every column filled (some left NULL), the histories spread
// over the index in no order of their numbers.
void fillCashBook(const QString& path) {
    Database db = Database::openPath(path);
    db.begin();
    for (int i = 0; i < 5000; ++i) {
        const int plate = (i * 7919) % 9973;
        db.execute(
            "INSERT INTO Cada (codigo, A1, A2, A3, A4, A5, A6, PLANO, NOME, X1) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {QString("%1").arg(i + 1, 7, 10, QChar('0')),
             QString("2026-%1-%2")
                 .arg(i / 500 % 12 + 1, 2, 10, QChar('0'))
                 .arg(i % 28 + 1, 2, 10, QChar('0')),
             i % 4 ? "Crédito" : "Débito",
             i % 5 ? QVariant(QString("%1").arg(i * 13 % 100000, 6, 10, QChar('0'))) : QVariant(),
             i % 3 ? "DINHEIRO" : "CARTÃO",
             QString("%1,%2").arg(i % 97 + 1).arg(i % 100, 2, 10, QChar('0')),
             QString("Estacionamento ABC%1").arg(plate, 4, 10, QChar('0')),
             i % 7 ? QVariant("RECEITAS") : QVariant(), "Estacionamento Modelo",
             i % 2 ? "MARIA" : "JOSE"});
    }
    db.commit();
}

TEST_F(RepairTest, SumsKeptBesideTheCashRowsAreThoseOfTheRowsSaved) {
    const QString path = file("Caixa.Mdb");
    {
        Database db = Database::openPath(path);
        db.begin();
        for (int i = 0; i < 3000; ++i)
            db.execute("INSERT INTO Cada (codigo, A1, A2, A5, A6) VALUES (?, ?, ?, ?, ?)",
                       {QString("%1").arg(i + 1, 7, 10, QChar('0')),
                        QString("2026-%1-%2")
                            .arg(i / 1000 + 1, 2, 10, QChar('0'))
                            .arg(i % 28 + 1, 2, 10, QChar('0')),
                        i % 3 ? "Crédito" : "Débito", QString("%1,50").arg(i % 90),
                        QString("historico %1").arg(i)});
        db.commit();
        // No index holds every column: the rows of a lost table page are lost.
        db.execute("DROP INDEX Cada_historico");
    }
    const QList<int> table = leafPages(path, "Cada");
    ASSERT_GE(table.size(), 10);
    fillPage(path, table.at(table.size() / 2), 0);

    const RepairOutcome outcome = repair().treat("Caixa.Mdb");
    ASSERT_TRUE(outcome.repaired()) << outcome.listText().toStdString();
    Database db = Database::openPath(path);
    const qint64 kept = db.scalar("SELECT count(*) FROM Cada").toLongLong();
    EXPECT_GT(kept, 2500);
    EXPECT_LT(kept, 3000);
    // Only cash rows are lost; the day and month sums are those of the rows that were saved.
    EXPECT_EQ(outcome.listText().toStdString(),
              QString("Caixa.Mdb - REPARADO: %1 registros perdidos em Cada")
                  .arg(3000 - kept)
                  .toStdString());
    EXPECT_FALSE(cashSums(db, false).isEmpty());
    EXPECT_EQ(cashSums(db, true).toStdString(), cashSums(db, false).toStdString());
}

TEST_F(RepairTest, CashEntriesOnALostTablePageAreRebuiltFromTheIndexesThatHoldThem) {
    struct Case {
        const char* damage;
        bool indexDamaged;  // a leaf of the covering index filled with 0xFF as well
    };
    const Case cases[] = {
        {"table leaf zeroed", false},
        {"table leaf zeroed and the first leaf of the covering index garbled", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        const QString path = file("Caixa.Mdb");
        Database::openPath(path).execute("DELETE FROM Cada");
        fillCashBook(path);
        const auto before = rowsOf(path, "Cada");
        QString sumsBefore;
        {
            Database db = Database::openPath(path);
            sumsBefore = cashSums(db, true);
        }
        ASSERT_EQ(before.size(), 5000u);
        const QList<int> table = leafPages(path, "Cada");
        const QList<int> index = leafPages(path, "Cada_historico");
        ASSERT_GE(table.size(), 10);
        ASSERT_GE(index.size(), 10);
        const int zeroed = table.at(table.size() / 2);
        const int onPage = cellsOf(path, zeroed);
        ASSERT_GT(onPage, 10);
        fillPage(path, zeroed, 0);
        int garbled = 0;
        if (c.indexDamaged) {
            garbled = cellsOf(path, index.first());
            fillPage(path, index.first(), char(0xFF));
        }

        const RepairOutcome outcome = repair().treat("Caixa.Mdb");
        ASSERT_TRUE(outcome.repaired()) << outcome.listText().toStdString();
        EXPECT_EQ(Maintenance::integrityCheck(path), "ok");
        const auto after = rowsOf(path, "Cada");
        // Nothing rebuilt differs from what was written, in any column.
        int changed = 0;
        for (const auto& [rowid, row] : after)
            changed += before.count(rowid) ? before.at(rowid) != row : 1;
        EXPECT_EQ(changed, 0);
        QString sumsStored, sumsOfRows;
        {
            Database db = Database::openPath(path);
            sumsStored = cashSums(db, true);
            sumsOfRows = cashSums(db, false);
        }
        EXPECT_EQ(sumsStored.toStdString(), sumsOfRows.toStdString());
        EXPECT_TRUE(QFile::exists(path + ".danificado"));
        const qint64 lost = 5000 - qint64(after.size());
        if (!c.indexDamaged) {
            // Every entry of the zeroed page is whole again, and the sums are those written.
            EXPECT_EQ(lost, 0);
            EXPECT_EQ(sumsStored.toStdString(), sumsBefore.toStdString());
            EXPECT_EQ(outcome.listText().toStdString(),
                      QString("Caixa.Mdb - REPARADO: %1 registros lidos da tabela e %2 de índices "
                              "em Cada")
                          .arg(5000 - onPage)
                          .arg(onPage)
                          .toStdString());
        } else {
            // The index is read from its last entry down to its damaged first page: only
            // entries of the zeroed page whose index entry was on the garbled page are lost.
            EXPECT_LE(lost, garbled);
            EXPECT_LT(lost, onPage / 2);
            EXPECT_EQ(outcome.listText().toStdString(),
                      (QString("Caixa.Mdb - REPARADO: %1 registros lidos da tabela e %2 de índices "
                               "em Cada")
                           .arg(5000 - onPage)
                           .arg(onPage - lost) +
                       (lost ? QString("; %1 %2 em Cada")
                                   .arg(lost)
                                   .arg(lost == 1 ? "registro perdido" : "registros perdidos")
                             : QString()))
                          .toStdString());
        }
        QFile::remove(path + ".danificado");
    }
}

TEST_F(RepairTest, RowsAreRebuiltFromSeveralIndexesWhenTogetherTheyHoldEveryColumn) {
    struct Case {
        const char* indexes;
        bool whole;  // the indexes together hold every column
    };
    const Case cases[] = {
        {"CREATE INDEX itens_nome ON itens (nome, preco);"
         "CREATE INDEX itens_obs ON itens (lower(obs), obs COLLATE NOCASE DESC);",
         true},
        {"CREATE INDEX itens_nome ON itens (nome, preco);", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.indexes);
        const QString path = file("itens.mdb");
        {
            Database db = Database::create(path);
            db.executeScript(
                "CREATE TABLE itens (id INTEGER PRIMARY KEY, nome TEXT, preco REAL, obs TEXT);");
            db.executeScript(c.indexes);
            db.begin();
            for (int i = 1; i <= 2000; ++i)
                db.execute(
                    "INSERT INTO itens VALUES (?, ?, ?, ?)",
                    {i * 3, QString("item %1 %2").arg(i * 37 % 2000).arg(QString(60, 'x')),
                     i % 9 ? QVariant(i * 1.25) : QVariant(), QString("Obs %1").arg(i % 11)});
            db.commit();
        }
        const auto before = rowsOf(path, "itens");
        const QList<int> table = leafPages(path, "itens");
        ASSERT_GE(table.size(), 10);
        const int zeroed = table.at(table.size() / 3);
        const int onPage = cellsOf(path, zeroed);
        fillPage(path, zeroed, 0);

        const RepairOutcome outcome = repair().treat("itens.mdb");
        ASSERT_TRUE(outcome.repaired()) << outcome.listText().toStdString();
        const auto after = rowsOf(path, "itens");
        int changed = 0;
        for (const auto& [rowid, row] : after)
            changed += before.count(rowid) ? before.at(rowid) != row : 1;
        EXPECT_EQ(changed, 0);
        if (c.whole) {
            EXPECT_EQ(after.size(), before.size());
            EXPECT_EQ(outcome.listText().toStdString(),
                      QString("itens.mdb - REPARADO: %1 registros lidos da tabela e %2 de índices "
                              "em itens")
                          .arg(2000 - onPage)
                          .arg(onPage)
                          .toStdString());
        } else {
            EXPECT_EQ(after.size(), before.size() - onPage);
            EXPECT_EQ(outcome.listText().toStdString(),
                      QString("itens.mdb - REPARADO: %1 registros perdidos em itens")
                          .arg(onPage)
                          .toStdString());
        }
        QFile::remove(path);
        QFile::remove(path + ".danificado");
    }
}

// A cash book rebuilt from its rows keeps every saved row's key and the key counter: a row posted
// after the repair gets a key never given before.
TEST_F(RepairTest, ARebuiltCashBookKeepsTheKeysItGave) {
    const QString path = file("Caixa.Mdb");
    {
        Database db = Database::openPath(path);
        db.begin();
        for (int i = 0; i < 3000; ++i)
            db.execute(
                "INSERT INTO Cada (codigo, A1, A2, A5) VALUES (?, '2026-03-01', 'Crédito', "
                "'1,00')",
                {QString("%1").arg(i + 1, 7, 10, QChar('0'))});
        db.execute("DELETE FROM Cada WHERE codigo = '0003000'");  // the newest key is not reused
        db.commit();
    }
    const QList<int> table = leafPages(path, "Cada");
    ASSERT_GE(table.size(), 10);
    fillPage(path, table.at(table.size() / 2), 0);

    ASSERT_TRUE(repair().treat("Caixa.Mdb").repaired());
    Database db = Database::openPath(path);
    EXPECT_GT(db.scalar("SELECT count(*) FROM Cada").toInt(), 2500);
    EXPECT_EQ(
        db.scalar("SELECT count(*) FROM Cada WHERE chave IS NOT CAST(codigo AS INTEGER)").toInt(),
        0);
    EXPECT_EQ(db.scalar("SELECT ultima FROM CadaChave").toInt(), 3000);
    db.execute(
        "INSERT INTO Cada (codigo, A1, A2, A5) VALUES ('0003000', '2026-03-02', "
        "'Crédito', '1,00')");
    EXPECT_EQ(db.scalar("SELECT chave FROM Cada WHERE codigo = '0003000'").toInt(), 3001);
}

// Every row of a table as stored (each column typed, NULL told apart from ""), with its rowid
// when the table has rowids, in a fixed order.
QStringList storedRowsOf(const QString& path, const QString& table) {
    Database db = Database::openPath(path);
    bool rowids = true;
    try {
        db.select("SELECT rowid FROM \"" + table + "\" LIMIT 0");
    } catch (const DbError&) {
        rowids = false;
    }
    QStringList rows;
    db.forEach(QString("SELECT %1* FROM \"%2\"").arg(rowids ? "rowid AS r, " : "", table), {},
               [&](const Row& row) {
                   QStringList values;
                   for (const QString& column : row.columns())
                       values << (row.isNull(column) ? QString("<NULL>")
                                                     : row.raw(column).typeName() + QString(":") +
                                                           row.value(column));
                   rows << values.join(" | ");
                   return true;
               });
    rows.sort();
    return rows;
}

// Every data file of the installation, with one page header damaged (its rows still read), is
// rebuilt with every row it holds, each as stored, and its layout version: the company record's
// one row keeps its scrambled fields as they were.
TEST_F(RepairTest, EveryInstalledDataFileIsRebuiltWithTheRowsItHolds) {
    for (const QString& name : Installation::dataFiles()) {
        SCOPED_TRACE(name.toStdString());
        const QString path = file(name);
        const QByteArray sound = bytesOf(path);
        QStringList tables;
        int root = 0;
        {
            Database db = Database::openPath(path);
            db.forEach(
                "SELECT name, rootpage FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                "'sqlite_%' ORDER BY rowid",
                {}, [&](const Row& row) {
                    tables << row.value("name");
                    if (!root) root = row.raw("rootpage").toInt();
                    return true;
                });
        }
        ASSERT_GT(root, 1);
        std::map<QString, QStringList> before;
        for (const QString& table : tables) before[table] = storedRowsOf(path, table);
        // The fragmented-bytes count of the first table's root page made wrong.
        QByteArray bytes = bytesOf(path);
        bytes[qsizetype(root - 1) * 4096 + 7] = char(0x3C);
        writeBytes(path, bytes);
        ASSERT_NE(Maintenance::integrityCheck(path), "ok");

        const RepairOutcome outcome = repair().treat(name);
        EXPECT_EQ(outcome.listText().toStdString(), (name + " - REPARADO").toStdString());
        EXPECT_EQ(Maintenance::integrityCheck(path).toStdString(), "ok");
        for (const QString& table : tables)
            EXPECT_EQ(storedRowsOf(path, table), before[table]) << table.toStdString();
        EXPECT_EQ(Database::openPath(path).scalar("PRAGMA user_version").toInt(),
                  Installation::layoutVersion(name));
        writeBytes(path, sound);
    }
}

TEST_F(RepairTest, FileHeldBusyIsLeftUntouchedAndCanBeTreatedOnceFree) {
    {
        Database other = Database::open("t1.MDB");
        other.begin();
        other.execute("DELETE FROM a1");
        const RepairOutcome outcome = repair().treat("t1.MDB");
        EXPECT_EQ(outcome.status, RepairOutcome::Status::Busy);
        EXPECT_EQ(outcome.reason(), "arquivo em uso por outra estação ou outro programa");
        EXPECT_EQ(workFilesIn(folder()), QStringList());
        other.rollback();
    }
    EXPECT_TRUE(repair().treat("t1.MDB").repaired());
}

// While another station treats the same file (it has the file's turn), a treatment waits for it
// past the busy timeout, a long rebuild taking longer than that, and then treats the file it finds
// instead of giving up as busy; its own work files are made only once it has the turn.
TEST_F(RepairTest, ATreatmentWaitsForAnotherStationsTreatmentOfTheSameFile) {
    const QString copy = file(DataFileRepair::heldCopyOf("t1.MDB"));
    writeBytes(copy, "a cópia que a outra estação lê");
    std::optional<RepairTurn> other = RepairTurn::take(file("t1.MDB"), 0);
    ASSERT_TRUE(other);
    std::future<RepairOutcome> outcome =
        std::async(std::launch::async, [this] { return repair().treat("t1.MDB"); });
    // Held for several busy timeouts: the treatment is still waiting when the other lets go.
    const auto held = std::chrono::milliseconds(4 * Database::busyTimeoutMs());
    EXPECT_EQ(outcome.wait_for(held), std::future_status::timeout);
    EXPECT_EQ(bytesOf(copy), QByteArray("a cópia que a outra estação lê"));
    other.reset();
    const RepairOutcome treated = outcome.get();
    EXPECT_TRUE(treated.repaired()) << treated.listText().toStdString();
    EXPECT_EQ(workFilesIn(folder()), QStringList());
}

TEST_F(RepairTest, LeftoverWorkFileNeverStopsNorBecomesATreatment) {
    writeBytes(file("TMP.Mdb"), "restos de uma manutenção interrompida");
    const QString nameBefore = Database::open("c15.mdb").scalar("SELECT nome FROM c15").toString();
    EXPECT_TRUE(repair().treat("c15.mdb").repaired());
    EXPECT_EQ(Database::open("c15.mdb").scalar("SELECT nome FROM c15").toString(), nameBefore);
    EXPECT_EQ(workFilesIn(folder()), QStringList());

    writeBytes(file("TMP.Mdb"), "outra sobra");
    EXPECT_FALSE(repair().treat("TMP.Mdb").repaired());
    EXPECT_EQ(bytesOf(file("TMP.Mdb")), QByteArray("outra sobra"));
}

// What a treatment cut off (a power cut, the program killed) left goes at the start of the next
// treatment, of whichever file, but never while another station's treatment of its data file has
// the file's turn (it has it for as long as its work files exist); a station merely writing the
// file does not keep them. The work files earlier versions shared among all the files go only
// while no data file is held (an earlier version's treatment held its file).
TEST_F(RepairTest, LeftoversOfACutOffTreatmentGoUnlessTheirFileIsHeld) {
    auto ofFile = [](const QString& name) {
        return QStringList{DataFileRepair::workFileOf(name),
                           DataFileRepair::workFileOf(name) + "-journal",
                           DataFileRepair::heldCopyOf(name)};
    };
    const QStringList earlier{DataFileRepair::kEarlierWorkFile,
                              DataFileRepair::kEarlierHeldCopyFile};
    struct Case {
        const char* what;
        QStringList leftovers;
        const char* held;    // the data file another station holds meanwhile
        const char* turned;  // the data file another station's treatment has the turn of
        bool removed;
    };
    const Case cases[] = {
        {"of a free file", ofFile("Caixa.Mdb"), nullptr, nullptr, true},
        {"of a file under treatment", ofFile("Caixa.Mdb"), nullptr, "Caixa.Mdb", false},
        {"of a file a station writes", ofFile("Caixa.Mdb"), "Caixa.Mdb", nullptr, true},
        {"of a free file, another treated", ofFile("Caixa.Mdb"), nullptr, "CADA.mdb", true},
        {"of a file no longer there", ofFile("sumiu.mdb"), nullptr, nullptr, true},
        {"of an earlier version", earlier, nullptr, nullptr, true},
        {"of an earlier version, a file held", earlier, "CADA.mdb", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& name : c.leftovers) writeBytes(file(name), "restos");
        {
            std::optional<HeldLock> other;
            if (c.held) other.emplace(file(c.held), HeldLock::Hold::Writes);
            std::optional<RepairTurn> treating;
            if (c.turned) treating = RepairTurn::take(file(c.turned), 0);
            EXPECT_TRUE(repair().treat("t1.MDB").repaired());
        }
        for (const QString& name : c.leftovers)
            EXPECT_EQ(QFile::exists(file(name)), !c.removed) << name.toStdString();
        for (const QString& name : c.leftovers) QFile::remove(file(name));
    }
}

// The reasons a file was not repaired are one sentence each, without brackets: the start tells
// them between brackets of its own.
TEST_F(RepairTest, AFolderThatTakesNoWorkFileIsSaidInOneSentence) {
    OrdinaryUser::openToAll(folder());
    const auto readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                          QFile::ReadOther | QFile::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(folder(), readOnly));
    const QByteArray before = bytesOf(file("Caixa.Mdb"));
    RepairOutcome outcome;
    {
        OrdinaryUser user;
        if (!user.available()) GTEST_SKIP() << "no ordinary user to run as";
        outcome = repair().treat("Caixa.Mdb");
    }
    QFile::setPermissions(folder(), readOnly | QFile::WriteOwner);
    EXPECT_EQ(outcome.status, RepairOutcome::Status::NotWritable);
    EXPECT_EQ(outcome.reason(),
              "o sistema não permitiu gravar na pasta do programa: o arquivo de trabalho "
              "Caixa.Mdb.reparo-vez não pôde ser criado");
    EXPECT_EQ(bytesOf(file("Caixa.Mdb")), before);

    RepairOutcome failed;
    failed.file = "Caixa.Mdb";
    failed.detail = "o arquivo não pôde ser substituído";
    EXPECT_EQ(failed.listText().toStdString(),
              "Caixa.Mdb - NÃO REPARADO: não foi possível compactar o arquivo: o arquivo não "
              "pôde ser substituído");
}

}  // namespace
}  // namespace zelvora::test
