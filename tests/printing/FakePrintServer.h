#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace zelvora::test {

// A print server on 127.0.0.1 that speaks just enough IPP over HTTP for the program's asks: the
// default queue and the one queue's attributes ("rolo"), Create-Job (job numbers from 41 on),
// Send-Document (the document kept once it came whole) and Cancel-Job. It can be told to stop
// answering, as a hung print service does: it keeps the connection open, takes in what is sent and
// answers nothing, from the first request on or from a given operation on. Point libcups at it with
// cupsSetServer(address()).
class FakePrintServer {
  public:
    // IPP operation codes.
    static constexpr int kCreateJob = 0x0005;
    static constexpr int kSendDocument = 0x0006;
    static constexpr int kCancelJob = 0x0008;
    static constexpr int kGetPrinterAttributes = 0x000B;
    static constexpr int kGetDefault = 0x4001;
    // Answers nothing from the first request on.
    static constexpr int kEveryOperation = -1;

    // One request the server read whole.
    struct Request {
        int operation = 0;
        QString printerUri;
        QString format;          // document-format
        QString jobName;         // job-name
        QString media;           // media
        QStringList attributes;  // the names of every attribute sent
        int jobId = 0;           // job-id of a Send-Document or Cancel-Job
        QByteArray document;
    };

    // `silentFrom`: the operation from which (whole request read) the server answers nothing
    // more on that connection (0: it always answers; kEveryOperation: never).
    explicit FakePrintServer(int silentFrom = 0);
    ~FakePrintServer();
    FakePrintServer(const FakePrintServer&) = delete;
    FakePrintServer& operator=(const FakePrintServer&) = delete;

    // "127.0.0.1:PORT".
    QByteArray address() const;
    // The requests read whole, in order, but for the lookups of the queue's attributes that libcups
    // makes on its own before a job.
    QList<Request> requests() const;
    // Their operations.
    QList<int> operations() const;

  private:
    void acceptLoop();
    void serve(int fd);
    void keep(const Request& request);

    int silentFrom_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> nextJob_{41};
    mutable std::mutex mutex_;
    QList<Request> requests_;
    std::vector<int> connections_;
    std::vector<std::thread> threads_;
    std::thread acceptor_;
};

}  // namespace zelvora::test
