/*
 * Gives each data file a lock file named after it and leaves the waiting and locking to FileTurn.
 */
#include "repair/RepairTurn.h"

namespace zelvora {

QString RepairTurn::fileOf(const QString& dataFile) {
    return dataFile + ".reparo-vez";
}

std::optional<RepairTurn> RepairTurn::take(const QString& dataPath, int waitMs, QString* why,
                                           bool* busy, const std::function<void()>& onWaiting) {
    bool heldElsewhere = false;
    std::optional<FileTurn> turn =
        FileTurn::take(fileOf(dataPath), waitMs, why, &heldElsewhere, onWaiting);
    if (busy) *busy = heldElsewhere;
    if (!turn) {
        // Only a turn held elsewhere gets this message; after other failures, `why` stays as
        // FileTurn left it.
        if (heldElsewhere && why) *why = "o arquivo está sendo reparado em outra estação";
        return std::nullopt;
    }
    return RepairTurn(std::move(*turn));
}

}  // namespace zelvora
