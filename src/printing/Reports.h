#pragma once

#include "printing/Report.h"

namespace zelvora {

// The A4 reports channel. Screens describe a report and hand it over; production lays it out and
// shows it in a preview where the operator prints it or saves it as a PDF. Tests record the
// reports.
class Reports {
  public:
    virtual ~Reports() = default;
    // Shows the report; false when it could not be shown (the operator was told).
    virtual bool show(const Report& report) = 0;

    static Reports& current();
    // Installs a channel (not owned); nullptr restores the preview.
    static void install(Reports* reports);
};

}  // namespace zelvora
