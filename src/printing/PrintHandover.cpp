#include "printing/PrintHandover.h"

#include <QFile>

#include "printing/PrintServer.h"

namespace zelvora {

namespace {

#ifdef ZELVORA_HAVE_CUPS
// The job goes to CUPS as Qt's own print engine sends it: the queue's name without an instance,
// the page by its printer's name for it, landscape pages marked so.
class CupsHandover : public PrintHandover {
  public:
    bool submit(const PrintJob& job, const std::function<void()>& working) override {
        QFile file(job.file);
        if (!file.open(QIODevice::ReadOnly)) return false;
        return PrintServer::submit(
            {job.printer.section('/', 0, 0), job.title, PrintServer::Job::Format::Pdf,
             job.layout.pageSize().key(), job.layout.orientation() == QPageLayout::Landscape,
             file.readAll()},
            working);
    }
};
#else
// No print system to hand a file to: nothing is handed over (printOnSystem prints through Qt).
class CupsHandover : public PrintHandover {
  public:
    bool submit(const PrintJob&, const std::function<void()>&) override { return false; }
};
#endif

CupsHandover g_cups;
PrintHandover* g_handover = &g_cups;

}  // namespace

bool PrintHandover::available() {
#ifdef ZELVORA_HAVE_CUPS
    return true;
#else
    return false;
#endif
}

PrintHandover& PrintHandover::current() {
    return *g_handover;
}

void PrintHandover::install(PrintHandover* handover) {
    g_handover = handover ? handover : &g_cups;
}

}  // namespace zelvora
