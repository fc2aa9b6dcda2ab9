/*
 * Turns typed prices and minute ranges into stored rows and reads, adds and deletes them.
 * FillRange::keys makes the "hh:mm" keys, and both fills insert one row per key unless that key is
 * already there, inside one transaction per fill. The general table and the special tables are in
 * separate files with the same columns a1 (stay) and a2 (price), and the special one adds a3, the
 * table name.
 */
#include "catalogues/PriceTables.h"

#include <algorithm>

#include "catalogues/TariffLookup.h"
#include "core/Money.h"
#include "data/Database.h"

namespace zelvora {

std::optional<QString> PriceText::normalise(const QString& typed) {
    const QString text = typed.trimmed();
    if (text.isEmpty()) return QStringLiteral("0,00");
    if (!Money::parseNonNegative(text)) return std::nullopt;
    // As typed, without what a paste brings along ("R$ 1.250,00" is stored "1.250,00").
    return Money::typedForm(text);
}

QString FillRange::padHour(const QString& text) {
    bool number = false;
    const int value = text.toInt(&number);
    // Just a single digit is padded: "7" becomes "07", while "07" and "123" come back unchanged,
    // as does text that is no number.
    if (number && text.size() == 1 && value >= 0)
        return QString::number(value).rightJustified(2, '0');
    return text;
}

QStringList FillRange::keys() const {
    QStringList result;
    const QString hourText = padHour(hour);
    // The bounds are clamped to the hour: -5 to 3 gives minutes 00 to 03, and 50 to 75 gives 50 to
    // 59.
    for (int minute = std::max(firstMinute, 0); minute <= std::min(lastMinute, 59); ++minute)
        result << hourText + ':' + QString::number(minute).rightJustified(2, '0');
    return result;
}

namespace {

// Serves both files, so each query passed in has to return its columns under the names a1 and a2.
std::vector<TariffRow> rowsOf(Database& db, const QString& sql, const Params& params) {
    std::vector<TariffRow> rows;
    db.forEach(sql, params, [&](const Row& row) {
        rows.push_back({row.value("a1"), row.value("a2")});
        return true;
    });
    return rows;
}

}  // namespace

std::vector<TariffRow> PriceTables::normalRows() {
    Database db = Database::open("t1.MDB");
    // In text order "100:00" comes before "11:00", so hours of three digits are listed among the
    // shorter ones.
    return rowsOf(db, "SELECT a1, a2 FROM a1 ORDER BY a1", {});
}

int PriceTables::fillNormal(const FillRange& range, const QString& price) {
    Database db = Database::open("t1.MDB");
    // The commit follows the last key, so the range is stored as one unit.
    Transaction transaction(db);
    int added = 0;
    // The key is bound twice, once to be stored and once for the existence test. With "01:05"
    // already stored, filling 01:00 to 01:10 adds 10 rows, and "01:05" keeps its old price.
    for (const QString& key : range.keys())
        added += db.execute(
            "INSERT INTO a1 (a1, a2) SELECT ?, ? WHERE NOT EXISTS (SELECT 1 FROM a1 WHERE a1 = ?)",
            {key, price, key});
    transaction.commit();
    return added;
}

void PriceTables::deleteNormal(const QString& stay) {
    Database db = Database::open("t1.MDB");
    db.execute("DELETE FROM a1 WHERE rowid = (SELECT rowid FROM a1 WHERE a1 = ? LIMIT 1)", {stay});
}

void PriceTables::deleteNormalTable() {
    Database::open("t1.MDB").execute("DELETE FROM a1");
}

QStringList PriceTables::specialNames() {
    return TariffLookup::specialTableNames();
}

std::vector<TariffRow> PriceTables::specialRows(const QString& name) {
    Database db = Database::open("t2.MDB");
    return rowsOf(db, "SELECT a1, a2 FROM a1 WHERE a3 = ? ORDER BY rowid", {name});
}

int PriceTables::fillSpecial(const QString& name, const FillRange& range, const QString& price) {
    Database db = Database::open("t2.MDB");
    Transaction transaction(db);
    int added = 0;
    // A key counts as taken only within the same table name, so the same stay can be priced once
    // in each special table.
    for (const QString& key : range.keys())
        added += db.execute(
            "INSERT INTO a1 (a1, a2, a3) SELECT ?, ?, ? "
            "WHERE NOT EXISTS (SELECT 1 FROM a1 WHERE a1 = ? AND a3 = ?)",
            {key, price, name, key, name});
    transaction.commit();
    return added;
}

void PriceTables::deleteSpecial(const QString& name, const QString& stay) {
    // Unlike deleteNormal, this removes every row that matches the key and the name.
    Database::open("t2.MDB").execute("DELETE FROM a1 WHERE a1 = ? AND a3 = ?", {stay, name});
}

void PriceTables::deleteSpecialTable(const QString& name) {
    // The list of table names is drawn from these rows, so the name disappears with them.
    Database::open("t2.MDB").execute("DELETE FROM a1 WHERE a3 = ?", {name});
}

}  // namespace zelvora
