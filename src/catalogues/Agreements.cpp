#include "catalogues/Agreements.h"

#include "data/Database.h"

namespace zelvora {

namespace {

AgreementRecord fromRow(const Row& row) {
    AgreementRecord r;
    r.name = row.value("A1");
    r.priceTable = row.value("X1");
    r.contact = row.value("a2");
    r.address = row.value("a3");
    r.complement = row.value("a4");
    r.city = row.value("a5");
    r.state = row.value("a6");
    r.phone1 = row.value("a8");
    r.phone2 = row.value("a9");
    r.settlementDay = row.value("a10");
    r.period = row.value("a11");
    r.cnpj = row.value("a12");
    r.notes = row.value("a13");
    r.valuePerVehicle = row.value("a17");
    return r;
}

// The stored fields in the column order of kColumns.
Params fieldsOf(const AgreementRecord& r) {
    return {r.name,  r.priceTable, r.contact,   r.address,   r.complement,     r.city,
            r.state, QString(""),  r.phone1,    r.phone2,    r.settlementDay,  r.period,
            r.cnpj,  r.notes,      QString(""), QString(""), r.valuePerVehicle};
}

const QStringList kColumns = {"A1", "X1",  "a2",  "a3",  "a4",  "a5",  "a6",  "a7", "a8",
                              "a9", "a10", "a11", "a12", "a13", "a15", "a16", "a17"};

}  // namespace

QStringList Agreements::names() {
    Database db = Database::open("conveni.mdb");
    QStringList result;
    db.forEach("SELECT A1 FROM CADA ORDER BY A1", {}, [&](const Row& row) {
        result << row.value("A1");
        return true;
    });
    return result;
}

std::vector<std::pair<QString, QString>> Agreements::nameAndPhone() {
    Database db = Database::open("conveni.mdb");
    std::vector<std::pair<QString, QString>> result;
    db.forEach("SELECT A1, a8 FROM CADA ORDER BY A1", {}, [&](const Row& row) {
        result.emplace_back(row.value("A1"), row.value("a8"));
        return true;
    });
    return result;
}

std::optional<AgreementRecord> Agreements::find(const QString& name) {
    Database db = Database::open("conveni.mdb");
    const auto row = db.first("SELECT * FROM CADA WHERE A1 = ? ORDER BY rowid", {name});
    if (!row) return std::nullopt;
    return fromRow(*row);
}

QString Agreements::priceTableFor(const QString& choice) {
    const auto agreement = find(choice);
    if (!agreement || agreement->priceTable.isEmpty()) return choice;
    return agreement->priceTable;
}

Agreements::SaveResult Agreements::save(const AgreementRecord& record) {
    Database db = Database::open("conveni.mdb");
    Transaction transaction(db);
    QStringList assignments;
    for (const QString& column : kColumns) assignments << column + " = ?";
    Params params = fieldsOf(record);
    params << record.name;
    const int changed =
        db.execute("UPDATE CADA SET " + assignments.join(", ") + " WHERE A1 = ?", params);
    if (changed > 0) {
        transaction.commit();
        return SaveResult::Changed;
    }
    AgreementRecord added = record;
    if (added.valuePerVehicle.isEmpty()) added.valuePerVehicle = "0";
    const QString placeholders = QStringList(kColumns.size(), "?").join(", ");
    db.execute("INSERT INTO CADA (" + kColumns.join(", ") + ") VALUES (" + placeholders + ")",
               fieldsOf(added));
    transaction.commit();
    return SaveResult::Added;
}

bool Agreements::remove(const QString& name) {
    Database db = Database::open("conveni.mdb");
    return db.execute(
               "DELETE FROM CADA WHERE rowid = (SELECT rowid FROM CADA WHERE A1 = ? "
               "ORDER BY rowid LIMIT 1)",
               {name}) > 0;
}

}  // namespace zelvora
