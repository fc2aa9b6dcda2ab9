#include "printing/PrintServer.h"

#include "core/WorkBeside.h"
#include "printing/PrintDeadlines.h"

#ifdef ZELVORA_HAVE_CUPS
#include <cups/cups.h>

#include <algorithm>
#include <chrono>
#endif

namespace zelvora::PrintServer {

#ifdef ZELVORA_HAVE_CUPS

namespace {

using SteadyClock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Where the server is. libcups keeps its settings per thread: they are read on the calling thread
// (where CUPS_SERVER, client.conf or cupsSetServer set them) and handed to the worker.
struct Address {
    QByteArray host;
    int port = 0;
    http_encryption_t encryption = HTTP_ENCRYPTION_IF_REQUESTED;

    static Address current() { return {cupsServer(), ippPort(), cupsEncryption()}; }
};

// How often a wait that goes on asks whether the deadline has passed.
constexpr double kAskEverySeconds = 0.05;

// No password is asked on a terminal: a server that wants one refuses the ask.
const char* noPassword(const char*, http_t*, const char*, const char*, void*) {
    return nullptr;
}

// A connection to the server all of whose waits end by `deadline`: a wait that runs past it makes
// the libcups call that waits fail.
class Connection {
  public:
    Connection(const Address& server, milliseconds connect, SteadyClock::time_point deadline)
        : deadline_(deadline) {
        cupsSetPasswordCB2(noPassword, nullptr);
        // Made without connecting (a timeout of 0), then connected within the connection
        // deadline.
        http_ = httpConnect2(server.host.constData(), server.port, nullptr, AF_UNSPEC,
                             server.encryption, 1, 0, nullptr);
        if (!http_) return;
        const auto started = SteadyClock::now();
        const auto allowed =
            std::min(connect, std::chrono::duration_cast<milliseconds>(deadline - started));
        if (allowed.count() > 0 && httpReconnect2(http_, int(allowed.count()), nullptr) == 0) {
            httpSetTimeout(http_, kAskEverySeconds, &Connection::goOn, this);
            return;
        }
        // libcups gives every failure the same reason: one well before the connection deadline
        // is a refusal (no socket, no one listening), one that took all of it a server that did
        // not take the connection.
        absent_ = SteadyClock::now() - started < allowed / 2;
        httpClose(http_);
        http_ = nullptr;
    }
    ~Connection() {
        if (http_) httpClose(http_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    http_t* http() const { return http_; }
    // Nothing listens where the server should be.
    bool absent() const { return absent_; }

  private:
    static int goOn(http_t*, void* self) {
        return SteadyClock::now() < static_cast<Connection*>(self)->deadline_ ? 1 : 0;
    }

    SteadyClock::time_point deadline_;
    http_t* http_ = nullptr;
    bool absent_ = false;
};

State checkOn(const Address& server, const PrintDeadlines& deadlines) {
    const Connection connection(server, deadlines.connect, SteadyClock::now() + deadlines.whole);
    if (!connection.http()) return connection.absent() ? State::Absent : State::Silent;
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_DEFAULT);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "printer-name");
    // Any answer will do, "no default printer" too: the server is there and answers.
    ipp_t* response = cupsDoRequest(connection.http(), request, "/");
    if (!response) return State::Silent;
    ippDelete(response);
    return State::Answers;
}

// Creates a job on `queue` with the options and gives its number (0: none). The request is made
// here, as libcups made it before 2.2: its cupsCreateJob first looks the queue up on a connection
// of its own, which waits on a silent server without a bound.
int createJob(http_t* http, const QByteArray& queue, const QByteArray& title, int count,
              cups_option_t* options) {
    const QByteArray resource = "/printers/" + queue;
    char uri[HTTP_MAX_URI];
    httpAssembleURI(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                    resource.constData());
    ipp_t* request = ippNewRequest(IPP_OP_CREATE_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    if (!title.isEmpty())
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr,
                     title.constData());
    cupsEncodeOptions2(request, count, options, IPP_TAG_OPERATION);
    cupsEncodeOptions2(request, count, options, IPP_TAG_JOB);
    ipp_t* response = cupsDoRequest(http, request, resource.constData());
    if (!response) return 0;
    int id = 0;
    ipp_attribute_t* number = ippFindAttribute(response, "job-id", IPP_TAG_INTEGER);
    if (number && ippGetStatusCode(response) <= IPP_STATUS_OK_EVENTS_COMPLETE)
        id = ippGetInteger(number, 0);
    ippDelete(response);
    return id;
}

// Ends the document and waits for the server to confirm it, as cupsFinishDocument does; that one
// gives libcups's last status, which an answer that never came leaves as the job's creation left
// it (successful): here only an answer that came counts.
bool finishDocument(http_t* http, const QByteArray& queue) {
    if (httpWrite2(http, "", 0) < 0) return false;
    ipp_t* response = cupsGetResponse(http, ("/printers/" + queue).constData());
    if (!response) return false;
    const bool confirmed = ippGetStatusCode(response) <= IPP_STATUS_OK_EVENTS_COMPLETE;
    ippDelete(response);
    return confirmed;
}

// Cancels job `id` of `queue` on a connection of its own: the one the job went on may be in the
// middle of a request.
void cancel(const Address& server, const QByteArray& queue, int id, milliseconds within) {
    const Connection connection(server, within, SteadyClock::now() + within);
    if (connection.http()) cupsCancelJob2(connection.http(), queue.constData(), id, 0);
}

bool submitOn(const Address& server, const PrintDeadlines& deadlines, const Job& job) {
    const Connection connection(server, deadlines.connect, SteadyClock::now() + deadlines.whole);
    http_t* http = connection.http();
    if (!http) return false;
    QByteArray queue = job.queue.toUtf8();
    if (queue.isEmpty()) {
        const char* byDefault = cupsGetDefault2(http);
        if (!byDefault) return false;
        queue = byDefault;
    }
    const QByteArray title = job.title.toUtf8();
    const QByteArray media = job.media.toUtf8();
    int count = 0;
    cups_option_t* options = nullptr;
    if (!media.isEmpty()) count = cupsAddOption("media", media.constData(), count, &options);
    if (job.landscape) count = cupsAddOption("landscape", "", count, &options);
    const int id = createJob(http, queue, title, count, options);
    cupsFreeOptions(count, options);
    if (id <= 0) return false;
    const char* format = job.format == Job::Format::Pdf ? CUPS_FORMAT_PDF : CUPS_FORMAT_RAW;
    const bool sent = cupsStartDocument(http, queue.constData(), id, title.constData(), format,
                                        1) == HTTP_STATUS_CONTINUE &&
                      cupsWriteRequestData(http, job.document.constData(),
                                           size_t(job.document.size())) == HTTP_STATUS_CONTINUE &&
                      finishDocument(http, queue);
    if (!sent) cancel(server, queue, id, deadlines.connect);
    return sent;
}

}  // namespace

State check(const std::function<void()>& working) {
    const Address server = Address::current();
    const PrintDeadlines deadlines = PrintDeadlines::current();
    return runBeside(working, [server, deadlines] { return checkOn(server, deadlines); });
}

bool submit(const Job& job, const std::function<void()>& working) {
    const Address server = Address::current();
    const PrintDeadlines deadlines = PrintDeadlines::current();
    return runBeside(working,
                     [&job, server, deadlines] { return submitOn(server, deadlines, job); });
}

#else

State check(const std::function<void()>&) {
    return State::Answers;
}

bool submit(const Job&, const std::function<void()>&) {
    return false;
}

#endif

}  // namespace zelvora::PrintServer
