#include "catalogues/VehicleModels.h"

#include <QComboBox>

#include "data/Database.h"
#include "shell/common/WindowRegistry.h"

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
QComboBox* deskModelBox() {
    QWidget* desk = WindowRegistry::instance().find(kDeskWindow);
    return desk ? desk->findChild<QComboBox*>(kDeskModelBox) : nullptr;
}
}  // namespace

void appended(const QString& name) {
    QComboBox* box = deskModelBox();
    if (!box) return;
    // Adding to an empty list would put the name in the box: the typed text stays as it is.
    const QString typed = box->currentText();
    box->addItem(name);
    if (box->isEditable()) box->setEditText(typed);
}

void refilled(const QStringList& names) {
    QComboBox* box = deskModelBox();
    if (!box) return;
    box->clear();
    if (box->isEditable()) box->setEditText(QString());
    box->addItems(names);
    if (box->isEditable()) box->setEditText(QString());
}

}  // namespace ModelListSync

}  // namespace zelvora
