#pragma once

#include <QString>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "data/Database.h"

namespace zelvora::test {

// Another station holding a data file, from a thread of its own, until told to let go: its write
// lock (others still read the file, as while a station posts or a piece of the upgrade runs) or the
// whole file (nobody reads it either, as while a long write spills into the file or commits).
// `inside` runs in the held transaction (say, posting an entry), which is then committed when let
// go; without it the transaction is rolled back. The constructor returns once the file is held;
// the test fails when it could not be taken.
class HeldLock {
  public:
    enum class Hold { Writes, Everything };

    HeldLock(const QString& path, Hold hold, std::function<void(Database&)> inside = {});
    ~HeldLock() { release(); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

    // Lets go (commits what `inside` wrote) and waits until the file is free; safe to call again.
    void release();
    bool released() const;

  private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    bool letGo_ = false;
    bool done_ = false;
    QString failure_;
    std::thread thread_;
};

}  // namespace zelvora::test
