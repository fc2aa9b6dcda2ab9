/*
 * Holds the one clock pointer that the whole program shares, set to the system clock until
 * install() replaces it.
 */
#include "core/Clock.h"

namespace zelvora {

namespace {
class SystemClock : public Clock {
  public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

SystemClock g_system;
Clock* g_clock = &g_system;
}  // namespace

Clock& Clock::current() {
    return *g_clock;
}
void Clock::install(Clock* clock) {
    g_clock = clock ? clock : &g_system;
}

}  // namespace zelvora
