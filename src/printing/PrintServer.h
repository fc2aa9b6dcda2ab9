#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace zelvora {

// The print server (CUPS: the one `cupsServer()` names, a socket or "host:port"), asked only over
// a connection of its own whose every wait is bounded (PrintDeadlines): a few seconds to connect,
// and a deadline for the whole ask after which it gives up. Each ask runs on a thread of its own
// while the calling thread calls `working` every few hundredths of a second (runBeside), so the
// screen's thread keeps its windows painted; nothing of Qt is touched on that thread. A build
// without CUPS has no server to ask.
namespace PrintServer {

enum class State {
    Answers,  // it answered (or there is no CUPS to ask: Qt asks the system's print service)
    Absent,   // nothing listens where it should be: no print service, so no printer
    Silent,   // it could not be reached or did not answer in time
};

// Asks the server for its default queue (CUPS-Get-Default) and says whether it answered. Qt's
// own printer lookup (QPrinter, QPrinterInfo, the print dialog) waits on the server without a
// bound: it is made only once the server has answered this.
State check(const std::function<void()>& working);

// One job for a queue, its document whole.
struct Job {
    enum class Format { Raw, Pdf };
    QString queue;  // empty: the server's default queue
    QString title;
    Format format = Format::Raw;  // Raw: the bytes go to the printer as they are
    QString media;                // the page's name for the printer; empty: the queue's own
    bool landscape = false;
    QByteArray document;
};

// Creates the job, sends its document and finishes it; true once the server gave the job a number
// and confirmed the whole document. A job whose document was not confirmed is cancelled (on a
// connection of its own, within the connection deadline), so nothing half-sent is printed.
bool submit(const Job& job, const std::function<void()>& working);

}  // namespace PrintServer

}  // namespace zelvora
