#pragma once

#include <benchmark/benchmark.h>

#include <QDate>
#include <QElapsedTimer>
#include <algorithm>
#include <atomic>
#include <thread>

#include "data/DbError.h"
#include "ledger/CashBook.h"

namespace zelvora::bench {

// Another station posting cash entries dated `day` one after the other, from a thread of its own
// with the production busy timeout, from its construction until stop(): the entries posted, those
// refused as busy, and the longest it waited for one entry.
class PostingStation {
  public:
    explicit PostingStation(const QDate& day) {
        thread_ = std::thread([this, day] {
            CashEntryRecord e;
            e.date = day;
            e.operation = CashBook::kCredit;
            e.amount = Money::fromReais(4);
            e.history = QString("ENTRADA");
            while (!stopped_) {
                QElapsedTimer wait;
                wait.start();
                try {
                    CashBook::append(e);
                    ++posted_;
                } catch (const DbError&) {
                    ++refused_;
                }
                longestWaitMs_ = std::max(longestWaitMs_, wait.nsecsElapsed() / 1e6);
            }
        });
    }
    ~PostingStation() { stop(); }
    PostingStation(const PostingStation&) = delete;
    PostingStation& operator=(const PostingStation&) = delete;

    void stop() {
        stopped_ = true;
        if (thread_.joinable()) thread_.join();
    }
    // Read once stopped.
    int posted() const { return posted_; }
    int refused() const { return refused_; }
    double longestWaitMs() const { return longestWaitMs_; }

  private:
    std::atomic<bool> stopped_{false};
    int posted_ = 0;
    int refused_ = 0;
    double longestWaitMs_ = 0;
    std::thread thread_;
};

// What the stations posting beside the runs of one benchmark met, over all its runs: the longest
// wait for one entry (`longest_wait_ms`), the entries refused as busy (`refused`) and those posted
// (`posted`).
struct StationTally {
    double longestWaitMs = 0;
    int refused = 0;
    int posted = 0;

    // Stops the station and adds what it met.
    void add(PostingStation& station) {
        station.stop();
        longestWaitMs = std::max(longestWaitMs, station.longestWaitMs());
        refused += station.refused();
        posted += station.posted();
    }
    void report(benchmark::State& state) const {
        state.counters["longest_wait_ms"] = longestWaitMs;
        state.counters["refused"] = refused;
        state.counters["posted"] = posted;
    }
};

}  // namespace zelvora::bench
