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

// Keeps the gate desk's model combo in step with the stored models, when the desk is loaded.
namespace ModelListSync {
// The name of the gate desk window and of its model combo.
inline constexpr const char* kDeskWindow = "ACESSO";
inline constexpr const char* kDeskModelBox = "A10";
// After an addition: appends the name at the end of the desk's list.
void appended(const QString& name);
// After a deletion: empties the desk's list (and its typed text) and fills it with names.
void refilled(const QStringList& names);
}  // namespace ModelListSync

}  // namespace zelvora
