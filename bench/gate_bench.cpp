// The gate desk's data work on program folders holding 1 000 and 1 000 000 tickets: writing a
// ticket, loading one by number, finding the ticket of a plate in the car park and listing the
// car park. Each folder has the same 50 vehicles in the car park, so the timings of the two sizes
// should stay close: the cost must not grow with the number of stored tickets.
//
//   cmake -S . -B build-bench -DZELVORA_BENCH=ON -DZELVORA_TESTS=OFF && cmake --build build-bench
//   build-bench/gate_bench
#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <map>
#include <memory>

#include "app/Installation.h"
#include "data/Database.h"
#include "core/ProgramFolder.h"
#include "gate/TicketStore.h"

using namespace zelvora;

namespace {

constexpr int kInCarPark = 50;
// The rows the desk's long lists fetch at a time.
constexpr int kFirstScreen = 200;

// Generates a program folder with so many tickets in one transaction of bulk inserts: every
// twentieth a fee receipt (no exit time), the newest 50 in the car park, the rest closed.
QString folderWith(qint64 tickets) {
    return bench::installedFolder(tickets, [&] {
        Database db = Database::open("CADA.mdb");
        Transaction transaction(db);
        db.execute(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) "
            "INSERT INTO PEDIDO (Codigo, A1, A2, A4, A7, A10, A11, D, x1, x2, ope) "
            "SELECT printf('%05d', i), "
            "  CASE WHEN i > ?1 - ?2 THEN printf('PRK%04d', i % 10000) "
            "       ELSE printf('B%06d', i % 300000) || '*' END, "
            "  '08:00', "
            "  CASE WHEN i > ?1 - ?2 THEN '' WHEN i % 20 = 0 THEN NULL ELSE '10:00' END, "
            "  '12,00', 'GOL', "
            "  CASE WHEN i > ?1 - ?2 THEN '0' WHEN i % 20 = 0 THEN '5' ELSE 'N' END, "
            "  '15/03/2026', 'NORMAL', 'Prata', 'MARIA' FROM n",
            {tickets, kInCarPark});
        transaction.commit();
    });
}

void useFolder(benchmark::State& state) {
    ProgramFolder::set(folderWith(state.range(0)));
}

// A plate and a number of a vehicle in the car park of the folder of that size.
QString parkedNumber(qint64 tickets, int k) {
    return QString::number(tickets - k % kInCarPark).rightJustified(5, '0');
}
QString parkedPlate(qint64 tickets, int k) {
    return QString("PRK%1").arg((tickets - k % kInCarPark) % 10000, 4, 10, QChar('0'));
}

void BM_LoadTicketByNumber(benchmark::State& state) {
    useFolder(state);
    int k = 0;
    for (auto _ : state) {
        auto ticket = TicketStore::load(parkedNumber(state.range(0), k++));
        if (!ticket) state.SkipWithError("ticket not found");
        benchmark::DoNotOptimize(ticket);
    }
}

void BM_FindTicketByPlate(benchmark::State& state) {
    useFolder(state);
    int k = 0;
    for (auto _ : state) {
        auto ticket = TicketStore::findInCarPark(parkedPlate(state.range(0), k++));
        if (!ticket) state.SkipWithError("plate not found");
        benchmark::DoNotOptimize(ticket);
    }
}

void BM_ListCarPark(benchmark::State& state) {
    useFolder(state);
    for (auto _ : state) {
        auto rows = TicketStore::carPark();
        if (rows.size() != size_t(kInCarPark)) state.SkipWithError("unexpected car park");
        benchmark::DoNotOptimize(rows);
    }
}

// "Ver todos" and "Ver fechados": the time to the first screen of rows (one page) and the peak
// memory of the process, which must stay flat whatever the length of the history.
void listFirstPage(benchmark::State& state, TicketStore::Listing listing) {
    useFolder(state);
    for (auto _ : state) {
        auto rows = TicketStore::page(listing, 0, kFirstScreen);
        if (rows.size() != size_t(kFirstScreen)) state.SkipWithError("short first page");
        benchmark::DoNotOptimize(rows);
    }
    state.counters["peak_rss_mb"] = bench::peakMemoryMb();
}
void BM_ListAllFirstScreen(benchmark::State& state) {
    listFirstPage(state, TicketStore::Listing::All);
}
void BM_ListClosedFirstScreen(benchmark::State& state) {
    listFirstPage(state, TicketStore::Listing::NotHourly);
}

// The yard report's selection: the hourly vehicles in ascending numeric order (the same 50 in
// the yard in both folders).
void BM_YardReportSelection(benchmark::State& state) {
    useFolder(state);
    for (auto _ : state) {
        auto rows = TicketStore::inYard();
        if (rows.size() != size_t(kInCarPark)) state.SkipWithError("unexpected yard");
        benchmark::DoNotOptimize(rows);
    }
}

// Runs last for each size: every written ticket joins the car park.
void BM_WriteTicket(benchmark::State& state) {
    useFolder(state);
    int k = 0;
    for (auto _ : state) {
        NewTicket t;
        t.plate = QString("NEW%1").arg(k++ % 10000, 4, 10, QChar('0'));
        t.model = "UNO";
        t.colour = "Azul";
        t.entryTime = "10:30";
        t.date = QDate(2026, 3, 15);
        t.operatorName = "MARIA";
        benchmark::DoNotOptimize(TicketStore::write(t));
    }
}

}  // namespace

BENCHMARK(BM_LoadTicketByNumber)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindTicketByPlate)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListCarPark)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListAllFirstScreen)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListClosedFirstScreen)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_YardReportSelection)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteTicket)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return zelvora::bench::runOverFolders(argc, argv, [](int rows) { folderWith(rows); });
}
