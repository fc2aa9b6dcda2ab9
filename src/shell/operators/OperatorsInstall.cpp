// The installation's first operator: the one who can open the operators screen and create the
// others. Its name is a setting; its password is given by whoever installs, never built in.
#include <stdexcept>

#include "app/Installation.h"
#include "data/Database.h"
#include "shell/common/Settings.h"
#include "shell/operators/OperatorStore.h"
#include "shell/operators/PermissionLabels.h"

namespace zelvora {

namespace {
InstallCompletion firstOperator(OperatorStore::kFile, [](Database& db,
                                                         const InstallOptions& options) {
    if (options.adminPassword.isEmpty())
        throw std::runtime_error("a senha do primeiro operador não foi informada");
    OperatorRecord admin;
    admin.name = Settings::value(Settings::kAdminName);
    if (admin.name.isEmpty()) admin.name = Settings::defaultValue(Settings::kAdminName);
    admin.salary = "0,00";
    for (const QString& label : permission::all())
        admin.rights << OperatorRight{label, permission::kGranted};
    OperatorStore::insertRows(db, admin, OperatorStore::hashPassword(options.adminPassword));
});
}  // namespace

}  // namespace zelvora
