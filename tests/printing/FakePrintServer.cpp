/*
 * Stands in for a print service on the loopback interface. One thread accepts connections and
 * starts another for each, which reads HTTP requests in turn, decodes their IPP body, records them
 * and either answers or goes silent. Request records, open sockets and serving threads are shared
 * under one mutex, while the stop flag and the job counter are atomic. The destructor must wake
 * and join the threads before it closes the sockets they use.
 */
#include "printing/FakePrintServer.h"

#ifdef ZELVORA_HAVE_CUPS

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QtEndian>
#include <cstring>

namespace zelvora::test {

namespace {

// Reads until `count` bytes are in `into`; false at the end of the connection.
bool readSome(int fd, QByteArray& buffer) {
    // One recv takes whatever has arrived, from one byte up to 8192, so a caller needing more has
    // to loop. An orderly end (0) and an error (-1) both give false.
    char chunk[8192];
    const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0) return false;
    buffer.append(chunk, n);
    return true;
}

// Reads nothing when enough is already buffered, since another recv could block for good. Bytes
// beyond `count` stay in the buffer for the next reader.
bool fill(int fd, QByteArray& buffer, qsizetype count) {
    while (buffer.size() < count)
        if (!readSome(fd, buffer)) return false;
    return true;
}

// Takes one line ending in CRLF off the front of `buffer`.
bool takeLine(int fd, QByteArray& buffer, QByteArray& line) {
    qsizetype end;
    // The search covers the whole buffer after each read, so a CRLF split between two reads is
    // still found.
    while ((end = buffer.indexOf("\r\n")) < 0)
        if (!readSome(fd, buffer)) return false;
    line = buffer.left(end);
    buffer.remove(0, end + 2);
    return true;
}

// Reads one HTTP request's headers and body (by its length or in chunks).
bool readHttpRequest(int fd, QByteArray& buffer, QByteArray& body) {
    QByteArray line;
    if (!takeLine(fd, buffer, line)) return false;
    // Stays 0 without a Content-Length header, which gives an empty body.
    qsizetype length = 0;
    bool chunked = false;
    bool expectsContinue = false;
    while (takeLine(fd, buffer, line) && !line.isEmpty()) {
        const QByteArray lower = line.toLower();
        if (lower.startsWith("content-length:")) length = lower.mid(15).trimmed().toLongLong();
        if (lower.startsWith("transfer-encoding:") && lower.contains("chunked")) chunked = true;
        if (lower.startsWith("expect:") && lower.contains("100-continue")) expectsContinue = true;
    }
    // A client that sent this header may hold its body back until it gets the interim answer, so
    // the answer has to go out before the body is read.
    if (expectsContinue) {
        static const char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";
        ::send(fd, kContinue, sizeof kContinue - 1, MSG_NOSIGNAL);
    }
    body.clear();
    if (!chunked) {
        if (!fill(fd, buffer, length)) return false;
        body = buffer.left(length);
        buffer.remove(0, length);
        return true;
    }
    for (;;) {
        if (!takeLine(fd, buffer, line)) return false;
        // The size is hexadecimal and may carry an extension after a semicolon: "1a;x" means 26
        // data bytes. With the CRLF that closes the chunk, 28 bytes are awaited and removed, but
        // only 26 reach the body.
        const qsizetype size = line.split(';').first().trimmed().toLongLong(nullptr, 16);
        if (size == 0) return takeLine(fd, buffer, line);  // the empty trailer
        if (!fill(fd, buffer, size + 2)) return false;
        body.append(buffer.left(size));
        buffer.remove(0, size + 2);
    }
}

quint16 u16(const QByteArray& data, qsizetype at) {
    return qFromBigEndian<quint16>(data.constData() + at);
}

// The request's operation, the attributes the tests look at, and the document after them.
FakePrintServer::Request parseIpp(const QByteArray& body, quint32& requestId) {
    // Bytes 2-3 hold the operation, 4-7 the request id, and the attributes start at 8. A body
    // shorter than that leaves `requestId` untouched and the operation 0.
    FakePrintServer::Request request;
    if (body.size() < 8) return request;
    request.operation = u16(body, 2);
    requestId = qFromBigEndian<quint32>(body.constData() + 4);
    qsizetype at = 8;
    QByteArray name;
    while (at < body.size()) {
        // Read as unsigned, so that a tag from 0x80 up is not taken for a negative number, which
        // would pass for a group's start.
        const int tag = quint8(body[at++]);
        if (tag == 0x03) break;    // end of the attributes
        if (tag < 0x10) continue;  // a group's start
        const int nameLength = u16(body, at);
        at += 2;
        // An empty name marks a further value of the previous attribute. The old name is kept for
        // it, so the attribute is listed once and the last value wins in the text fields below.
        if (nameLength) name = body.mid(at, nameLength);
        at += nameLength;
        const int valueLength = u16(body, at);
        at += 2;
        const QByteArray value = body.mid(at, valueLength);
        at += valueLength;
        if (nameLength) request.attributes << QString::fromUtf8(name);
        if (name == "printer-uri") request.printerUri = QString::fromUtf8(value);
        if (name == "document-format") request.format = QString::fromUtf8(value);
        if (name == "job-name") request.jobName = QString::fromUtf8(value);
        if (name == "media") request.media = QString::fromUtf8(value);
        if (name == "job-id" && value.size() == 4)
            request.jobId = qFromBigEndian<qint32>(value.constData());
    }
    // `at` now stands just past the end tag, so the rest is the document, empty if none was sent.
    request.document = body.mid(at);
    return request;
}

// Writes the layout parseIpp reads: tag, name length, name, value length, value. A job-id of 41
// takes 1 + 2 + 6 + 2 + 4 = 15 bytes, the last one 0x29.
void attribute(QByteArray& out, int tag, const QByteArray& name, const QByteArray& value) {
    out.append(char(tag));
    char length[2];
    qToBigEndian<quint16>(quint16(name.size()), length);
    out.append(length, 2);
    out.append(name);
    qToBigEndian<quint16>(quint16(value.size()), length);
    out.append(length, 2);
    out.append(value);
}

QByteArray integer(qint32 value) {
    QByteArray bytes(4, '\0');
    qToBigEndian<qint32>(value, bytes.data());
    return bytes;
}

// Every operation gets a success status. The request's own id is sent back so that the client can
// match the answer to it.
QByteArray ippAnswer(quint32 requestId, int operation, int jobId) {
    QByteArray out;
    // The explicit length is needed because the literal contains zero bytes, at which a plain
    // append would stop.
    out.append("\x02\x00\x00\x00", 4);  // IPP 2.0, successful-ok
    out.append(integer(qint32(requestId)));
    out.append('\x01');
    attribute(out, 0x47, "attributes-charset", "utf-8");
    attribute(out, 0x48, "attributes-natural-language", "en");
    if (operation == FakePrintServer::kGetDefault ||
        operation == FakePrintServer::kGetPrinterAttributes) {
        out.append('\x04');
        attribute(out, 0x42, "printer-name", "rolo");
        attribute(out, 0x45, "printer-uri-supported", "ipp://localhost/printers/rolo");
        attribute(out, 0x23, "printer-state", integer(3));  // idle
        attribute(out, 0x22, "printer-is-accepting-jobs", QByteArray(1, '\x01'));
    }
    if (operation == FakePrintServer::kCreateJob) {
        out.append('\x02');
        attribute(out, 0x21, "job-id", integer(jobId));
    }
    out.append('\x03');
    // The connection stays open after an answer, so the client relies on Content-Length, which
    // counts the IPP bytes alone, to find its end.
    return "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: " +
           QByteArray::number(out.size()) + "\r\n\r\n" + out;
}

}  // namespace

FakePrintServer::FakePrintServer(int silentFrom) : silentFrom_(silentFrom) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so the port is 0 and the system picks a free one; getsockname reads it back below.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 16);
    socklen_t size = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    // A server that never answers does not even take the connection off the queue: the system
    // completes it, as it does for a stopped print service.
    if (silentFrom_ != kEveryOperation) acceptor_ = std::thread([this] { acceptLoop(); });
}

FakePrintServer::~FakePrintServer() {
    // Set before the shutdown, so that a loop woken by it also sees the flag. Once the acceptor is
    // joined, no connection or thread can be added.
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    if (acceptor_.joinable()) acceptor_.join();
    {
        // The lock ends with this block: a serving thread may still need it in keep(), and joining
        // while holding it would deadlock.
        std::lock_guard lock(mutex_);
        for (int fd : connections_) ::shutdown(fd, SHUT_RDWR);
    }
    for (std::thread& thread : threads_) thread.join();
    // Closed only after the joins, as a descriptor closed earlier could be reused by the system
    // while a thread still reads from it.
    for (int fd : connections_) ::close(fd);
    ::close(listener_);
}

QByteArray FakePrintServer::address() const {
    return "127.0.0.1:" + QByteArray::number(port_);
}

QList<FakePrintServer::Request> FakePrintServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

QList<int> FakePrintServer::operations() const {
    QList<int> list;
    // requests() takes the lock and returns a copy; holding the mutex here as well would deadlock,
    // as it is not recursive.
    for (const Request& request : requests()) list << request.operation;
    return list;
}

void FakePrintServer::acceptLoop() {
    while (!stopping_) {
        const int fd = ::accept(listener_, nullptr, nullptr);
        if (fd < 0) return;
        std::lock_guard lock(mutex_);
        connections_.push_back(fd);
        threads_.emplace_back([this, fd] { serve(fd); });
    }
}

void FakePrintServer::keep(const Request& request) {
    if (request.operation == kGetPrinterAttributes) return;
    std::lock_guard lock(mutex_);
    requests_.append(request);
}

void FakePrintServer::serve(int fd) {
    // Lives across requests because a read may already bring in the start of the next one.
    QByteArray buffer;
    QByteArray body;
    bool silent = false;
    while (!stopping_ && readHttpRequest(fd, buffer, body)) {
        quint32 requestId = 0;
        Request request = parseIpp(body, requestId);
        // Recorded before the answer goes out, so a client that has its answer finds the request
        // in requests(). Unanswered ones are recorded too.
        keep(request);
        // Silence belongs to one connection. With kSendDocument, Create-Job is still answered,
        // then Send-Document and whatever follows it here are not, while a new connection is
        // answered until it sends that operation too.
        if (silent || request.operation == silentFrom_) {
            silent = true;  // read on, answer nothing
            continue;
        }
        // Only Create-Job uses up a number, so the first two jobs get 41 and 42, even on different
        // connections.
        const int jobId = request.operation == kCreateJob ? nextJob_++ : 0;
        const QByteArray answer = ippAnswer(requestId, request.operation, jobId);
        ::send(fd, answer.constData(), size_t(answer.size()), MSG_NOSIGNAL);
    }
    // A silent server keeps the connection open until it goes.
    while (silent && !stopping_ && readSome(fd, buffer)) {
    }
}

}  // namespace zelvora::test

#endif
