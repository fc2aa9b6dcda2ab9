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

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <thread>

#include "BenchMain.h"
#include "core/ProgramFolder.h"
#include "core/PtBr.h"
#include "core/WorkBeside.h"
#include "data/Database.h"
#include "ledger/CashBook.h"
#include "ledger/CashLedger.h"

using namespace zelvora;

namespace {

const QDate kToday(2026, 3, 15);

// A program folder whose cash book holds so many entries, spread evenly over the ten years before
// today, one in three a debit; the triggers keep the sums as they go in.
QString folderWith(qint64 rows) {
    return bench::installedFolder(rows, [&] {
        Database db = Database::open(CashBook::kFile);
        Transaction transaction(db);
        db.execute(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) "
            "INSERT INTO Cada (codigo, A1, A2, A3, A4, A5, A6, PLANO, NOME) "
            "SELECT printf('%07d', i), date(?2, '-3650 days', '+' || ((i - 1) * 3650 / ?1) || "
            "' days'), CASE WHEN i % 3 = 0 THEN 'Débito' ELSE 'Crédito' END, '', 'DINHEIRO', "
            "printf('%d,%02d', i % 500, i % 100), printf('B%06d  -  GOL', i % 300000), '', '' "
            "FROM n",
            {rows, ptbr::isoDate(kToday)});
        transaction.commit();
    });
}

void BM_ApagaTudo(benchmark::State& state) {
    const QString generated = folderWith(state.range(0));
    double longestWaitMs = 0;
    int refused = 0;
    int posted = 0;
    bench::resetPeakMemory();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir copy;
        for (const QString& name : QDir(generated).entryList(QDir::Files))
            QFile::copy(QDir(generated).filePath(name), QDir(copy.path()).filePath(name));
        // The copy's pages reach the disk before the erase: its commit writes only its own.
        ::sync();
        ProgramFolder::set(copy.path());
        std::atomic<bool> finished{false};
        std::thread otherStation([&] {
            CashEntryRecord e;
            e.date = kToday;
            e.operation = CashBook::kCredit;
            e.amount = Money::fromReais(4);
            e.history = QString("ENTRADA");
            while (!finished) {
                QElapsedTimer wait;
                wait.start();
                try {
                    CashBook::append(e);
                    ++posted;
                } catch (const DbError&) {
                    ++refused;
                }
                longestWaitMs = std::max(longestWaitMs, wait.nsecsElapsed() / 1e6);
            }
        });
        state.ResumeTiming();
        // As the window does: on a thread of its own while this one is told, again and again,
        // that the work goes on (the window then repaints its progress).
        const int erased = runBeside([] {}, [] { return CashLedger::eraseAll(); });
        state.PauseTiming();
        finished = true;
        otherStation.join();
        if (erased < state.range(0)) state.SkipWithError("entries left in the book");
        state.ResumeTiming();
    }
    state.counters["longest_wait_ms"] = longestWaitMs;
    state.counters["refused"] = refused;
    state.counters["posted"] = posted;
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
