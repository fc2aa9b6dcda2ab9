/*
 * Takes the highest stored number plus one and formats it as padded text; insertNext() repeats
 * this while the insert callback meets a constraint error.
 */
#include "data/Numbering.h"

namespace zelvora {

QString Numbering::pad(qint64 number, int width) {
    return QString::number(number).rightJustified(width, '0');
}

QString Numbering::padTyped(const QString& typed, int width) {
    const QString trimmed = typed.trimmed();
    bool ok = false;
    const qint64 n = trimmed.toLongLong(&ok);
    // With width 5, " 12 " becomes "00012", while "12a" and "-3" come back trimmed but not padded.
    if (!ok || n < 0) return trimmed;
    return pad(n, width);
}

qint64 Numbering::highest(Database& db, const QString& table, const QString& column) {
    // Ordering by the integer value lets an index on CAST(column AS INTEGER) answer at once.
    const QVariant v = db.scalar(QString("SELECT CAST(%1 AS INTEGER) FROM %2 ORDER BY CAST(%1 AS "
                                         "INTEGER) DESC LIMIT 1")
                                     .arg(column, table));
    return v.isValid() ? v.toLongLong() : 0;
}

QString Numbering::next(Database& db, const QString& table, const QString& column, int width) {
    return pad(highest(db, table, column) + 1, width);
}

QString Numbering::insertNext(Database& db, const QString& table, const QString& column, int width,
                              const std::function<void(const QString&)>& insert) {
    qint64 candidate = highest(db, table, column) + 1;
    for (int attempt = 0;; ++attempt) {
        const QString number = pad(candidate, width);
        try {
            insert(number);
            return number;
        } catch (const DbError& e) {
            // An error of another kind, or the 1001st refusal in a row, goes to the caller.
            if (!e.isConstraint() || attempt >= 1000) throw;
            // The larger value gets past a refused number even when highest() still gives the old
            // maximum: candidate 8 refused with highest 7 leads to 9.
            candidate = std::max(candidate + 1, highest(db, table, column) + 1);
        }
    }
}

}  // namespace zelvora
