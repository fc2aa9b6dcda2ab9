// The car-wash desk's data work on program folders holding 1 000 and 1 000 000 orders: the next
// order number, loading an order by number, the search of the last week and the open orders of a
// plate that the checkout looks up. Every folder has 20 orders a day back from 15/03/2026 and 10
// orders per plate, so a week lists the same 140 orders and a plate has the same orders whatever
// the history holds: the timings of the two sizes should stay close.
//
//   cmake -S . -B build-bench -DZELVORA_BENCH=ON -DZELVORA_TESTS=OFF
//   cmake --build build-bench --target carwash_bench && build-bench/carwash_bench
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <map>
#include <memory>

#include "BenchMain.h"
#include "app/Installation.h"
#include "carwash/OrderSearch.h"
#include "carwash/ServiceOrders.h"
#include "checkout/CarWashAtCheckout.h"
#include "data/Database.h"
#include "core/ProgramFolder.h"

using namespace zelvora;

namespace {

constexpr int kPerDay = 20;
constexpr int kPerPlate = 10;
const QDate kToday(2026, 3, 15);

// Generates a program folder with so many orders in one transaction: order i is dated
// (orders - i) / 20 days before today, its plate is one of orders / 10, every third is closed.
QString folderWith(qint64 orders) {
    return bench::installedFolder(orders, [&] {
        Database db = Database::open(ServiceOrders::kFile);
        Transaction transaction(db);
        db.execute(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) "
            "INSERT INTO servi (CODIGO, R2, R3, R4, R5, R6, R7, R8, R9, R10, R11) "
            "SELECT printf('%04d', i), "
            "  strftime('%d/%m/%Y', '2026-03-15', '-' || ((?1 - i) / ?2) || ' days'), "
            "  'CLIENTE ' || (i % 500), '', printf('P%06d', i % (?1 / ?3)), 'GOL', 'CARLOS', "
            "  'LAVAGEM', '', CASE WHEN i % 3 = 0 THEN 'FECHADA' ELSE 'ABERTA' END, '25,00' FROM n",
            {orders, kPerDay, kPerPlate});
        transaction.commit();
    });
}

void useFolder(benchmark::State& state) {
    ProgramFolder::set(folderWith(state.range(0)));
}

void BM_NextNumber(benchmark::State& state) {
    useFolder(state);
    const QString expected = QString::number(state.range(0) + 1).rightJustified(4, '0');
    for (auto _ : state) {
        const QString next = ServiceOrders::nextNumber();
        if (next != expected) state.SkipWithError("unexpected next number");
        benchmark::DoNotOptimize(next);
    }
}

void BM_LoadOrderByNumber(benchmark::State& state) {
    useFolder(state);
    int k = 0;
    for (auto _ : state) {
        const qint64 number = state.range(0) - (k++ * 7919) % state.range(0);
        auto order = ServiceOrders::find(QString::number(number).rightJustified(4, '0'));
        if (!order) state.SkipWithError("order not found");
        benchmark::DoNotOptimize(order);
    }
}

void BM_SearchLastWeek(benchmark::State& state) {
    useFolder(state);
    for (auto _ : state) {
        auto found = OrderSearch::search(kToday.addDays(-6), kToday);
        if (found.rows.size() != size_t(7 * kPerDay)) state.SkipWithError("unexpected week");
        benchmark::DoNotOptimize(found);
    }
}

void BM_CheckoutOpenOrdersOfPlate(benchmark::State& state) {
    useFolder(state);
    const qint64 plates = state.range(0) / kPerPlate;
    int k = 0;
    for (auto _ : state) {
        // A plate with an order of today (the newest 20 orders).
        const qint64 order = state.range(0) - (k++ % kPerDay);
        const QString plate = QString("P%1").arg(order % plates, 6, 10, QChar('0'));
        auto orders = CarWashAtCheckout::openOrders(plate, kToday);
        benchmark::DoNotOptimize(orders);
    }
}

}  // namespace

BENCHMARK(BM_NextNumber)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadOrderByNumber)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchLastWeek)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CheckoutOpenOrdersOfPlate)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return zelvora::bench::runOverFolders(argc, argv, [](int rows) { folderWith(rows); });
}
