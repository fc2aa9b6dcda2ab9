#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <atomic>
#include <thread>

#include "app/Installation.h"
#include "data/Database.h"
#include "data/FreePages.h"
#include "support/ZelvoraTest.h"

using namespace zelvora;

namespace {

constexpr const char* kTickets = "CADA.mdb";
constexpr const char* kPurged = "TICKET EXPURGADO";

QByteArray bytesOf(const QString& path) {
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

class FreePagesTest : public test::ZelvoraTest {
  protected:
    // Every connection waits for a file another one holds as long as the program does.
    test::ProgramBusyTimeout programBusyTimeout_;

    // `count` tickets numbered from `first`, the text `note` in a column no index holds.
    static void tickets(int first, int count, const QString& note) {
        exec(kTickets,
             "WITH RECURSIVE n(i) AS (SELECT ?1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1 + ?2 - "
             "1) "
             "INSERT INTO PEDIDO (Codigo, A1, A2, A4, A11, D, x1) SELECT printf('%05d', i), "
             "printf('KLM%04d', i % 10000), '10:30', '', '1', '15/03/2026', "
             "printf('%s %05d', ?3, i) FROM n",
             {first, count, note});
    }

    // A tickets file as an earlier version left it: tickets purged with their pages freed as
    // they were (that version did not overwrite what it deleted), then new tickets of cars in the
    // yard; the file does not record that its free pages were cleared.
    void earlierPurge(int purged) {
        tickets(1, purged, kPurged);
        {
            Database db = Database::open(kTickets);
            db.execute("PRAGMA secure_delete = OFF");
            db.execute("DELETE FROM PEDIDO");
        }
        tickets(1, 301, "NO PATIO");
        exec(kTickets, "PRAGMA application_id = 0");
    }

    // Every row of the tickets, as text, in rowid order.
    static QStringList liveTickets() {
        QStringList rows;
        for (const Row& row : select(kTickets, "SELECT rowid, * FROM PEDIDO ORDER BY rowid")) {
            QStringList values;
            for (const QString& column : row.columns()) values << row.value(column);
            rows << values.join("|");
        }
        return rows;
    }

    static int mark(const QString& name) { return scalar(name, "PRAGMA application_id").toInt(); }
};

// What an earlier version purged stays on the free pages of the file, where a repair that lost
// the file's first page would read it back. The first start of this version overwrites every free
// page once, in pieces told to the progress window, and records it in the file: the purged text is
// nowhere in the file's bytes, every ticket in the yard is as it was, and the next start does
// nothing to the file. A backup of the earlier file restored later is treated again.
TEST_F(FreePagesTest, TheFirstStartOverwritesWhatAnEarlierVersionLeftOnFreePages) {
    for (const QString& name : Installation::dataFiles())
        EXPECT_EQ(mark(name), FreePages::kClearedMark) << name.toStdString();
    earlierPurge(40000);
    const QString earlier = QDir(folder()).filePath("copia-anterior");
    ASSERT_TRUE(QFile::copy(file(kTickets), earlier));
    ASSERT_TRUE(bytesOf(file(kTickets)).contains(kPurged));
    const QStringList live = liveTickets();
    const qint64 size = QFileInfo(file(kTickets)).size();

    for (const char* start : {"the first start", "a start after an earlier backup was restored"}) {
        SCOPED_TRACE(start);
        int pieces = 0;
        QStringList files;
        Installation::upgrade(folder(), [&](int done, int total, const QString& name) {
            EXPECT_LE(done, total);
            if (done > 0) ++pieces;
            if (!files.contains(name)) files << name;
        });
        EXPECT_EQ(files, QStringList{kTickets});
        EXPECT_GT(pieces, 2);
        const QByteArray bytes = bytesOf(file(kTickets));
        EXPECT_FALSE(bytes.contains(kPurged));
        EXPECT_EQ(liveTickets(), live);
        EXPECT_EQ(mark(kTickets), FreePages::kClearedMark);
        EXPECT_EQ(scalar(kTickets, "PRAGMA integrity_check").toString(), "ok");
        EXPECT_EQ(
            count(kTickets, QString("sqlite_master WHERE name = '%1'").arg(FreePages::kWorkTable)),
            0);
        EXPECT_LE(bytes.size(), size + 4 * 4096);

        // Started again: nothing left to do, nothing written.
        int calls = 0;
        Installation::upgrade(folder(), [&](int, int, const QString&) { ++calls; });
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(bytesOf(file(kTickets)), bytes);

        QFile::remove(file(kTickets));
        ASSERT_TRUE(QFile::copy(earlier, file(kTickets)));
    }
}

// While the start overwrites the free pages, another station records tickets and deletes some of
// them, with the program's busy timeout: not one of its writes is refused, the purged text is
// gone, and every ticket it left is there.
TEST_F(FreePagesTest, AStationWritingMeanwhileIsNeverRefused) {
    earlierPurge(60000);
    std::atomic<bool> finished{false};
    std::string upgradeError;
    std::thread start([&] {
        try {
            Installation::upgrade(folder());
        } catch (const std::exception& e) {
            upgradeError = e.what();
        }
        finished = true;
    });
    int recorded = 0;
    QStringList refused;
    for (int next = 70001; !finished || recorded == 0; ++next) {
        try {
            Database db = Database::open(kTickets);
            Transaction transaction(db);
            db.execute("INSERT INTO PEDIDO (Codigo, A1, x1) VALUES (?, 'ABC1234', 'NOVO')",
                       {QString::number(next)});
            // Every other ticket is deleted again: the pages it frees go back to the free list.
            if (next % 2 == 0)
                db.execute("DELETE FROM PEDIDO WHERE Codigo = ?", {QString::number(next - 1)});
            transaction.commit();
            ++recorded;
        } catch (const DbError& e) {
            refused << e.description();
        }
    }
    start.join();
    EXPECT_EQ(upgradeError, "");
    EXPECT_EQ(refused, QStringList());
    EXPECT_GT(recorded, 0);
    EXPECT_EQ(count(kTickets, "PEDIDO WHERE x1 = 'NOVO'"), (recorded + 1) / 2);
    EXPECT_EQ(count(kTickets, "PEDIDO"), 301 + (recorded + 1) / 2);
    EXPECT_FALSE(bytesOf(file(kTickets)).contains(kPurged));
    EXPECT_EQ(mark(kTickets), FreePages::kClearedMark);
}

}  // namespace
