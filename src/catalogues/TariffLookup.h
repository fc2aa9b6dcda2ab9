#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "core/Money.h"

namespace zelvora {

// The prices of a stay by its length, read from the general price table (t1.MDB), the named
// special tables (t2.MDB) and the daily rate (ddd.MDB). The key of a length of stay is the text
// "hh:mm": hours with at least two digits (they go past 24 for long stays: "123:05"), minutes with
// two. Keys are compared as text, so "1:05" does not find "01:05": build them with stayKey().
class TariffLookup {
  public:
    // The key of a stay of so many minutes: 65 -> "01:05", 7385 -> "123:05".
    static QString stayKey(qint64 minutes);
    static QString stayKey(qint64 hours, int minutes);

    // The general table's price for the stay, or nothing when the table has no row for it (the
    // exit pricing then falls back on the daily rate). A row whose price is not an amount counts
    // as no row.
    static std::optional<Money> normalPrice(const QString& stay);
    // The stored price text of that row, or nothing (screens that show the row as stored).
    static std::optional<QString> normalPriceText(const QString& stay);

    // The price of the stay in the named special table; 0,00 when that table has no row for it
    // (or its price is not an amount). The name matches in any letter case.
    static Money specialPrice(const QString& tableName, const QString& stay);
    // As specialPrice, but tells a missing row apart (a price that is not an amount is no row).
    static std::optional<Money> findSpecialPrice(const QString& tableName, const QString& stay);

    // The names of the special tables: the distinct names, in ascending order.
    static QStringList specialTableNames();
};

// The daily rate, charged for each day change of a stay.
class DailyRate {
  public:
    // The rate of the single row of ddd.MDB; 0,00 when there is no row or it is not an amount.
    static Money read();
    // The stored text of the rate ("" when there is no row).
    static QString readText();
    // Writes the text into the single row. Throws std::invalid_argument, writing nothing, when the
    // text is not an amount; an empty text stores "0,00". Throws DbError when the file lacks its
    // row.
    static void write(const QString& text);
};

}  // namespace zelvora
