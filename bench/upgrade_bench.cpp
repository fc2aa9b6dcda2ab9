// The start-up upgrade of a cash book of the earlier layout (no keys, no sort indexes) holding
// 1 000 and 1 000 000 rows over ten years, while another station posts cash entries one after the
// other with the production busy timeout: the upgrade's total time, and the longest the other
// station waited for one entry (`longest_wait_ms`), with the number of entries refused as busy
// (`refused`, which must stay 0), the longest piece of the upgrade (`longest_piece_ms`, one commit
// during which the other station waits) and the process's peak memory. The second argument is the
// number of stations started together on the folder, each running the upgrade (2: a second one
// starts its own upgrade of the same book at the same time, as another program would; the starts
// that failed are counted in `failed_starts`, which must stay 0).
//
//   cmake -S . -B build-bench -DZELVORA_BENCH=ON -DZELVORA_TESTS=OFF
//   cmake --build build-bench --target upgrade_bench
//   build-bench/upgrade_bench
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "BenchMain.h"
#include "PostingStation.h"
#include "app/Installation.h"
#include "core/ProgramFolder.h"
#include "data/Database.h"
#include "ledger/CashBook.h"
#include "support/EarlierCashBook.h"

using namespace zelvora;

namespace {

const QDate kToday(2026, 3, 15);

// A program folder whose cash book is set back to the earlier layout and holds so many rows.
QString olderFolder(qint64 rows) {
    return bench::installedFolder(rows, [&] {
        Database db = Database::open(CashBook::kFile);
        test::earlierCashBookWith(db, rows, kToday, 3650);
    });
}

void BM_StartUpUpgrade(benchmark::State& state) {
    const QString older = olderFolder(state.range(0));
    bench::StationTally stations;
    int pieces = 0;
    double longestPieceMs = 0;
    std::atomic<int> failedStarts{0};
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir copy;
        bench::copyFolder(older, copy.path());
        ProgramFolder::set(copy.path());
        bench::PostingStation otherStation(kToday);
        // The stations started together beside this one, each on a connection of its own.
        std::vector<std::thread> otherStarts;
        for (int i = 1; i < state.range(1); ++i)
            otherStarts.emplace_back([&] {
                try {
                    Installation::upgrade(copy.path());
                } catch (const std::exception&) {
                    ++failedStarts;
                }
            });
        state.ResumeTiming();
        QElapsedTimer piece;
        piece.start();
        // As the program does: each piece on a thread of its own while this one is told, again
        // and again, that the work goes on (the program then repaints its progress window).
        Installation::upgrade(
            copy.path(),
            [&](int done, int, const QString&) {
                pieces = done;
                longestPieceMs = std::max(longestPieceMs, piece.nsecsElapsed() / 1e6);
                piece.restart();
            },
            [] {});
        for (std::thread& start : otherStarts) start.join();
        state.PauseTiming();
        stations.add(otherStation);
        state.ResumeTiming();
    }
    stations.report(state);
    state.counters["pieces"] = pieces;
    state.counters["longest_piece_ms"] = longestPieceMs;
    state.counters["failed_starts"] = failedStarts.load();
    state.counters["peak_rss_mb"] = bench::peakMemoryMb();
}

}  // namespace

BENCHMARK(BM_StartUpUpgrade)
    ->Args({1000, 1})
    ->Args({1000000, 1})
    ->Args({1000, 2})
    ->Args({1000000, 2})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv) {
    return zelvora::bench::runOverFolders(argc, argv, [](int rows) { olderFolder(rows); });
}
