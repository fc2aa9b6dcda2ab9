#include "printing/PrintHandover.h"

#include <QByteArray>
#include <QList>

#ifdef ZELVORA_HAVE_CUPS
#include <cups/cups.h>
#endif

namespace zelvora {

namespace {

#ifdef ZELVORA_HAVE_CUPS
// The job goes to CUPS as Qt's own print engine sends it: the queue's name without an instance,
// the page by its printer's name for it, landscape pages marked so.
class CupsHandover : public PrintHandover {
  public:
    bool submit(const PrintJob& job) override {
        const QByteArray queue = job.printer.section('/', 0, 0).toLocal8Bit();
        const QByteArray file = job.file.toLocal8Bit();
        const QByteArray title = job.title.toLocal8Bit();
        const QByteArray media = job.layout.pageSize().key().toLocal8Bit();
        int count = 0;
        cups_option_t* options = nullptr;
        if (!media.isEmpty()) count = cupsAddOption("media", media.constData(), count, &options);
        if (job.layout.orientation() == QPageLayout::Landscape)
            count = cupsAddOption("landscape", "", count, &options);
        const int id =
            cupsPrintFile(queue.constData(), file.constData(), title.constData(), count, options);
        cupsFreeOptions(count, options);
        return id > 0;
    }
};
#else
// No print system to hand a file to: nothing is handed over (printOnSystem prints through Qt).
class CupsHandover : public PrintHandover {
  public:
    bool submit(const PrintJob&) override { return false; }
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
