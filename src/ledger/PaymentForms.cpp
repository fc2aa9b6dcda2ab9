/*
 * Lists, looks up, adds and deletes payment form names in a table that shares the name A1 with its
 * column; each call opens the file anew and keeps nothing in memory.
 */
#include "ledger/PaymentForms.h"

#include "data/Database.h"

namespace zelvora {

QStringList PaymentForms::names() {
    QStringList names;
    Database db = Database::open(kFile);
    db.forEach("SELECT A1 FROM A1 ORDER BY A1", {}, [&](const Row& row) {
        names << row.value("A1");
        return true;
    });
    return names;
}

bool PaymentForms::contains(const QString& name) {
    Database db = Database::open(kFile);
    return db.first("SELECT 1 FROM A1 WHERE A1 = ?", {name}).has_value();
}

void PaymentForms::add(const QString& name) {
    Database db = Database::open(kFile);
    // Does not look for an equal name first; contains answers that.
    db.execute("INSERT INTO A1 (A1) VALUES (?)", {name});
}

int PaymentForms::remove(const QString& name) {
    Database db = Database::open(kFile);
    return db.execute("DELETE FROM A1 WHERE A1 = ?", {name});
}

}  // namespace zelvora
