// The bills' data work on program folders holding 1 000 and 1 000 000 bills: a new bill stored
// under the next control number (as the entry window saves it), a month's search of open bills to
// pay by due date and a search by document number. Each folder has the same 100 open bills due in
// the searched month (the rest of the history lies in earlier years, mostly settled), so the
// timings of the two sizes should stay close: the cost must not grow with the number of stored
// bills.
//
//   cmake -S . -B build-bench -DZELVORA_BENCH=ON -DZELVORA_TESTS=OFF
//   cmake --build build-bench --target bills_bench && build-bench/bills_bench
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <map>
#include <memory>

#include "BenchMain.h"
#include "app/Installation.h"
#include "data/Database.h"
#include "core/ProgramFolder.h"
#include "payables/BillStore.h"

using namespace zelvora;

namespace {

constexpr int kInMonth = 100;
const QDate kMonthStart(2026, 3, 1);
const QDate kMonthEnd(2026, 3, 31);

// Generates a program folder with so many bills in one transaction of bulk inserts: the newest
// 100 open bills to pay due in March 2026, the others due from 1990 on, one in ten still open,
// one in seven a bill to receive. Every bill has a document number of its own.
QString folderWith(qint64 bills) {
    return bench::installedFolder(bills, [&] {
        Database db = Database::open(BillStore::kFile);
        Transaction transaction(db);
        db.execute(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) "
            "INSERT INTO CADA (CODIGO, D1, D2, D3, D4, D5, D6, D7, D9, BX) "
            "SELECT printf('%06d', i), "
            "  CASE WHEN i <= ?1 - ?2 AND i % 7 = 0 THEN 'Receber' ELSE 'Pagar' END, "
            "  '2020-01-01', "
            "  CASE WHEN i > ?1 - ?2 THEN date('2026-03-01', '+' || (i % 31) || ' days') "
            "       ELSE date('1990-01-01', '+' || (i % 12000) || ' days') END, "
            "  printf('NF-%07d', i), '12,50', 'Conta', 'Boleto', 'Fornecedor', "
            "  CASE WHEN i > ?1 - ?2 OR i % 10 = 0 THEN 'A' ELSE 'F' END FROM n",
            {bills, kInMonth});
        transaction.commit();
    });
}

void useFolder(benchmark::State& state) {
    ProgramFolder::set(folderWith(state.range(0)));
}

// The entry window's save: the bill is stored under the next free control number. The bills
// added fall due outside the searched month, so the searches below list what they did.
void BM_AddBill(benchmark::State& state) {
    useFolder(state);
    BillRecord bill;
    bill.operation = kOperationPay;
    bill.issueDate = "15/03/2026";
    bill.dueDate = "15/01/2030";
    bill.document = "BENCH";
    bill.amount = "12,50";
    bill.description = "Conta";
    for (auto _ : state) benchmark::DoNotOptimize(BillStore::add(bill));
}

void BM_MonthDateSearch(benchmark::State& state) {
    useFolder(state);
    for (auto _ : state) {
        int rows = 0;
        BillStore::forEachOpen(kMonthStart, kMonthEnd, kOperationPay, {}, [&](const BillRecord&) {
            ++rows;
            return true;
        });
        if (rows != kInMonth) state.SkipWithError("unexpected month");
    }
}

void BM_DocumentSearch(benchmark::State& state) {
    useFolder(state);
    int k = 0;
    for (auto _ : state) {
        // A document of one of the month's bills, typed in other letter case.
        const QString document =
            QString("nf-%1").arg(state.range(0) - k++ % kInMonth, 7, 10, QChar('0'));
        int rows = 0;
        BillStore::forEachOpenWithDocument(document, [&](const BillRecord&) {
            ++rows;
            return true;
        });
        if (rows != 1) state.SkipWithError("document not found");
    }
}

}  // namespace

BENCHMARK(BM_AddBill)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MonthDateSearch)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DocumentSearch)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return zelvora::bench::runOverFolders(argc, argv, [](int rows) { folderWith(rows); });
}
