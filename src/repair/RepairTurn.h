#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "data/FileTurn.h"

namespace zelvora {

// The turn of one data file's repair: the repairs of one file, here or at other stations, take
// turns by it, and so does a backup, which copies the file once no repair is at work on it. It is
// a turn on a lock file of its own (FileTurn) beside the data file ("Caixa.Mdb.reparo-vez"),
// taken without reading the data file (a file whose beginning the engine refuses can be held so
// too), and given back by the system when the station holding it stops.
class RepairTurn {
  public:
    // The lock file of a data file's turn.
    static QString fileOf(const QString& dataFile);
    // How long a station waits for the turn while another one has it: past the longest repair
    // (a long file takes some seconds to rebuild, more than a station's busy timeout).
    static constexpr int kWaitMs = 10 * 60 * 1000;

    // Takes the turn of the data file at `dataPath`, waiting up to `waitMs` while another station
    // has it (`onWaiting` runs once as the wait begins); nothing when it still had it then, or
    // when no lock file can be made beside the data file (`why` then says why, in the operator's
    // words; `busy` whether another station had it).
    static std::optional<RepairTurn> take(const QString& dataPath, int waitMs,
                                          QString* why = nullptr, bool* busy = nullptr,
                                          const std::function<void()>& onWaiting = {});

  private:
    explicit RepairTurn(FileTurn turn) : turn_(std::move(turn)) {}

    FileTurn turn_;
};

}  // namespace zelvora
