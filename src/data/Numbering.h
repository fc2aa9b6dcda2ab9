#pragma once

#include <QString>
#include <functional>

#include "data/Database.h"

namespace zelvora {

// Record numbers: zero-padded decimal text, the highest stored number (by numeric value) plus one.
// Numbers past the width widen ("99999" is followed by "100000").
class Numbering {
  public:
    static QString pad(qint64 number, int width);
    // Pads a typed number the way stored numbers are padded ("12" -> "00012"); text that is not a
    // whole number comes back trimmed and unchanged.
    static QString padTyped(const QString& typed, int width);
    // The highest number stored in table.column (0 when the table is empty).
    static qint64 highest(Database& db, const QString& table, const QString& column);
    static QString next(Database& db, const QString& table, const QString& column, int width);
    // Inserts a row under the next free number and returns that number. insert(number) writes the
    // row; when the number was taken meanwhile by another station (the key column is unique),
    // the next one is tried, so no row is ever dropped.
    static QString insertNext(Database& db, const QString& table, const QString& column, int width,
                              const std::function<void(const QString& number)>& insert);
};

}  // namespace zelvora
