#include "shell/operators/OperatorLogin.h"

#include "data/Database.h"
#include "shell/operators/OperatorStore.h"
#include "shell/operators/PermissionLabels.h"

namespace zelvora {

LoginResult OperatorLogin::check(const QString& password) {
    LoginResult result;
    if (password.isEmpty()) return result;  // an empty password is never stored
    Database db = Database::open(OperatorStore::kFile);
    QVariantList hashes;
    db.forEach("SELECT a2 FROM a1 WHERE a2 <> '' GROUP BY a2", {}, [&](const Row& row) {
        if (OperatorStore::matches(row.value("a2"), password)) hashes << row.value("a2");
        return true;
    });
    if (hashes.isEmpty()) return result;
    QStringList marks;
    for (int i = 0; i < hashes.size(); ++i) marks << "?";
    db.forEach(
        QString("SELECT a1, p4, p5 FROM a1 WHERE a2 IN (%1) ORDER BY rowid").arg(marks.join(", ")),
        hashes, [&](const Row& row) {
            result.name = row.value("a1");
            if (row.value("p5") == permission::kGranted)
                result.granted << OperatorRight{row.value("p4"), row.value("p5")};
            return true;
        });
    return result;
}

}  // namespace zelvora
