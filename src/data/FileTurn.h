#pragma once

#include <QString>
#include <functional>
#include <optional>

struct sqlite3;

namespace zelvora {

// A turn that the stations sharing a folder take one at a time: the write lock of an empty
// database at a path of its own (a lock file), given back by the system when the station holding
// it stops, however it stops. Nothing is ever written to the lock file. It is removed while held
// as the turn ends; a station that waited on a removed one takes the turn on the file now there.
class FileTurn {
  public:
    // Takes the turn of the lock file at `lockPath`, making the file when it is not there, and
    // waits up to `waitMs` while another station has it; `onWaiting` runs once, on this thread,
    // when the wait begins. Nothing when another station still had it then (`busy` then tells
    // so) or when the lock file cannot be made (`why` then says why, in the operator's words).
    static std::optional<FileTurn> take(const QString& lockPath, int waitMs, QString* why = nullptr,
                                        bool* busy = nullptr,
                                        const std::function<void()>& onWaiting = {});

    FileTurn(FileTurn&& other) noexcept;
    FileTurn& operator=(FileTurn&& other) noexcept;
    FileTurn(const FileTurn&) = delete;
    FileTurn& operator=(const FileTurn&) = delete;
    ~FileTurn();

  private:
    FileTurn(sqlite3* db, QString path) : db_(db), path_(std::move(path)) {}
    void release();

    sqlite3* db_ = nullptr;
    QString path_;
};

}  // namespace zelvora
