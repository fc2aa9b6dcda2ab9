#pragma once

#include <QString>
#include <functional>
#include <stdexcept>

class QWidget;

namespace zelvora {

class DbError;

// A write refused because what it would store breaks a rule of the record (a date that is not a
// real day, a CPF with wrong check digits): nothing is written, and the guard shows the message.
// field names the control that holds the refused value ("" for none).
class Refused : public std::runtime_error {
  public:
    Refused(const QString& message, const QString& field = {});
    const QString& message() const { return message_; }
    const QString& field() const { return field_; }

  private:
    QString message_;
    QString field_;
};

// What the program says when a handler's data work failed with `failure`: "Operação não
// realizada." for a data file that is missing; for one held by another station past the busy
// timeout, that it is in use there (named when known) and to try again in a moment; for a disk
// that did not take the write (full), the files and the disk's reason; with the file named, that
// the system does not let it be written (or read), or that it is damaged (its beginning
// overwritten included) and that "Manutenção" repairs it; a refused write's own message.
QString failureText(const std::exception& failure);
// The text for a write the disk did not take: the files the work was writing and the reason
// ("não há espaço livre no disco").
QString diskFailureText(const DbError& error);
// The text for a data file another station holds (its repair, a backup): "" names no file.
QString busyFileText(const QString& file = {});
// The text for a data file found damaged while a screen works with it.
QString damagedFileText(const QString& file);

// Runs a handler's data work; the one way the program reports a failure of it. A data file that
// fails (missing, damaged, held by another station, not writable) shows failureText instead of
// ending the program; a refused write shows its own message and, when window is given, puts the
// focus in the refused field. False when the work did not run to its end.
bool guarded(const std::function<void()>& work, const QString& caption = {},
             QWidget* window = nullptr);
// The same for a save, settle or delete of the record a window shows: when another station changed
// or deleted it since the window read it (ChangedElsewhere, nothing written), the message says so
// and `showAsNow` is called after it, for the window to show the record as it now is.
bool guardedRecord(const std::function<void()>& work, const std::function<void()>& showAsNow,
                   const QString& caption = {}, QWidget* window = nullptr);
// The same without a message, for work whose failure leaves the window as it was and says nothing.
bool guardedQuietly(const std::function<void()>& work);

}  // namespace zelvora
