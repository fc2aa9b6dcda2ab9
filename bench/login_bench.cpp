// The login of the main window with 1 and 20 operators on file. The password alone identifies the
// operator, so a login verifies the typed password against every stored hash (memory-hard, with
// the production work factor); with 20 operators it should stay under 0.3 s.
//
//   cmake -S . -B build-bench -DZELVORA_BENCH=ON -DZELVORA_TESTS=OFF && cmake --build build-bench
//   build-bench/login_bench
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <map>
#include <memory>

#include "app/Installation.h"
#include "core/ProgramFolder.h"
#include "shell/operators/OperatorLogin.h"
#include "shell/operators/OperatorStore.h"
#include "shell/operators/PermissionLabels.h"

using namespace zelvora;

namespace {

QString passwordOf(int k) {
    return k == 0 ? QString("bench-admin") : QString("operador-%1").arg(k);
}

// A program folder with so many operators (the installation's first one included).
QString folderWith(int operators) {
    static std::map<int, std::unique_ptr<QTemporaryDir>> folders;
    auto& dir = folders[operators];
    if (dir) return dir->path();
    dir = std::make_unique<QTemporaryDir>();
    Installation::install(dir->path(), InstallOptions{passwordOf(0), "bench-delete"});
    ProgramFolder::set(dir->path());
    for (int k = 1; k < operators; ++k) {
        OperatorRecord record;
        record.name = QString("OPERADOR %1").arg(k);
        for (const QString& label : permission::all())
            record.rights << OperatorRight{label, permission::kRefused};
        if (OperatorStore::save(record, passwordOf(k)) != OperatorStore::SaveResult::Saved)
            return QString();
    }
    return dir->path();
}

void BM_Login(benchmark::State& state) {
    const int operators = int(state.range(0));
    const QString folder = folderWith(operators);
    if (folder.isEmpty()) {
        state.SkipWithError("operators not saved");
        return;
    }
    ProgramFolder::set(folder);
    const QString password = passwordOf(operators - 1);  // the operator stored last
    for (auto _ : state) {
        const LoginResult result = OperatorLogin::check(password);
        if (!result.found()) state.SkipWithError("operator not found");
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_Login)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
