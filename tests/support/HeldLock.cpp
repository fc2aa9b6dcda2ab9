/*
 * Runs a second connection on its own thread that takes a lock, reports it, and commits or rolls
 * back once told to let go. The two threads meet through one mutex and one condition variable:
 * held_ and done_ come out of the thread, letGo_ goes into it.
 */
#include "support/HeldLock.h"

#include <gtest/gtest.h>

namespace zelvora::test {

HeldLock::HeldLock(const QString& path, Hold hold, std::function<void(Database&)> inside) {
    thread_ = std::thread([this, path, hold, inside = std::move(inside)] {
        try {
            Database db = Database::openPath(path);
            db.execute(hold == Hold::Everything ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE");
            if (inside) inside(db);
            std::unique_lock lock(mutex_);
            held_ = true;
            changed_.notify_all();
            changed_.wait(lock, [this] { return letGo_; });
            if (inside)
                db.commit();
            else
                db.rollback();
        } catch (const std::exception& e) {
            std::lock_guard lock(mutex_);
            failure_ = QString::fromStdString(e.what());
        }
        // The connection went out of scope with the try block, so done_ is announced only after it
        // is destroyed.
        std::lock_guard lock(mutex_);
        done_ = true;
        changed_.notify_all();
    });
    std::unique_lock lock(mutex_);
    // done_ ends this wait too, since a thread that fails before holding the file never sets
    // held_.
    changed_.wait(lock, [this] { return held_ || done_; });
    EXPECT_TRUE(held_) << "the file could not be held: " << failure_.toStdString();
}

void HeldLock::release() {
    {
        std::unique_lock lock(mutex_);
        letGo_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return done_; });
    }
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
    std::lock_guard lock(mutex_);
    EXPECT_EQ(failure_, QString()) << "the station holding the file failed";
}

bool HeldLock::released() const {
    std::lock_guard lock(mutex_);
    return done_;
}

}  // namespace zelvora::test
