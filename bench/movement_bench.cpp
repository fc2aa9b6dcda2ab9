// The day movement's data work on program folders holding 1 000 and 1 000 000 tickets spread
// over three years: the day list (all operators, one operator), the printout's selection, the
// movement search by number and by plate, and an agreement's movement over 31 days. Each folder
// has the same 200 rows on the listed day (50 of them the agreement's), so the timings of the two
// sizes should stay close: the cost must not grow with the history.
//
//   cmake -S . -B build-bench -DZELVORA_BENCH=ON -DZELVORA_TESTS=OFF
//   cmake --build build-bench --target movement_bench
//   build-bench/movement_bench
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <map>
#include <memory>

#include "BenchMain.h"
#include "app/Installation.h"
#include "checkout/AgreementMovement.h"
#include "checkout/DayMovement.h"
#include "checkout/DayMovementPrint.h"
#include "checkout/MovementSearch.h"
#include "data/Database.h"
#include "core/ProgramFolder.h"

using namespace zelvora;

namespace {

constexpr int kOnTheDay = 200;
const QDate kListedDay(2026, 3, 15);

// A program folder with so many tickets: the history spread over 2023 to 2025, then the 200 rows
// of the listed day (operators MARIA and JOSE by turns, every fourth an agreement stay).
QString folderWith(qint64 tickets) {
    return bench::installedFolder(tickets, [&] {
        Database db = Database::open("CADA.mdb");
        Transaction transaction(db);
        db.execute(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) "
            "INSERT INTO PEDIDO (Codigo, A1, A2, A4, A7, A10, A11, D, x1, x2, ope) "
            "SELECT printf('%05d', i), "
            "  CASE WHEN i > ?1 - ?2 THEN printf('DAY%04d', ?1 - i) "
            "       ELSE printf('B%06d', i % 300000) || '*' END, "
            "  '08:00', '10:00', '12,00', 'GOL', "
            "  CASE WHEN i > ?1 - ?2 AND i % 4 = 0 THEN 'C' ELSE 'N' END, "
            "  CASE WHEN i > ?1 - ?2 THEN '15/03/2026' "
            "       ELSE strftime('%d/%m/%Y', date('2023-01-01', '+' || (i % 1095) || ' days')) "
            "END, "
            "  CASE WHEN i > ?1 - ?2 AND i % 4 = 0 THEN 'PADARIA' ELSE 'NORMAL' END, "
            "  'Prata', CASE WHEN i % 2 = 0 THEN 'MARIA' ELSE 'JOSE' END FROM n",
            {tickets, kOnTheDay});
        transaction.commit();
    });
}

void useFolder(benchmark::State& state) {
    ProgramFolder::set(folderWith(state.range(0)));
}

void expectRows(benchmark::State& state, size_t rows, size_t expected) {
    if (rows != expected) state.SkipWithError("unexpected number of rows");
}

void BM_DayListAllOperators(benchmark::State& state) {
    useFolder(state);
    for (auto _ : state) {
        const DayList list = DayMovement::list(kListedDay);
        expectRows(state, list.rows.size(), kOnTheDay);
        benchmark::DoNotOptimize(list);
    }
}

void BM_DayListOneOperator(benchmark::State& state) {
    useFolder(state);
    for (auto _ : state) {
        const DayList list = DayMovement::list(kListedDay, "MARIA");
        expectRows(state, list.rows.size(), kOnTheDay / 2);
        benchmark::DoNotOptimize(list);
    }
}

void BM_DayPrintout(benchmark::State& state) {
    useFolder(state);
    const DayMovementPrint::Request request{"EMPRESA", "USB", false,
                                            QDateTime(kListedDay, QTime(18, 0))};
    for (auto _ : state) {
        const auto rows = DayMovement::rowsOfDay(kListedDay);
        expectRows(state, rows.size(), kOnTheDay);
        benchmark::DoNotOptimize(DayMovementPrint::document(request, rows));
    }
}

void BM_SearchByNumber(benchmark::State& state) {
    useFolder(state);
    int k = 0;
    for (auto _ : state) {
        const QString number =
            QString::number(state.range(0) - k++ % kOnTheDay).rightJustified(5, '0');
        const auto rows = MovementSearch::byNumber(number);
        expectRows(state, rows.size(), 1);
        benchmark::DoNotOptimize(rows);
    }
}

void BM_SearchByPlate(benchmark::State& state) {
    useFolder(state);
    int k = 0;
    for (auto _ : state) {
        const auto rows =
            MovementSearch::byPlate(QString("DAY%1").arg(k++ % kOnTheDay, 4, 10, QChar('0')));
        expectRows(state, rows.size(), 1);
        benchmark::DoNotOptimize(rows);
    }
}

void BM_AgreementOver31Days(benchmark::State& state) {
    useFolder(state);
    for (auto _ : state) {
        const AgreementPeriod period =
            AgreementMovement::select(QDate(2026, 3, 1), QDate(2026, 3, 31), "PADARIA");
        expectRows(state, period.stays.size(), kOnTheDay / 4);
        benchmark::DoNotOptimize(period);
    }
}

}  // namespace

BENCHMARK(BM_DayListAllOperators)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DayListOneOperator)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DayPrintout)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchByNumber)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchByPlate)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AgreementOver31Days)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return zelvora::bench::runOverFolders(argc, argv, [](int rows) { folderWith(rows); });
}
