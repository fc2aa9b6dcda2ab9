// "Apaga tudo" in "Busca - Caixa" on program folders whose cash book holds 1 000 and 1 000 000
// entries over ten years, while another station posts cash entries one after the other with the
// production busy timeout: the erase's time, the longest the other station waited for one entry
// (`longest_wait_ms`, at most the one commit of the erase) and the entries refused as busy
// (`refused`, which must stay 0), with the entries posted meanwhile (`posted`) and the process's
// peak memory. Each run erases a fresh copy of the generated book, its pages on disk first.
//
//   cmake -S . -B build-bench -DZELVORA_BENCH=ON -DZELVORA_TESTS=OFF
//   cmake --build build-bench --target erase_bench
//   build-bench/erase_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <algorithm>

#include "BenchMain.h"
#include "CashBookRows.h"
#include "PostingStation.h"
#include "core/ProgramFolder.h"
#include "core/WorkBeside.h"
#include "data/Database.h"
#include "ledger/CashBook.h"
#include "ledger/CashLedger.h"

using namespace zelvora;

namespace {

const QDate kToday(2026, 3, 15);

// A program folder whose cash book holds so many entries (fillCashBook, as cashbook_bench makes
// it).
QString folderWith(qint64 rows) {
    return bench::installedFolder(rows, [&] {
        Database db = Database::open(CashBook::kFile);
        bench::fillCashBook(db, rows, kToday, 200, 20, "PLT0001");
    });
}

void BM_ApagaTudo(benchmark::State& state) {
    const QString generated = folderWith(state.range(0));
    bench::StationTally stations;
    bench::resetPeakMemory();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir copy;
        bench::copyFolder(generated, copy.path());
        // The copy's pages reach the disk before the erase: its commit writes only its own.
        ::sync();
        ProgramFolder::set(copy.path());
        bench::PostingStation otherStation(kToday);
        state.ResumeTiming();
        // As the window does: on a thread of its own while this one is told, again and again,
        // that the work goes on (the window then repaints its progress).
        const int erased = runBeside([] {}, [] { return CashLedger::eraseAll(); });
        state.PauseTiming();
        stations.add(otherStation);
        if (erased < state.range(0)) state.SkipWithError("entries left in the book");
        state.ResumeTiming();
    }
    stations.report(state);
    state.counters["peak_rss_mb"] = bench::peakMemoryMb();
}

}  // namespace

BENCHMARK(BM_ApagaTudo)
    ->Arg(1000)
    ->Arg(1000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv) {
    return zelvora::bench::runOverFolders(argc, argv, [](int rows) { folderWith(rows); });
}
