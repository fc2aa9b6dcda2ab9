#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <atomic>
#include <map>
#include <optional>
#include <thread>

#include "app/Installation.h"
#include "app/StartupFiles.h"
#include "cashbook/CashSearchModel.h"
#include "data/Database.h"
#include "ledger/CashBook.h"
#include "ledger/CashLedger.h"
#include "shell/tools/DamagedFileOffer.h"
#include "support/DamagedPage.h"
#include "support/EarlierCashBook.h"
#include "support/HeldLock.h"
#include "support/HotJournal.h"
#include "support/ProgressWatch.h"
#include "support/ZelvoraTest.h"

using namespace zelvora;

namespace {

// The schema of a file as text a layout can be compared by: every table's columns and every
// index and trigger's statement, blanks and "IF NOT EXISTS" aside.
QStringList layoutOf(const QString& path) {
    Database db = Database::openPath(path);
    QStringList layout;
    db.forEach(
        "SELECT type, name, sql FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' "
        "ORDER BY type, name",
        {}, [&](const Row& row) {
            if (row.value("type") == "table") {
                QStringList columns;
                for (const Row& c :
                     db.select(QString("SELECT name, type FROM pragma_table_info('%1')")
                                   .arg(row.value("name"))))
                    columns << c.value("name") + " " + c.value("type");
                layout << "table " + row.value("name") + ": " + columns.join(", ");
            } else {
                layout << row.value("sql")
                              .replace("IF NOT EXISTS ", "")
                              .simplified()
                              .replace("( ", "(")
                              .replace(" )", ")");
            }
            return true;
        });
    return layout;
}

class UpgradeTest : public test::ZelvoraTest {
  protected:
    // Every connection waits for a file another one holds as long as the program does.
    test::ProgramBusyTimeout programBusyTimeout_;

    // Sets the folder's cash book back to the layout the earlier version installed (no keys, no
    // sort indexes, layout 1) and fills it with `rows` entries over the year up to today.
    void olderCashBook(int rows) {
        Database db = Database::open(CashBook::kFile);
        test::earlierCashBookWith(db, rows, QDate(2026, 3, 15), 365);
    }

    static int version(const QString& path) {
        return Database::openPath(path).scalar("PRAGMA user_version").toInt();
    }

    // One credit, through the ledger's one inserter, inside the caller's transaction.
    static void postsInside(Database& db) {
        CashEntryRecord e;
        e.date = QDate(2026, 3, 15);
        e.operation = CashBook::kCredit;
        e.amount = Money::fromReais(4);
        e.history = QString("ENTRADA");
        CashBook::append(db, e);
    }

    // What another station posts meanwhile: one credit on a connection of its own with the
    // production busy timeout.
    static void otherStationPosts() {
        Database db = Database::open(CashBook::kFile);
        Transaction tx(db);
        postsInside(db);
        tx.commit();
    }

    // Sets the car-wash orders back to the layout the earlier version installed (no payment column,
    // layout 1).
    static void olderOrders() {
        exec("servi.Mdb", "ALTER TABLE servi DROP COLUMN CAIXA");
        exec("servi.Mdb", "PRAGMA user_version = 1");
    }

    // A copy of a data file as a new installation holds it, to compare layouts with.
    QString freshCopyOf(const QString& name) {
        const QString fresh = QDir(folder()).filePath("nova");
        QDir().mkpath(fresh);
        QFile::copy(file(name), QDir(fresh).filePath(name));
        return QDir(fresh).filePath(name);
    }
};

// An older cash book is brought to the current layout at start-up, each piece of the work in a
// commit of its own: between two of them another station's entry goes in at once. The book then
// holds what a new installation holds, and the search window's first listing builds nothing.
TEST_F(UpgradeTest, AnOlderCashBookIsUpgradedAtStartUpPieceByPiece) {
    const QString fresh = freshCopyOf(CashBook::kFile);
    olderCashBook(2000);

    QStringList seen;
    int posted = 0;
    Installation::upgrade(folder(), [&](int done, int total, const QString& fileName) {
        EXPECT_LE(done, total);
        seen << QString("%1/%2 %3").arg(done).arg(total).arg(fileName);
        if (done > 0 && done < total && fileName == CashBook::kFile) {
            otherStationPosts();
            ++posted;
        }
    });
    // The keys, their index, the six sort indexes, the record of changes and the plate index,
    // each in a commit of its own: the other station's entry goes in between every two of them.
    EXPECT_EQ(seen.size(), 11) << seen.join("; ").toStdString();
    EXPECT_EQ(posted, 9) << seen.join("; ").toStdString();
    EXPECT_EQ(version(file(CashBook::kFile)), version(fresh));
    EXPECT_EQ(layoutOf(file(CashBook::kFile)), layoutOf(fresh));
    EXPECT_EQ(count(CashBook::kFile, "Cada"), 2000 + posted);
    // Rows from before keep no key; every row posted since has one, never given twice.
    EXPECT_EQ(count(CashBook::kFile, "Cada WHERE chave IS NULL"), 2000 + posted - posted);
    const int keyed = count(CashBook::kFile, "Cada WHERE chave IS NOT NULL");
    EXPECT_EQ(scalar(CashBook::kFile, "SELECT count(DISTINCT chave) FROM Cada").toInt(), keyed);

    // Started again: nothing left to do, nothing written.
    const int schema = scalar(CashBook::kFile, "PRAGMA schema_version").toInt();
    int calls = 0;
    Installation::upgrade(folder(), [&](int, int, const QString&) { ++calls; });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(scalar(CashBook::kFile, "PRAGMA schema_version").toInt(), schema);

    // The screens list and sort without building anything.
    CashSearchModel model;
    for (CashSelection::Order order :
         {CashSelection::Order::Number, CashSelection::Order::Operation,
          CashSelection::Order::Document, CashSelection::Order::Amount, CashSelection::Order::Form,
          CashSelection::Order::Plan, CashSelection::Order::History}) {
        CashSelection selection;
        selection.from = QDate(2025, 1, 1);
        selection.to = QDate(2026, 12, 31);
        selection.order = order;
        model.select(selection);
        EXPECT_GT(model.rowCount(), 0);
    }
    CashLedger::day(QDate(2026, 3, 15));
    CashLedger::plate("B000001");
    EXPECT_EQ(scalar(CashBook::kFile, "PRAGMA schema_version").toInt(), schema);
}

// While the upgrade builds the book's indexes, another station keeps posting entries with the
// production busy timeout: not one of them is refused, and the upgrade completes.
TEST_F(UpgradeTest, AnotherStationPostingDuringTheUpgradeIsNeverRefused) {
    olderCashBook(60000);
    const int before = count(CashBook::kFile, "Cada");
    std::atomic<bool> finished{false};
    std::atomic<int> pieces{0};
    std::string upgradeError;
    std::thread upgrade([&] {
        try {
            Installation::upgrade(folder(), [&](int, int, const QString&) { ++pieces; });
        } catch (const std::exception& e) {
            upgradeError = e.what();
        }
        finished = true;
    });
    int posted = 0;
    QStringList refused;
    while (!finished || posted == 0) {
        try {
            otherStationPosts();
            ++posted;
        } catch (const DbError& e) {
            refused << e.description();
        }
    }
    upgrade.join();
    EXPECT_EQ(upgradeError, "");
    EXPECT_EQ(refused, QStringList());
    EXPECT_GT(pieces.load(), 0);
    EXPECT_EQ(count(CashBook::kFile, "Cada"), before + posted);
    EXPECT_EQ(version(file(CashBook::kFile)), Installation::layoutVersion(CashBook::kFile));
}

// Another station holds the cash book past the busy timeout while this one starts: before the
// book's version is read (that station's long write spilling into the file, when nobody may read
// it) or between two pieces of the upgrade (its write lock, as its own upgrade's piece holds it).
// The upgrade is told that it waits for the file and goes on once the file is free, instead of
// failing on a busy file; the entry the other station posted meanwhile stays.
TEST_F(UpgradeTest, AFileHeldPastTheBusyTimeoutIsWaitedForAndTheUpgradeGoesOn) {
    using Hold = test::HeldLock::Hold;
    struct Case {
        const char* held;
        Hold hold;
        int afterPieces;  // the pieces done when the other station takes the book; -1: before
    };
    const Case cases[] = {
        {"before the version is read", Hold::Everything, -1},
        {"between two pieces", Hold::Writes, 1},
    };
    const QString fresh = freshCopyOf(CashBook::kFile);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        exec(CashBook::kFile, "DELETE FROM Cada");
        olderCashBook(5000);
        std::optional<test::HeldLock> other;
        const auto otherTakesTheBook = [&] {
            other.emplace(file(CashBook::kFile), c.hold, [](Database& db) { postsInside(db); });
        };
        if (c.afterPieces < 0) otherTakesTheBook();
        QStringList waitedFor;
        std::string error;
        try {
            Installation::upgrade(
                folder(),
                [&](int done, int, const QString&) {
                    if (done == c.afterPieces && !other) otherTakesTheBook();
                },
                {},
                [&](const QString& fileName) {
                    waitedFor << fileName;
                    if (other) other->release();
                });
        } catch (const std::exception& e) {
            error = e.what();
        }
        other.reset();
        EXPECT_EQ(error, "");
        EXPECT_EQ(waitedFor.join(", ").toStdString(), CashBook::kFile);
        EXPECT_EQ(version(file(CashBook::kFile)), Installation::layoutVersion(CashBook::kFile));
        EXPECT_EQ(layoutOf(file(CashBook::kFile)), layoutOf(fresh));
        EXPECT_EQ(count(CashBook::kFile, "Cada"), 5000 + 1);
    }
}

// A station started while another one holds the cash book past the busy timeout (a long piece of
// that station's upgrade spilling into the file): the start waits with the wait pointer and the
// progress window up and painted, saying that another station is bringing the files up to date,
// and once the book is free it reads and upgrades the files and goes on, without an error.
TEST_F(UpgradeTest, AStationStartedMeanwhileWaitsWithTheProgressWindowAndThenStarts) {
    olderCashBook(2000);
    test::HeldLock other(file(CashBook::kFile), test::HeldLock::Hold::Everything);
    const QString waiting = StartupFiles::waitingText(CashBook::kFile);
    test::ProgressWatch watch([&](const QString& text) {
        if (text == waiting) other.release();
    });
    std::string error;
    InstallPlan plan;
    try {
        StartupFiles startup(true);
        plan = startup.plan(folder()).value();
        EXPECT_TRUE(startup.upgrade(folder()));
    } catch (const std::exception& e) {
        error = e.what();
    }
    watch.stop();
    other.release();
    EXPECT_EQ(error, "");
    EXPECT_TRUE(plan.problem().isEmpty()) << plan.problem().toStdString();
    // Painted throughout: the screen's thread was never held for the whole wait.
    EXPECT_GT(watch.ticks, 100);
    EXPECT_EQ(watch.waitPointer, watch.ticks);
    EXPECT_EQ(watch.shown.join(" | ").toStdString(),
              (QStringList{StartupFiles::readingText(), waiting} +
               QStringList{StartupFiles::upgradingText(CashBook::kFile)})
                  .join(" | ")
                  .toStdString());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(version(file(CashBook::kFile)), Installation::layoutVersion(CashBook::kFile));
}

// Two stations started together both upgrade the same files, while a third posts entries one
// after the other under the program's busy timeout: both end without an error, every piece is
// done once (the orders' payment column added and filled once, the book's key counter and record
// of changes made once), the files hold what a new installation holds, and no entry is refused.
TEST_F(UpgradeTest, TwoStationsStartedTogetherUpgradeOnceAndAThirdPostingIsNeverRefused) {
    const QString freshBook = freshCopyOf(CashBook::kFile);
    const QString freshOrders = freshCopyOf("servi.Mdb");
    olderCashBook(60000);
    exec("servi.Mdb", "ALTER TABLE servi DROP COLUMN CAIXA");
    exec("servi.Mdb", "PRAGMA user_version = 1");
    exec("servi.Mdb", "INSERT INTO servi (CODIGO, R10) VALUES ('0001', 'FECHADA')");
    const int before = count(CashBook::kFile, "Cada");

    std::atomic<int> running{2};
    std::string errors[2];
    std::vector<std::thread> stations;
    for (std::string& error : errors)
        stations.emplace_back([&] {
            try {
                Installation::upgrade(folder());
            } catch (const std::exception& e) {
                error = e.what();
            }
            --running;
        });
    int posted = 0;
    QStringList refused;
    while (running > 0 || posted == 0) {
        try {
            otherStationPosts();
            ++posted;
        } catch (const DbError& e) {
            refused << e.description();
        }
    }
    for (std::thread& station : stations) station.join();

    EXPECT_EQ(errors[0], "");
    EXPECT_EQ(errors[1], "");
    EXPECT_EQ(refused, QStringList());
    for (const QString& name : {QString(CashBook::kFile), QString("servi.Mdb")})
        EXPECT_EQ(version(file(name)), Installation::layoutVersion(name)) << name.toStdString();
    EXPECT_EQ(layoutOf(file(CashBook::kFile)), layoutOf(freshBook));
    EXPECT_EQ(layoutOf(file("servi.Mdb")), layoutOf(freshOrders));
    EXPECT_EQ(scalar("servi.Mdb", "SELECT CAIXA FROM servi WHERE CODIGO = '0001'").toString(), "-");
    EXPECT_EQ(count(CashBook::kFile, "Cada"), before + posted);
    EXPECT_EQ(count(CashBook::kFile, "CadaChave"), 1);
    EXPECT_EQ(count(CashBook::kFile, "CadaMudanca"), 1);
    const int keyed = count(CashBook::kFile, "Cada WHERE chave IS NOT NULL");
    EXPECT_EQ(scalar(CashBook::kFile, "SELECT count(DISTINCT chave) FROM Cada").toInt(), keyed);
}

// A write cut short by a crash leaves a hot journal beside the cash book; at the next start the
// journal is rolled back before the book's layout is read, so the upgrade still runs, on the rows
// the last commit left: whether the crash hit another station's write or a piece of the upgrade
// that had already recorded the new layout.
TEST_F(UpgradeTest, AnUpgradeGoesOnOverTheHotJournalACrashLeft) {
    struct Case {
        const char* crashed;
        const char* sql;
    };
    const Case cases[] = {
        {"a station's write", "UPDATE Cada SET NOME = 'GRAVAÇÃO INTERROMPIDA'"},
        {"a piece of the upgrade",
         "ALTER TABLE Cada ADD COLUMN chave INTEGER; UPDATE Cada SET chave = rowid, "
         "NOME = 'GRAVAÇÃO INTERROMPIDA'; CREATE INDEX Cada_por_chave ON Cada (chave); "
         "PRAGMA user_version = 2"},
    };
    const QString fresh = freshCopyOf(CashBook::kFile);
    const QString saved = QDir(folder()).filePath("anterior");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.crashed);
        if (QFile::exists(saved)) {
            QFile::remove(file(CashBook::kFile));
            QFile::copy(saved, file(CashBook::kFile));
        } else {
            olderCashBook(5000);
            QFile::copy(file(CashBook::kFile), saved);
        }
        test::leaveHotJournal(file(CashBook::kFile), c.sql);

        int pieces = 0;
        Installation::upgrade(folder(), [&](int done, int, const QString&) { pieces = done; });
        EXPECT_EQ(pieces, 10);
        EXPECT_FALSE(QFile::exists(file(CashBook::kFile) + "-journal"));
        EXPECT_EQ(version(file(CashBook::kFile)), Installation::layoutVersion(CashBook::kFile));
        EXPECT_EQ(layoutOf(file(CashBook::kFile)), layoutOf(fresh));
        EXPECT_EQ(count(CashBook::kFile, "Cada"), 5000);
        EXPECT_EQ(count(CashBook::kFile, "Cada WHERE chave IS NOT NULL OR NOME <> ''"), 0);
    }
}

// A cash book a later version of the program wrote, with the hot journal of a write that version
// had cut short beside it, is still found newer than this program knows: the journal is rolled
// back before the version is read, and the start stops, naming the file and its version.
TEST_F(UpgradeTest, AFileOfALaterVersionIsFoundBehindAHotJournal) {
    olderCashBook(5000);
    const int known = Installation::layoutVersion(CashBook::kFile);
    exec(CashBook::kFile, QString("PRAGMA user_version = %1").arg(known + 1));
    test::leaveHotJournal(file(CashBook::kFile), "UPDATE Cada SET NOME = 'GRAVAÇÃO INTERROMPIDA'");

    const InstallPlan plan = Installation::plan(folder());
    ASSERT_EQ(plan.newer.size(), 1);
    EXPECT_EQ(plan.newer.first().file, CashBook::kFile);
    EXPECT_EQ(plan.newer.first().version, known + 1);
    EXPECT_THROW(Installation::upgrade(folder()), std::runtime_error);
    EXPECT_EQ(version(file(CashBook::kFile)), known + 1);
    EXPECT_EQ(count(CashBook::kFile, "Cada WHERE NOME <> ''"), 0);
}

// A later version of the program, started on another station meanwhile, takes the book past the
// layout this one knows while this one's upgrade is between two pieces: the upgrade stops with
// the message naming the file and its version, instead of going on to open the folder.
TEST_F(UpgradeTest, AFileALaterVersionUpgradesMeanwhileStopsTheUpgrade) {
    olderCashBook(2000);
    const int known = Installation::layoutVersion(CashBook::kFile);
    std::string error;
    try {
        Installation::upgrade(folder(), [&](int done, int, const QString&) {
            if (done == 1)
                exec(CashBook::kFile, QString("PRAGMA user_version = %1").arg(known + 1));
        });
    } catch (const std::runtime_error& e) {
        error = e.what();
    }
    EXPECT_EQ(error, NewerFile({CashBook::kFile, known + 1, known}).message().toStdString());
    EXPECT_EQ(version(file(CashBook::kFile)), known + 1);
}

// While a piece builds an index over the whole book (one statement that lasts seconds on a long
// book), the caller is told again and again on its own thread, so that it keeps its window
// painted: told while the piece holds the book's write lock, its statement still running.
TEST_F(UpgradeTest, ThePiecesOfTheUpgradeTellTheCallerWhileTheyWork) {
    olderCashBook(150000);
    const std::thread::id caller = std::this_thread::get_id();
    int piece = 0;
    std::map<int, int> calls;      // by piece
    std::map<int, int> heldCalls;  // calls that found the piece's commit open
    int elsewhere = 0;             // calls on another thread than the caller's
    Installation::upgrade(
        folder(), [&](int done, int, const QString&) { piece = done + 1; },
        [&] {
            if (std::this_thread::get_id() != caller) ++elsewhere;
            ++calls[piece];
            if (heldCalls[piece] > 0) return;
            try {
                Database other = Database::open(CashBook::kFile);
                sqlite3_busy_timeout(other.handle(), 0);
                other.execute("BEGIN IMMEDIATE");
                other.rollback();
            } catch (const DbError& e) {
                if (e.isBusy()) ++heldCalls[piece];
            }
        });
    EXPECT_EQ(elsewhere, 0);
    // The first piece gives the rows a key column; each of the next seven builds an index (the last
    // piece adds the record of changes).
    for (int index = 2; index <= 8; ++index) {
        SCOPED_TRACE(index);
        EXPECT_GT(calls[index], 0);
        EXPECT_EQ(heldCalls[index], 1);
    }
    EXPECT_EQ(version(file(CashBook::kFile)), Installation::layoutVersion(CashBook::kFile));
}

// The orders' upgrade runs on a connection to the cash book with the orders attached, and reads
// both: when the pages of one of them fail, that file is the one named damaged, and its repair is
// the one offered, whichever of the two it is. Nothing of the upgrade is kept.
TEST_F(UpgradeTest, TheFileWhosePagesFailDuringTheUpgradeIsTheOneNamedDamaged) {
    struct Case {
        const char* file;  // the file whose table's page is zeroed
        const char* table;
    };
    const Case cases[] = {{"servi.Mdb", "servi"}, {CashBook::kFile, "Cada"}};
    const QString saved = QDir(folder()).filePath("anterior");
    QDir().mkpath(saved);
    for (const QString& name : {QString("servi.Mdb"), QString(CashBook::kFile)})
        QFile::copy(file(name), QDir(saved).filePath(name));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        for (const QString& name : {QString("servi.Mdb"), QString(CashBook::kFile)}) {
            QFile::remove(file(name));
            QFile::copy(QDir(saved).filePath(name), file(name));
        }
        olderOrders();
        // A closed order the cash book paid: its upgrade reads the book's rows.
        exec("servi.Mdb", "INSERT INTO servi (CODIGO, R10) VALUES ('0001', 'PAGO')");
        for (int i = 1; i <= 200; ++i)
            exec(CashBook::kFile,
                 "INSERT INTO Cada (codigo, A1, A2, A3, A5, PLANO) VALUES (printf('%07d', ?), "
                 "'2026-03-15', 'Crédito', '0001', '10,00', 'O.S.')",
                 {i});
        const qint64 page =
            scalar(c.file, "SELECT rootpage FROM sqlite_master WHERE name = ?", {c.table})
                .toLongLong();
        ASSERT_TRUE(test::overwritePage(file(c.file), page, 0));

        std::optional<DbError> failure;
        try {
            Installation::upgrade(folder());
        } catch (const DbError& e) {
            failure = e;
        }
        ASSERT_TRUE(failure);
        EXPECT_TRUE(failure->isDamaged());
        EXPECT_EQ(failure->file().toStdString(), c.file);
        EXPECT_EQ(failure->description().toStdString(),
                  DamagedFileOffer::stopText(c.file).toStdString());
        EXPECT_EQ(version(file("servi.Mdb")), 1);

        // The start on the screen offers that file's repair; answered "Não", it stops.
        dialogs.clear();
        dialogs.answerNo();
        {
            StartupFiles startup(true);
            EXPECT_FALSE(startup.upgrade(folder()));
        }
        ASSERT_FALSE(dialogs.texts().isEmpty());
        EXPECT_EQ(dialogs.texts().first().toStdString(),
                  DamagedFileOffer::question(c.file).toStdString());
    }
}

}  // namespace
