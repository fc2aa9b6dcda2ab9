#pragma once

#include <QDate>
#include <QString>
#include <optional>

class QLineEdit;
class QWidget;

namespace zelvora {

// The calendar date picker: shows the modal calendar under a field and hands the chosen date back.
class GetDate {
  public:
    // Shows the calendar on userDate (today when it holds no valid date), with title as its caption
    // when given, placed under campo. True when the user confirmed a date, which is then in
    // userDate; false (userDate unchanged) when the calendar was closed any other way.
    static bool run(QDate& userDate, const QString& title = {}, QWidget* campo = nullptr);

    // The same as a value: the confirmed date, or nothing.
    static std::optional<QDate> pick(QWidget* field, const QDate& initial,
                                     const QString& title = {});

    // For a date box (masked "##/##/####" or plain dd/mm/yyyy text): opens on the box's date (today
    // when it holds none) and writes a confirmed date back as dd/mm/yyyy. True when written.
    static bool pickInto(QLineEdit* dateBox, const QString& title = "Data");
};

}  // namespace zelvora
