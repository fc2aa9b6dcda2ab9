/*
 * Builds the stay keys and looks up single prices, the special table names and the daily rate. A
 * lookup is an exact match on the key text, so stayKey must write keys just as the fills store
 * them. Each call opens its file anew and keeps nothing between calls.
 */
#include "catalogues/TariffLookup.h"

#include <stdexcept>

#include "data/Database.h"

namespace zelvora {

QString TariffLookup::stayKey(qint64 minutes) {
    if (minutes < 0) minutes = 0;
    // For example, 1505 minutes are 25 hours and 5 minutes, giving "25:05": hours run on past 24.
    return stayKey(minutes / 60, int(minutes % 60));
}

QString TariffLookup::stayKey(qint64 hours, int minutes) {
    // Padding only widens, so 123 hours stay "123" and are not cut to two digits.
    return QString::number(hours).rightJustified(2, '0') + ':' +
           QString::number(minutes).rightJustified(2, '0');
}

std::optional<QString> TariffLookup::normalPriceText(const QString& stay) {
    Database db = Database::open("t1.MDB");
    const auto row = db.first("SELECT a2 FROM a1 WHERE a1 = ?", {stay});
    if (!row) return std::nullopt;
    return row->value("a2");
}

std::optional<Money> TariffLookup::normalPrice(const QString& stay) {
    const auto text = normalPriceText(stay);
    if (!text) return std::nullopt;
    // An empty result means either no row or a price text that is no amount; normalPriceText tells
    // the two apart.
    return Money::parse(*text);
}

std::optional<Money> TariffLookup::findSpecialPrice(const QString& tableName, const QString& stay) {
    Database db = Database::open("t2.MDB");
    const auto row = db.first("SELECT a2 FROM a1 WHERE a3 = ? AND a1 = ?", {tableName, stay});
    if (!row) return std::nullopt;
    return Money::parse(row->value("a2"));
}

Money TariffLookup::specialPrice(const QString& tableName, const QString& stay) {
    return findSpecialPrice(tableName, stay).value_or(Money());
}

QStringList TariffLookup::specialTableNames() {
    Database db = Database::open("t2.MDB");
    QStringList names;
    db.forEach("SELECT DISTINCT a3 FROM a1 ORDER BY a3", {}, [&](const Row& row) {
        names << row.value("a3");
        return true;
    });
    return names;
}

QString DailyRate::readText() {
    Database db = Database::open("ddd.MDB");
    // Just the first row counts. Without one the result is an empty text, not an error.
    const auto row = db.first("SELECT ddd FROM ddd ORDER BY rowid LIMIT 1");
    return row ? row->value("ddd") : QString();
}

Money DailyRate::read() {
    return Money::parseOrZero(readText());
}

void DailyRate::write(const QString& input) {
    const QString text = input.trimmed().isEmpty() ? QStringLiteral("0,00") : input.trimmed();
    // The check comes before the file is opened, so a text that is no amount leaves the stored
    // rate as it was.
    if (!Money::parse(text)) throw std::invalid_argument("daily rate is not an amount");
    Database db = Database::open("ddd.MDB");
    // Picks its row by the same ordering as readText; the two must stay alike, or a saved rate
    // would not be the one read back.
    const int changed = db.execute(
        "UPDATE ddd SET ddd = ? WHERE rowid = (SELECT rowid FROM ddd ORDER BY rowid LIMIT 1)",
        {text});
    // The row ships with the file and is never added here: a file without it is damaged.
    if (changed == 0) throw DbError(DbError::Kind::Other, "ddd.MDB has no daily-rate row");
}

}  // namespace zelvora
