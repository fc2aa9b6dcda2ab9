#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <utility>

namespace zelvora {

// How often the caller is told while work runs beside it.
inline constexpr std::chrono::milliseconds kTellWhileWorkingEvery{20};

// Runs `work` on a thread of its own while the calling thread calls `tell` again and again (every
// few hundredths of a second) until the work ends, so that the caller keeps its window painted
// through one step that lasts seconds: a statement over a whole book, or a wait for a file that
// another station holds. Gives what the work gives and throws what it throws, on the calling
// thread. The work opens its own connections, which live and die on its thread. Without `tell`
// the work runs on the calling thread.
template <typename Work>
auto runBeside(const std::function<void()>& tell, Work work) {
    if (!tell) return work();
    auto done = std::async(std::launch::async, std::move(work));
    while (done.wait_for(kTellWhileWorkingEvery) != std::future_status::ready) tell();
    return done.get();
}

}  // namespace zelvora
