#pragma once

#include <QDateTime>

namespace zelvora {

// The current date and time. Production reads the system clock; tests install a fixed one.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;

    QDate today() const { return now().date(); }
    QTime time() const { return now().time(); }

    static Clock& current();
    // Installs a clock (not owned); nullptr restores the system clock.
    static void install(Clock* clock);
};

}  // namespace zelvora
