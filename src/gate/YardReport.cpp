#include "gate/YardReport.h"

namespace zelvora::YardReport {

void run(const GatePrintContext&, Screen) {}

}  // namespace zelvora::YardReport
