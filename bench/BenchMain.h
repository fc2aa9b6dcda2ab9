#pragma once

#include <benchmark/benchmark.h>

#include <QCoreApplication>

namespace zelvora::bench {

// The main() of the benchmarks over generated program folders: prepare(rows) builds the folder of
// each size before anything is timed, so generating it never counts.
template <typename Prepare>
int runOverFolders(int argc, char** argv, Prepare prepare) {
    QCoreApplication app(argc, argv);
    prepare(1000);
    prepare(1000000);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace zelvora::bench
