#pragma once

#include <QString>
#include <functional>
#include <stdexcept>

class QWidget;

namespace zelvora {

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

// Runs a handler's data work; the one way the program reports a failure of it. A data file that
// fails (missing, damaged, held by another station) shows "Operação não realizada." instead of
// ending the program; a refused write shows its own message and, when window is given, puts the
// focus in the refused field. False when the work did not run to its end.
bool guarded(const std::function<void()>& work, const QString& caption = {},
             QWidget* window = nullptr);
// The same without a message, for work whose failure leaves the window as it was and says nothing.
bool guardedQuietly(const std::function<void()>& work);

}  // namespace zelvora
