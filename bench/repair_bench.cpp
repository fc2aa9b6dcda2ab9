// The repair of a damaged cash book of 300 000 entries over ten years, as "Manutenção" or the
// start runs it (DataFileRepair::treat), and its salvage alone (salvageDataFile): cut short 300
// bytes into a page in its middle (an interrupted copy), or with the top page of its entries
// overwritten (every leaf page then found by going through the file). The repair's time and the
// process's peak memory, with the entries kept
// (`kept`). Each run repairs a fresh copy of the generated book.
//
//   cmake -S . -B build-bench -DZELVORA_BENCH=ON -DZELVORA_TESTS=OFF
//   cmake --build build-bench --target repair_bench
//   build-bench/repair_bench
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>

#include "BenchMain.h"
#include "CashBookRows.h"
#include "core/ProgramFolder.h"
#include "data/Database.h"
#include "ledger/CashBook.h"
#include "repair/DataFileRepair.h"
#include "repair/DataFileSalvage.h"

using namespace zelvora;

namespace {

const QDate kToday(2026, 3, 15);
constexpr qint64 kEntries = 300000;
constexpr int kPage = 4096;

QString folderWith(qint64 rows) {
    return bench::installedFolder(rows, [&] {
        Database db = Database::open(CashBook::kFile);
        bench::fillCashBook(db, rows, kToday, 200, 20, "PLT0001");
    });
}

enum Damage { CutInTheMiddle = 0, TopPageOverwritten = 1, HeaderByte21 = 2 };

void damage(const QString& path, Damage kind) {
    QFile file(path);
    file.open(QIODevice::ReadWrite);
    if (kind == HeaderByte21) {
        file.seek(21);
        file.write(QByteArray(1, '\0'));
        return;
    }
    if (kind == CutInTheMiddle) {
        file.resize(file.size() / 2 / kPage * kPage + 300);
        return;
    }
    const int root = Database::openPath(path)
                         .scalar("SELECT rootpage FROM sqlite_master WHERE name = 'Cada'")
                         .toInt();
    file.seek(qint64(root - 1) * kPage);
    file.write(QByteArray(kPage, '\x5a'));
}

// The generated cash book copied into `folder` and damaged there.
void damagedCopy(const QString& generated, const QString& folder, Damage how) {
    const QString path = folder + "/" + CashBook::kFile;
    QFile::copy(generated + "/" + CashBook::kFile, path);
    damage(path, how);
}

void BM_RepairCashBook(benchmark::State& state) {
    const QString generated = folderWith(kEntries);
    qint64 kept = 0;
    double size = 0;
    double anonymous = 0;
    bench::resetPeakMemory();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir copy;
        damagedCopy(generated, copy.path(), Damage(state.range(0)));
        size = double(QFileInfo(copy.filePath(CashBook::kFile)).size()) / 1048576.0;
        state.ResumeTiming();
        const RepairOutcome outcome = DataFileRepair(copy.path()).treat(CashBook::kFile);
        state.PauseTiming();
        anonymous = std::max(anonymous, bench::residentMb("RssAnon"));
        if (!outcome.repaired()) state.SkipWithError(outcome.listText().toUtf8().constData());
        state.SetLabel(outcome.listText().toUtf8().constData());
        kept = Database::openPath(copy.filePath(CashBook::kFile))
                   .scalar("SELECT count(*) FROM Cada")
                   .toLongLong();
        state.ResumeTiming();
    }
    state.counters["kept"] = double(kept);
    state.counters["file_mb"] = size;
    // The peak counts the damaged file's pages, which the salvage reads mapped (the system drops
    // them at will); the memory the process itself holds is RssAnon, read after the repair.
    state.counters["peak_rss_mb"] = bench::peakMemoryMb();
    state.counters["anon_after_mb"] = anonymous;
}

// The salvage alone, without the checks the repair runs before and after it.
void BM_SalvageCashBook(benchmark::State& state) {
    const QString generated = folderWith(kEntries);
    bench::resetPeakMemory();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir copy;
        damagedCopy(generated, copy.path(), Damage(state.range(0)));
        state.ResumeTiming();
        const SalvageResult result = salvageDataFile(copy.filePath(CashBook::kFile),
                                                     copy.filePath("TMP.Mdb"), CashBook::kFile);
        if (!result.sound) state.SkipWithError(result.detail.toUtf8().constData());
    }
    state.counters["peak_rss_mb"] = bench::peakMemoryMb();
}

// Each kind of damage, repaired once on a fresh copy, timed by the clock on the wall.
void everyDamage(benchmark::internal::Benchmark* bench) {
    bench->Arg(CutInTheMiddle)
        ->Arg(TopPageOverwritten)
        ->Arg(HeaderByte21)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

}  // namespace

BENCHMARK(BM_SalvageCashBook)->Apply(everyDamage);
BENCHMARK(BM_RepairCashBook)->Apply(everyDamage);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    folderWith(kEntries);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
