#pragma once

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>

#include "app/Installation.h"
#include "core/ProgramFolder.h"

namespace zelvora::bench {

// A line of /proc/self/status ("VmRSS": resident now, "VmHWM": the peak since the last reset), in
// megabytes; 0 where it cannot be read.
inline double residentMb(const char* field) {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return 0;
    char line[256];
    long kb = 0;
    const size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, field, length) == 0 && line[length] == ':')
            kb = std::atol(line + length + 1);
    std::fclose(status);
    return double(kb) / 1024.0;
}

// Makes the process's peak start again from what is resident now, so that generating the folders
// does not count.
inline void resetPeakMemory() {
    if (std::FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", refs);
        std::fclose(refs);
    }
}

// The process's peak resident memory since the last reset, in megabytes.
inline double peakMemoryMb() {
    return residentMb("VmHWM");
}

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

// Copies the files of a generated program folder into `to`, for a run that changes them.
inline void copyFolder(const QString& from, const QString& to) {
    for (const QString& name : QDir(from).entryList(QDir::Files))
        QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name));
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
