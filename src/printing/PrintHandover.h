#pragma once

#include <QPageLayout>
#include <QString>
#include <functional>

namespace zelvora {

// One whole printout, drawn to a PDF file, as it is handed to the print system.
struct PrintJob {
    QString printer;     // the queue's name
    QString file;        // the PDF file holding every page
    QString title;       // the job's name in the queue
    QPageLayout layout;  // the page and orientation the pages were laid out on
};

// Hands a finished printout to the print system in one piece and says whether the system took it:
// a print the operator stopped was never handed over, and a queue that refuses jobs or a print
// server that is gone or does not answer in time is reported instead of passed over. Production
// hands the file to CUPS (PrintServer: a bounded connection, the wait beside the screen), with the
// page the document was laid out on; tests record the jobs.
class PrintHandover {
  public:
    virtual ~PrintHandover() = default;
    // True when the print system accepted the job (it gave it a number and took its document
    // whole); the calling thread calls `working` again and again while it waits on the system.
    virtual bool submit(const PrintJob& job, const std::function<void()>& working) = 0;

    // False on a system where printouts go to the printer through Qt's own print engine.
    static bool available();
    static PrintHandover& current();
    // Installs a hand-over (not owned); nullptr restores the real one.
    static void install(PrintHandover* handover);
};

}  // namespace zelvora
