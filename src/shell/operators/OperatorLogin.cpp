#include "shell/operators/OperatorLogin.h"

#include "data/Database.h"
#include "data/DbError.h"
#include "core/PasswordHash.h"
#include "shell/operators/OperatorStore.h"
#include "shell/operators/PermissionLabels.h"

namespace zelvora {

LoginResult OperatorLogin::check(const QString& password) {
    LoginResult result;
    if (password.isEmpty()) return result;  // an empty password is never stored
    Database db = Database::open(OperatorStore::kFile);
    QStringList stored;
    db.forEach("SELECT a2 FROM a1 WHERE a2 <> '' GROUP BY a2", {}, [&](const Row& row) {
        stored << row.value("a2");
        return true;
    });
    // Each stored hash is verified once, all of them side by side.
    const QList<bool> matched = OperatorStore::matchEach(stored, password);
    QVariantList hashes;
    for (int i = 0; i < stored.size(); ++i)
        if (matched[i]) hashes << stored[i];
    if (hashes.isEmpty()) return result;
    // A hash made with older parameters is replaced by one made with today's, now that the
    // password is known; a file held by another station keeps the old one for the next login.
    for (QVariant& hash : hashes) {
        if (!PasswordHash::needsRehash(hash.toString())) continue;
        const QString renewed = OperatorStore::hashPassword(password);
        try {
            db.execute("UPDATE a1 SET a2 = ? WHERE a2 = ?", {renewed, hash});
            hash = renewed;
        } catch (const DbError&) {
        }
    }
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
