// The first start of this version on a cash book whose 1 000 and 1 000 000 entries an earlier
// version deleted without overwriting the pages it freed (all of them: the book's pages and its
// indexes' are free), while another station posts cash entries one after the other with the
// production busy timeout: the time the start takes to overwrite every free page
// (Installation::upgrade, the clearing's pieces), the free pages it overwrote (`free_mb`), the
// longest piece (`longest_piece_ms`, one commit during which the other station waits), the longest
// the other station waited for one entry (`longest_wait_ms`) and the entries refused as busy
// (`refused`, which must stay 0).
//
//   cmake -S . -B build-bench -DZELVORA_BENCH=ON -DZELVORA_TESTS=OFF
//   cmake --build build-bench --target freepages_bench
//   build-bench/freepages_bench
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

#include "BenchMain.h"
#include "CashBookRows.h"
#include "PostingStation.h"
#include "app/Installation.h"
#include "core/ProgramFolder.h"
#include "data/Database.h"
#include "ledger/CashBook.h"

using namespace zelvora;

namespace {

const QDate kToday(2026, 3, 15);

// A program folder whose cash book held so many entries, deleted as an earlier version deleted:
// the pages freed as they were, the file not marked as cleared.
QString earlierFolder(qint64 rows) {
    return bench::installedFolder(rows, [&] {
        Database db = Database::open(CashBook::kFile);
        bench::fillCashBook(db, rows, kToday, 0, 10, "ABC1234");
        // "Apaga tudo" as that version ran it: one DELETE, the book's triggers set aside.
        db.execute("PRAGMA secure_delete = OFF");
        Transaction transaction(db);
        const std::vector<Row> triggers = db.select(
            "SELECT name, sql FROM sqlite_master WHERE type = 'trigger' AND tbl_name = 'Cada'");
        for (const Row& trigger : triggers)
            db.execute(QString("DROP TRIGGER \"%1\"").arg(trigger.value("name")));
        db.execute("DELETE FROM Cada");
        for (const Row& trigger : triggers) db.executeScript(trigger.value("sql"));
        db.execute("DELETE FROM CadaDia");
        db.execute("DELETE FROM CadaMes");
        db.execute("PRAGMA application_id = 0");
        transaction.commit();
    });
}

void BM_FirstStartClearsFreePages(benchmark::State& state) {
    const QString earlier = earlierFolder(state.range(0));
    bench::StationTally stations;
    double longestPieceMs = 0;
    int pieces = 0;
    double freeMb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir copy;
        bench::copyFolder(earlier, copy.path());
        ProgramFolder::set(copy.path());
        {
            Database db = Database::open(CashBook::kFile);
            freeMb = db.scalar("PRAGMA freelist_count").toDouble() *
                     db.scalar("PRAGMA page_size").toDouble() / (1024.0 * 1024.0);
        }
        bench::PostingStation otherStation(kToday);
        state.ResumeTiming();
        QElapsedTimer piece;
        piece.start();
        Installation::upgrade(
            copy.path(),
            [&](int done, int, const QString&) {
                pieces = done;
                longestPieceMs = std::max(longestPieceMs, piece.nsecsElapsed() / 1e6);
                piece.restart();
            },
            [] {});
        state.PauseTiming();
        stations.add(otherStation);
        state.ResumeTiming();
    }
    state.counters["free_mb"] = freeMb;
    state.counters["pieces"] = pieces;
    state.counters["longest_piece_ms"] = longestPieceMs;
    stations.report(state);
}

}  // namespace

BENCHMARK(BM_FirstStartClearsFreePages)
    ->Args({1000})
    ->Args({1000000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv) {
    return zelvora::bench::runOverFolders(argc, argv, [](int rows) { earlierFolder(rows); });
}
