#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace zelvora {

// The vehicle models offered at the gate (table FUN of CADA.mdb). A name is the key, compared
// without regard to letter case; rows are only added and deleted.
class VehicleModels {
  public:
    enum class AddResult { Added, AlreadyStored, Empty };

    // Every model name in name order.
    static QStringList names();
    // The stored form of a name typed in any letter case, or nothing.
    static std::optional<QString> find(const QString& name);
    static AddResult add(const QString& name);
    // Deletes the model; false when no model has that name (or it is empty).
    static bool remove(const QString& name);
};

// A list of model names kept in step with the stored models (the gate desk's model box).
class ModelListFollower {
  public:
    virtual ~ModelListFollower() = default;
    // After an addition: the name goes at the end of the list.
    virtual void modelAppended(const QString& name) = 0;
    // After a deletion: the list (and its typed text) is emptied and filled with names.
    virtual void modelsRefilled(const QStringList& names) = 0;
};

// Hands the register's changes to the list that follows them, when there is one.
namespace ModelListSync {
// The follower from now on (not owned); it leaves with unfollow() before it goes.
void follow(ModelListFollower* follower);
void unfollow(ModelListFollower* follower);
void appended(const QString& name);
void refilled(const QStringList& names);
}  // namespace ModelListSync

}  // namespace zelvora
