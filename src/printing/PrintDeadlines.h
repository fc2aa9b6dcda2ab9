#pragma once

#include <chrono>

namespace zelvora {

// How long the program waits on a printer before it calls the print failed. A print server that
// is alive but answers nothing (a hung print service, a remote server behind a dead link) and a
// port that stops taking bytes (a receipt printer out of paper, a pipe no one reads) cost the
// operator these seconds, under the wait pointer, and then the usual failure message.
struct PrintDeadlines {
    // To reach the print server.
    std::chrono::milliseconds connect{5000};
    // For one whole ask of the print server (a check, a job and its document), the connection
    // included.
    std::chrono::milliseconds whole{30000};
    // For a raw port to take bytes again: a port that takes nothing for this long fails the job.
    std::chrono::milliseconds port{10000};

    static PrintDeadlines current();
    // Sets the deadlines (tests shorten them) before a print starts.
    static void set(const PrintDeadlines& deadlines);
};

}  // namespace zelvora
