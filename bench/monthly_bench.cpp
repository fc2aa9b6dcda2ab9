// The monthly customers' lists on program folders whose fee ledger and counted gate entries hold
// 1 000 and 1 000 000 rows spread over ten years: the due-date list (due today, the last four
// days, one month's open installments), the register's reads (one customer's installments, a
// customer by name, every name, every customer), the receipt's open installments and the gate
// desk's monthly panel (the plate's entries this month, the customer's open installments, the
// whole panel), then one save of a new customer. Both folders have the same 100 customers with
// the same installments and the same entries this month, scattered through the history, so the
// timings of the two sizes should stay close: the cost must not grow with the history.
//
//   cmake -S . -B build-bench -DZELVORA_BENCH=ON -DZELVORA_TESTS=OFF
//   cmake --build build-bench --target monthly_bench
//   build-bench/monthly_bench
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <iterator>
#include <map>
#include <memory>

#include "BenchMain.h"
#include "app/Installation.h"
#include "data/Database.h"
#include "core/ProgramFolder.h"
#include "gate/PlateLookup.h"
#include "monthly/DueDateList.h"
#include "monthly/FeeReceipts.h"
#include "monthly/MonthlyCustomer.h"
#include "monthly/MonthlyRegister.h"
#include "core/PtBr.h"

using namespace zelvora;

namespace {

const QDate kToday(2026, 3, 15);
constexpr int kCustomers = 100;
// Each customer's installments: December to March, due on the customer's due day.
constexpr int kInstallmentsEach = 4;
const QDate kFirstInstallmentMonth(2025, 12, 1);
// Each customer's plate entered on these days of the current month.
constexpr int kEntryDays[] = {2, 5, 9, 12};
constexpr int kEntriesEach = int(std::size(kEntryDays));

// Customer k (0-based): name, plate and due day; the due days go round 01 to 28.
QString customerName(int k) {
    return QString("MENSALISTA %1").arg(k + 1, 3, 10, QChar('0'));
}
QString customerPlate(int k) {
    return QString("MEN%1").arg(k + 1, 4, 10, QChar('0'));
}
int dueDayOf(int k) {
    return k % 28 + 1;
}
// March is open unless paid (every third customer has paid it), February is still open for
// every fourth customer, the older months are paid.
bool marchOpen(int k) {
    return k % 3 != 0;
}
bool februaryOpen(int k) {
    return k % 4 == 0;
}
int openInstallmentsOf(int k) {
    return int(marchOpen(k)) + int(februaryOpen(k));
}
int customersDueOn(const QDate& day) {
    int due = 0;
    for (int k = 0; k < kCustomers; ++k) due += dueDayOf(k) == day.day();
    return due;
}
int customersDueInLastFourDays() {
    int due = 0;
    for (int back = 0; back < 4; ++back) due += customersDueOn(kToday.addDays(-back));
    return due;
}
int openInMarch() {
    int open = 0;
    for (int k = 0; k < kCustomers; ++k) open += marchOpen(k);
    return open;
}

// The customers with their plates, in CADA.mdb and PLACA.MDB.
void writeCustomers() {
    Database db = Database::open(MonthlyCustomerRecord::kFile);
    db.attach(CustomerPlateRecord::kFile, "plates");
    Transaction transaction(db);
    for (int k = 0; k < kCustomers; ++k) {
        db.execute(
            "INSERT INTO CADA (A1, a2, a3, a5, a6, a8, a10, a11, a13, a15, a16, a17, X1) "
            "VALUES (?, 'EMPRESA', 'RUA DAS FLORES 10', 'SAO PAULO', 'SP', '1133334444', ?, "
            "'DIURNO', '', ?, 'GOL', '150,00', 'ATIVO')",
            {customerName(k), QString("%1").arg(dueDayOf(k), 2, 10, QChar('0')), customerPlate(k)});
        db.execute("INSERT INTO plates.PLACA (A1, A2, A3) VALUES (?, ?, 'GOL')",
                   {customerName(k), customerPlate(k)});
    }
    transaction.commit();
}

// The fee ledger with so many rows: every step-th row (step = rows / 400) is one of the current
// customers' 400 installments, so they are scattered through the file as installments written
// over the years are; the other rows are former customers' installments due over the ten years
// before December 2025, every fiftieth left open.
void writeLedger(qint64 rows) {
    const qint64 fixed = kCustomers * kInstallmentsEach;
    Database db = Database::open(FeeInstallmentRecord::kFile);
    Transaction transaction(db);
    db.execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1), "
        "r(i, j) AS (SELECT i, CASE WHEN i % (?1 / ?2) = 0 AND i / (?1 / ?2) <= ?2 "
        "                           THEN i / (?1 / ?2) - 1 END FROM n), "
        "c(i, j, k, m) AS (SELECT i, j, j % ?3, j / ?3 FROM r) "
        "INSERT INTO cada (cd, nome, data, refe, valor, status) "
        "SELECT printf('%06d', i), "
        "  CASE WHEN j IS NULL THEN printf('ANTIGO %05d', i % 20000) "
        "       ELSE printf('MENSALISTA %03d', k + 1) END, "
        "  CASE WHEN j IS NULL "
        "       THEN date(?4, '-3650 days', '+' || ((i - 1) * 3650 / ?1) || ' days') "
        "       ELSE date(?4, '+' || m || ' months', '+' || (k % 28) || ' days') END, "
        "  'Mensalidade', "
        "  CASE WHEN j IS NULL THEN printf('%d,00', 80 + i % 100) "
        "       ELSE printf('%d,00', 100 + (k % 5) * 25) END, "
        "  CASE WHEN j IS NULL THEN CASE WHEN i % 50 = 0 THEN 'Em aberto' ELSE 'Pago' END "
        "       WHEN m = 3 THEN CASE WHEN k % 3 <> 0 THEN 'Em aberto' ELSE 'Pago' END "
        "       WHEN m = 2 THEN CASE WHEN k % 4 = 0 THEN 'Em aberto' ELSE 'Pago' END "
        "       ELSE 'Pago' END "
        "FROM c",
        {rows, fixed, kCustomers, ptbr::isoDate(kFirstInstallmentMonth)});
    transaction.commit();
}

// The counted gate entries with so many rows: every step-th row (step = rows / 400) is one of
// the customers' 400 entries of the current month; the other rows are entries over the ten years
// before it, half of them of the current customers' plates, half of former customers' plates.
void writeEntries(qint64 rows) {
    const qint64 fixed = kCustomers * kEntriesEach;
    const QDate monthStart(kToday.year(), kToday.month(), 1);
    Database db = Database::open(kMonthlyEntriesFile);
    Transaction transaction(db);
    db.execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1), "
        "r(i, j) AS (SELECT i, CASE WHEN i % (?1 / ?2) = 0 AND i / (?1 / ?2) <= ?2 "
        "                           THEN i / (?1 / ?2) - 1 END FROM n) "
        "INSERT INTO cada (data, entrada, placa, qt) "
        "SELECT CASE WHEN j IS NULL "
        "            THEN date(?4, '-3650 days', '+' || ((i - 1) * 3650 / ?1) || ' days') "
        "            ELSE date(?4, '+' || (CASE j / ?3 WHEN 0 THEN ?5 WHEN 1 THEN ?6 "
        "                                  WHEN 2 THEN ?7 ELSE ?8 END - 1) || ' days') END, "
        "  '08:00', "
        "  CASE WHEN j IS NOT NULL THEN printf('MEN%04d', j % ?3 + 1) "
        "       WHEN i % 2 = 0 THEN printf('MEN%04d', (i / 2) % ?3 + 1) "
        "       ELSE printf('ANT%05d', i % 30000) END, "
        "  1 FROM r",
        {rows, fixed, kCustomers, ptbr::isoDate(monthStart), kEntryDays[0], kEntryDays[1],
         kEntryDays[2], kEntryDays[3]});
    transaction.commit();
}

QString folderWith(qint64 rows) {
    return bench::installedFolder(rows, [&] {
        writeCustomers();
        writeLedger(rows);
        writeEntries(rows);
    });
}

void useFolder(benchmark::State& state) {
    ProgramFolder::set(folderWith(state.range(0)));
}

void expectRows(benchmark::State& state, qsizetype rows, qsizetype expected) {
    if (rows != expected) state.SkipWithError("unexpected number of rows");
}

void BM_DueToday(benchmark::State& state) {
    useFolder(state);
    for (auto _ : state) {
        const auto rows = DueDateList::dueOn(kToday);
        expectRows(state, rows.size(), customersDueOn(kToday));
        benchmark::DoNotOptimize(rows);
    }
}

void BM_DueInLastFourDays(benchmark::State& state) {
    useFolder(state);
    for (auto _ : state) {
        const auto rows = DueDateList::dueInLastFourDays(kToday);
        expectRows(state, rows.size(), customersDueInLastFourDays());
        benchmark::DoNotOptimize(rows);
    }
}

// The open installments due in the current month.
void BM_OpenInstallmentsOfMonth(benchmark::State& state) {
    useFolder(state);
    const QDate from(kToday.year(), kToday.month(), 1);
    const QDate to = from.addMonths(1).addDays(-1);
    for (auto _ : state) {
        const auto rows = DueDateList::openInstallments(from, to);
        expectRows(state, rows.size(), openInMarch());
        benchmark::DoNotOptimize(rows);
    }
}

// The register shows a chosen customer: the installments grid, the plates and the record.
void BM_RegisterCustomerInstallments(benchmark::State& state) {
    useFolder(state);
    int k = 0;
    for (auto _ : state) {
        const auto rows = MonthlyRegister::installments(customerName(k++ % kCustomers));
        expectRows(state, rows.size(), kInstallmentsEach);
        benchmark::DoNotOptimize(rows);
    }
}

void BM_RegisterFind(benchmark::State& state) {
    useFolder(state);
    int k = 0;
    for (auto _ : state) {
        const auto record = MonthlyRegister::find(customerName(k++ % kCustomers));
        if (!record) state.SkipWithError("customer not found");
        benchmark::DoNotOptimize(record);
    }
}

void BM_RegisterNames(benchmark::State& state) {
    useFolder(state);
    for (auto _ : state) {
        const auto names = MonthlyRegister::names();
        expectRows(state, names.size(), kCustomers);
        benchmark::DoNotOptimize(names);
    }
}

void BM_RegisterAll(benchmark::State& state) {
    useFolder(state);
    for (auto _ : state) {
        const auto records = MonthlyRegister::all();
        expectRows(state, records.size(), kCustomers);
        benchmark::DoNotOptimize(records);
    }
}

// The receipt window's installments of the chosen customer.
void BM_ReceiptOpenInstallments(benchmark::State& state) {
    useFolder(state);
    int k = 0;
    for (auto _ : state) {
        const int customer = k++ % kCustomers;
        const auto rows = FeeReceipts::openInstallments(customerName(customer));
        expectRows(state, rows.size(), openInstallmentsOf(customer));
        benchmark::DoNotOptimize(rows);
    }
}

// The gate desk's monthly panel, read at every entry of a monthly customer's plate.
void BM_PanelEntriesThisMonth(benchmark::State& state) {
    useFolder(state);
    int k = 0;
    for (auto _ : state) {
        const int entries = PlateLookup::entriesThisMonth(customerPlate(k++ % kCustomers), kToday);
        expectRows(state, entries, kEntriesEach);
        benchmark::DoNotOptimize(entries);
    }
}

void BM_PanelOpenInstallments(benchmark::State& state) {
    useFolder(state);
    int k = 0;
    for (auto _ : state) {
        const int customer = k++ % kCustomers;
        const auto rows = PlateLookup::openInstallments(customerName(customer), kToday);
        expectRows(state, rows.size(), openInstallmentsOf(customer));
        benchmark::DoNotOptimize(rows);
    }
}

void BM_Panel(benchmark::State& state) {
    useFolder(state);
    int k = 0;
    for (auto _ : state) {
        const int customer = k++ % kCustomers;
        const MonthlyPanel panel =
            PlateLookup::panel(customerPlate(customer), customerName(customer), kToday);
        expectRows(state, panel.installments.size(), openInstallmentsOf(customer));
        expectRows(state, panel.entriesThisMonth, kEntriesEach);
        benchmark::DoNotOptimize(panel);
    }
}

// Runs last for each size: a new customer with one plate and two installments, numbered after
// the highest stored number.
void BM_SaveNewCustomer(benchmark::State& state) {
    useFolder(state);
    int k = 0;
    for (auto _ : state) {
        MonthlyCustomerRecord record;
        record.name = QString("NOVO %1").arg(k, 6, 10, QChar('0'));
        record.dueDay = "10";
        record.fee = "150,00";
        record.status = "ATIVO";
        record.plate = QString("NOV%1").arg(k++ % 10000, 4, 10, QChar('0'));
        const auto outcome = MonthlyRegister::save(
            record, {{record.plate, "UNO"}},
            {{QString(), "10/03/2026", "150,00", FeeInstallmentRecord::kOpen},
             {QString(), "10/04/2026", "150,00", FeeInstallmentRecord::kOpen}});
        benchmark::DoNotOptimize(outcome);
    }
}

}  // namespace

BENCHMARK(BM_DueToday)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DueInLastFourDays)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenInstallmentsOfMonth)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RegisterCustomerInstallments)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RegisterFind)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RegisterNames)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RegisterAll)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReceiptOpenInstallments)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PanelEntriesThisMonth)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PanelOpenInstallments)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Panel)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveNewCustomer)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return zelvora::bench::runOverFolders(argc, argv, [](int rows) { folderWith(rows); });
}
