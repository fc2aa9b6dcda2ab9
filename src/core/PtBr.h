#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

namespace zelvora {

// Brazilian date and time texts, independent of the machine's locale and time zone.
namespace ptbr {
// "dd/mm/yyyy"
QString formatDate(const QDate& date);
// "hh:mm"
QString formatTime(const QTime& time);
// "dd/mm/yyyy" or the eight digits "ddmmyyyy" of a masked date box; invalid QDate otherwise.
QDate parseDate(const QString& text);
// "hh:mm" (hours and minutes of a day); invalid QTime otherwise.
QTime parseTime(const QString& text);
// Stored ISO form "yyyy-mm-dd" of a date, and back.
QString isoDate(const QDate& date);
QDate fromIso(const QString& text);
// The items of a list as a sentence names them: "A", "A e B", "A, B e C".
QString listed(const QStringList& items);
}  // namespace ptbr

}  // namespace zelvora
