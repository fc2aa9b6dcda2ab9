/*
 * Converts dates and times to and from fixed texts by building the digits directly and matching
 * whole strings with patterns. Parsing first checks the shape, then lets QDate or QTime reject
 * impossible values, so both kinds of bad input come back as an invalid object. Formatting turns
 * an invalid object into empty text.
 */
#include "core/PtBr.h"

#include <QRegularExpression>

namespace zelvora::ptbr {

namespace {
QString two(int n) {
    // Pads to two places: 7 gives "07", 12 stays "12".
    return QString::number(n).rightJustified(2, '0');
}
}  // namespace

QString formatDate(const QDate& date) {
    if (!date.isValid()) return QString("");
    return two(date.day()) + '/' + two(date.month()) + '/' +
           QString::number(date.year()).rightJustified(4, '0');
}

QString formatTime(const QTime& time) {
    if (!time.isValid()) return QString("");
    return two(time.hour()) + ':' + two(time.minute());
}

QDate parseDate(const QString& input) {
    static const QRegularExpression slashed("^(\\d{2})/(\\d{2})/(\\d{4})$");
    static const QRegularExpression digits("^(\\d{2})(\\d{2})(\\d{4})$");
    const QString text = input.trimmed();
    auto match = slashed.match(text);
    if (!match.hasMatch()) match = digits.match(text);
    if (!match.hasMatch()) return QDate();
    // The captures are day, month, year, but QDate takes year first. "31022024" has the right
    // shape yet gives an invalid date, as February has no 31st.
    return QDate(match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1).toInt());
}

QTime parseTime(const QString& input) {
    static const QRegularExpression pattern("^(\\d{1,2}):(\\d{2})$");
    const auto match = pattern.match(input.trimmed());
    if (!match.hasMatch()) return QTime();
    // One hour digit is accepted, so "7:05" is 07:05; "24:00" matches the pattern but is an
    // invalid QTime.
    return QTime(match.captured(1).toInt(), match.captured(2).toInt());
}

QString listed(const QStringList& items) {
    // Handles the empty list too, for which last() below would be invalid.
    if (items.size() < 2) return items.join(QString());
    return items.mid(0, items.size() - 1).join(", ") + " e " + items.last();
}

QString isoDate(const QDate& date) {
    if (!date.isValid()) return QString("");
    return QString::number(date.year()).rightJustified(4, '0') + '-' + two(date.month()) + '-' +
           two(date.day());
}

QDate fromIso(const QString& text) {
    static const QRegularExpression pattern("^(\\d{4})-(\\d{2})-(\\d{2})$");
    const auto match = pattern.match(text.trimmed());
    if (!match.hasMatch()) return QDate();
    return QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
}

}  // namespace zelvora::ptbr
