#pragma once

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <memory>

#include "app/Installation.h"
#include "core/ProgramFolder.h"

namespace zelvora::bench {

// The generated program folder of a size: the first call installs a fresh folder, makes it the
// program folder and runs fill() to generate its rows; later calls give the same folder.
inline QString installedFolder(qint64 size, const std::function<void()>& fill) {
    static std::map<qint64, std::unique_ptr<QTemporaryDir>> folders;
    auto& dir = folders[size];
    if (dir) return dir->path();
    dir = std::make_unique<QTemporaryDir>();
    Installation::install(dir->path(), InstallOptions{"bench-admin", "bench-delete"});
    ProgramFolder::set(dir->path());
    fill();
    return dir->path();
}

// The main() of the benchmarks over generated program folders: prepare(rows) builds the folder of
// each size before anything is timed, so generating it never counts. `App` is the application
// object (QGuiApplication where pages are drawn).
template <typename App = QCoreApplication, typename Prepare>
int runOverFolders(int argc, char** argv, Prepare prepare) {
    App app(argc, argv);
    prepare(1000);
    prepare(1000000);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace zelvora::bench
