/*
 * Reads and changes the model names in table FUN, opening CADA.mdb for each call, and passes list
 * changes on to one registered follower. The table methods notify nobody: whoever adds or removes
 * a name calls appended() or refilled() afterwards.
 */
#include "catalogues/VehicleModels.h"

#include "data/Database.h"

namespace zelvora {

QStringList VehicleModels::names() {
    Database db = Database::open("CADA.mdb");
    QStringList result;
    db.forEach("SELECT A1 FROM FUN ORDER BY A1", {}, [&](const Row& row) {
        result << row.value("A1");
        return true;
    });
    return result;
}

std::optional<QString> VehicleModels::find(const QString& name) {
    if (name.isEmpty()) return std::nullopt;
    Database db = Database::open("CADA.mdb");
    const auto row = db.first("SELECT A1 FROM FUN WHERE A1 = ?", {name});
    if (!row) return std::nullopt;
    return row->value("A1");
}

VehicleModels::AddResult VehicleModels::add(const QString& name) {
    if (name.isEmpty()) return AddResult::Empty;
    Database db = Database::open("CADA.mdb");
    // The check and the insert are one statement: a name already stored inserts no row, and the
    // count of 0 becomes AlreadyStored.
    const int added = db.execute(
        "INSERT INTO FUN (A1, a2, a4, a5) SELECT ?, '', '', '' "
        "WHERE NOT EXISTS (SELECT 1 FROM FUN WHERE A1 = ?)",
        {name, name});
    return added ? AddResult::Added : AddResult::AlreadyStored;
}

bool VehicleModels::remove(const QString& name) {
    if (name.isEmpty()) return false;
    Database db = Database::open("CADA.mdb");
    return db.execute("DELETE FROM FUN WHERE A1 = ?", {name}) > 0;
}

namespace ModelListSync {

namespace {
ModelListFollower* follower = nullptr;
}  // namespace

void follow(ModelListFollower* next) {
    follower = next;
}

void unfollow(ModelListFollower* leaving) {
    // Only the current follower clears the pointer: if B began to follow after A, A leaving late
    // does not cut B off.
    if (follower == leaving) follower = nullptr;
}

void appended(const QString& name) {
    if (follower) follower->modelAppended(name);
}

void refilled(const QStringList& names) {
    if (follower) follower->modelsRefilled(names);
}

}  // namespace ModelListSync

}  // namespace zelvora
