#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace zelvora {

// One row of a price table as stored: the length of stay "hh:mm" and its price text.
struct TariffRow {
    QString stay;
    QString price;
};

// A price as typed into the price boxes: a non-negative amount with a decimal comma. The stores
// keep the text; pricing reads it back as money, so anything else must not reach them.
namespace PriceText {
// The text to store for a typed or pasted price: as typed, without blanks and currency sign
// ("" becomes "0,00", "R$ 1.250,00" "1.250,00"), or nothing when it is not an amount.
std::optional<QString> normalise(const QString& typed);
}  // namespace PriceText

// The minutes of a fill: one key per minute from the first to the last minute of the hour.
struct FillRange {
    // The hour as typed; one digit gets a leading zero ("1" -> "01", "123" stays).
    QString hour;
    int firstMinute = 0;
    int lastMinute = 0;

    // The keys "hh:mm" of the range, ascending; none when the first minute is past the last.
    // Minutes below 0 or above 59 are never produced.
    QStringList keys() const;
    // The hour text written with at least two digits when it is a one-digit number.
    static QString padHour(const QString& text);
};

// The general per-minute table (t1.MDB) and the named special tables (t2.MDB): listing, filling
// by ranges and deleting. A key, once stored, keeps its price until it is deleted.
class PriceTables {
  public:
    // The general table, in ascending text order of the key.
    static std::vector<TariffRow> normalRows();
    // Adds a row with the price for every key of the range that has none; gives how many were
    // added. The price must be a stored price text (see PriceText).
    static int fillNormal(const FillRange& range, const QString& price);
    // Deletes the row of one key (the first one, should there be more).
    static void deleteNormal(const QString& stay);
    static void deleteNormalTable();

    // The names of the special tables, distinct and ascending.
    static QStringList specialNames();
    // The rows of one named table (name in any letter case), in stored order.
    static std::vector<TariffRow> specialRows(const QString& name);
    // As fillNormal, for the named table.
    static int fillSpecial(const QString& name, const FillRange& range, const QString& price);
    static void deleteSpecial(const QString& name, const QString& stay);
    static void deleteSpecialTable(const QString& name);
};

}  // namespace zelvora
