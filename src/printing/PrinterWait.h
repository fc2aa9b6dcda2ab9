#pragma once

#include <functional>

#include "shell/common/WorkProgress.h"

namespace zelvora {

// The operator's side of a wait on a printer (the print server, a port that may stop taking
// bytes): the wait pointer at once and, once the wait has lasted a moment, a window saying that
// the program waits for the printer; the open windows stay painted meanwhile, and what the
// operator types or clicks waits for the end. Give working() to the wait that runs beside the
// screen (runBeside).
class PrinterWait {
  public:
    PrinterWait();
    std::function<void()> working();

  private:
    WorkProgress progress_;
};

}  // namespace zelvora
