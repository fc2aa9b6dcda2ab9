// The cash book's data work on program folders holding 1 000 and 1 000 000 cash rows over ten
// years: the day list with today's balance, the balance over every earlier day ("Novo"), a plate
// search, one manual save, the search window's opening and a one-month search, the search sorted
// by value and by type over 01/01/2000 to today with five pages scrolled, and the report balance
// up to today. The listed day holds 200 rows and the plate 20 rows in both folders, so the timings
// of the two sizes should stay close: the cost must not grow with the stored rows. The ten-year
// report copies every row of the book into the work table, so it grows with the rows; the copy
// alone is timed to show what a station posting cash rows meanwhile waits at most (one slice of
// the copy), and beside it the time from "&Imprime" to the first page drawn with the peak memory
// of the process meanwhile, for ten years and for one month.
//
//   cmake -S . -B build-bench -DZELVORA_BENCH=ON -DZELVORA_TESTS=OFF
//   cmake --build build-bench --target cashbook_bench
//   build-bench/cashbook_bench
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "BenchMain.h"
#include "CashBookRows.h"
#include "app/Installation.h"
#include "cashbook/CashReport.h"
#include "cashbook/CashSearchModel.h"
#include "core/ProgramFolder.h"
#include "core/PtBr.h"
#include "data/Database.h"
#include "ledger/CashBook.h"
#include "ledger/CashLedger.h"
#include "printing/PagePainter.h"
#include "printing/ReportLayout.h"

using namespace zelvora;

namespace {

const QDate kToday(2026, 3, 15);
constexpr int kRowsToday = 200;
constexpr int kPlateRows = 20;
const char* kPlate = "PLT0001";

// A program folder with so many cash rows (fillCashBook): 200 rows of today, 20 of the plate.
QString folderWith(qint64 rows) {
    return bench::installedFolder(rows, [&] {
        Database db = Database::open(CashBook::kFile);
        bench::fillCashBook(db, rows, kToday, kRowsToday, kPlateRows, kPlate);
    });
}

void useFolder(benchmark::State& state) {
    ProgramFolder::set(folderWith(state.range(0)));
}

void BM_DayListWithTodaysBalance(benchmark::State& state) {
    useFolder(state);
    for (auto _ : state) {
        CashListing day = CashLedger::day(kToday);
        if (day.rows.size() < size_t(kRowsToday)) state.SkipWithError("short day");
        benchmark::DoNotOptimize(day);
        benchmark::DoNotOptimize(CashLedger::balanceOf(kToday));
    }
}

void BM_NovoBalance(benchmark::State& state) {
    useFolder(state);
    for (auto _ : state) benchmark::DoNotOptimize(CashLedger::balanceUpTo(kToday));
}

void BM_PlateSearch(benchmark::State& state) {
    useFolder(state);
    for (auto _ : state) {
        // Typed another way than stored: found by its plate form.
        CashListing found = CashLedger::plate("plt-0001");
        if (found.rows.size() != size_t(kPlateRows)) state.SkipWithError("plate rows");
        benchmark::DoNotOptimize(found);
    }
}

// The search window's opening: the first rows of the whole book by number, and the sums over
// 01/01/2000 to today.
void BM_SearchOpening(benchmark::State& state) {
    useFolder(state);
    CashSearchModel model;
    for (auto _ : state) {
        model.select(CashSelection{});
        if (model.rowCount() != CashSearchModel::kBatch) state.SkipWithError("short first rows");
        Database db = Database::open(CashBook::kFile);
        benchmark::DoNotOptimize(CashBook::totals(db, QDate(2000, 1, 1), kToday));
    }
}

// A confirmed search over the last month: its first rows by number and its sums.
void BM_SearchOneMonth(benchmark::State& state) {
    useFolder(state);
    CashSearchModel model;
    CashSelection month;
    month.from = kToday.addMonths(-1).addDays(1);
    month.to = kToday;
    for (auto _ : state) {
        model.select(month);
        if (model.rowCount() != CashSearchModel::kBatch) state.SkipWithError("short first rows");
        Database db = Database::open(CashBook::kFile);
        benchmark::DoNotOptimize(CashBook::totals(db, *month.from, month.to));
    }
}

// The search sorted by a column over 01/01/2000 to today: the first rows and five more pages, as
// the operator scrolls, with the process's peak memory over the runs (and its growth over what was
// resident before).
void searchSorted(benchmark::State& state, CashSelection::Order order) {
    useFolder(state);
    const double residentBefore = bench::residentMb("VmRSS");
    bench::resetPeakMemory();
    CashSearchModel model;
    CashSelection sorted;
    sorted.from = QDate(2000, 1, 1);
    sorted.to = kToday;
    sorted.order = order;
    for (auto _ : state) {
        model.select(sorted);
        for (int page = 0; page < 5; ++page) model.fetchMore({});
        if (model.rowCount() != 6 * CashSearchModel::kBatch) state.SkipWithError("short pages");
    }
    const double peak = bench::peakMemoryMb();
    state.counters["peak_rss_mb"] = peak;
    state.counters["peak_growth_mb"] = peak - residentBefore;
}

void BM_SearchSortedByValue(benchmark::State& state) {
    searchSorted(state, CashSelection::Order::Amount);
}

void BM_SearchSortedByType(benchmark::State& state) {
    searchSorted(state, CashSelection::Order::Form);
}

// The last month sorted by value: a period short enough to be sorted once when it is selected
// (about 8 500 rows of the large book, 200 of the small one), its first rows and up to five more
// pages read back, each row checked to be the one selected.
void BM_SearchSortedMonthByValue(benchmark::State& state) {
    useFolder(state);
    const double residentBefore = bench::residentMb("VmRSS");
    bench::resetPeakMemory();
    CashSearchModel model;
    CashSelection month;
    month.from = kToday.addMonths(-1).addDays(1);
    month.to = kToday;
    month.order = CashSelection::Order::Amount;
    for (auto _ : state) {
        model.select(month);
        for (int page = 0; page < 5 && model.canFetchMore({}); ++page) model.fetchMore({});
        if (model.rowCount() < kRowsToday) state.SkipWithError("short month");
    }
    const double peak = bench::peakMemoryMb();
    state.counters["peak_rss_mb"] = peak;
    state.counters["peak_growth_mb"] = peak - residentBefore;
    state.counters["rows_listed"] = model.rowCount();
}

// The complete report over the ten years before today, the copy into the work table alone; the
// slowest slice of the copy is what a station posting a cash row meanwhile waits at most.
void BM_ReportTenYears(benchmark::State& state) {
    useFolder(state);
    qint64 slowestSlice = 0;
    QElapsedTimer slice;
    CashReport::setBetweenSlicesHook([&] {
        slowestSlice = std::max(slowestSlice, slice.nsecsElapsed());
        slice.start();
    });
    bench::resetPeakMemory();
    for (auto _ : state) {
        slice.start();
        // With a progress, as the window copies: the entries of the period are counted first.
        const CashReportFill filled =
            CashReport::fill(kToday.addYears(-10), kToday, CashReportOption::Complete, QString(),
                             [](qint64, qint64) { return true; });
        if (filled.lines < kRowsToday) state.SkipWithError("short report");
    }
    CashReport::setBetweenSlicesHook({});
    state.counters["slowest_slice_ms"] = double(slowestSlice) / 1e6;
    state.counters["peak_rss_mb"] = bench::peakMemoryMb();
}

// "&Imprime" to the first page shown: the copy, the report's pages counted and the first one drawn
// as the preview draws it; the peak memory of the process meanwhile.
void reportFirstPage(benchmark::State& state, const QDate& from) {
    useFolder(state);
    bench::resetPeakMemory();
    for (auto _ : state) {
        const CashReportFill filled =
            CashReport::fill(from, kToday, CashReportOption::Complete, QString(),
                             [](qint64, qint64) { return true; });
        const ReportLayout::Pages pages(
            CashReport::report(filled, CashReportOption::Complete, from, kToday, "EMPRESA"),
            QDateTime(kToday, QTime(10, 30)));
        QImage picture(900, 1273, QImage::Format_RGB32);
        picture.fill(Qt::white);
        picture.setDotsPerMeterX(4300);
        picture.setDotsPerMeterY(4300);
        QPainter painter(&picture);
        const QList<PageText> first = pages.page(0);
        PagePainter::paintPage(painter, first, picture);
        painter.end();
        if (first.size() < 100) state.SkipWithError("short first page");
        state.counters["pages"] = pages.pageCount();
    }
    state.counters["peak_rss_mb"] = bench::peakMemoryMb();
}

void BM_ReportTenYearsFirstPage(benchmark::State& state) {
    reportFirstPage(state, kToday.addYears(-10));
}

void BM_ReportOneMonthFirstPage(benchmark::State& state) {
    reportFirstPage(state, kToday.addMonths(-1).addDays(1));
}

void BM_ReportBalance(benchmark::State& state) {
    useFolder(state);
    for (auto _ : state) benchmark::DoNotOptimize(CashReport::balanceText(kToday));
}

// Runs last for each size: every saved row joins today's list.
void BM_ManualSave(benchmark::State& state) {
    useFolder(state);
    for (auto _ : state) {
        CashEntryRecord e;
        e.date = kToday;
        e.operation = CashBook::kCredit;
        e.document = QString("D1");
        e.form = QString("DINHEIRO");
        e.amount = Money::fromCents(1050);
        e.history = QString("troco");
        e.plan = QString("");
        e.companyName = QString("EMPRESA");
        benchmark::DoNotOptimize(CashBook::append(e));
    }
}

}  // namespace

BENCHMARK(BM_DayListWithTodaysBalance)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NovoBalance)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlateSearch)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchOpening)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchOneMonth)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchSortedByValue)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchSortedByType)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchSortedMonthByValue)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReportTenYears)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportTenYearsFirstPage)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportOneMonthFirstPage)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportBalance)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ManualSave)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    // The report's first page is drawn with fonts: a GUI application, without a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return zelvora::bench::runOverFolders<QGuiApplication>(argc, argv,
                                                           [](int rows) { folderWith(rows); });
}
