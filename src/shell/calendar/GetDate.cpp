/*
 * Shows the calendar window modally and turns its signal into a return value. pickInto reads a
 * box's text and calls pick, which hands run a copy of the starting date. The answer travels back
 * the same way, so a calendar that is closed without confirming leaves the caller's date and the
 * box's text untouched.
 */
#include "shell/calendar/GetDate.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>

#include "shell/calendar/CalendarWindow.h"
#include "core/Clock.h"
#include "core/PtBr.h"
#include "shell/common/WindowRegistry.h"

namespace zelvora {

bool GetDate::run(QDate& userDate, const QString& title, QWidget* campo) {
    // Read before the calendar is loaded, so that it names the caller's window: placeUnder centres
    // over it when there is no campo.
    QWidget* active = QApplication::activeWindow();
    auto& registry = WindowRegistry::instance();
    // A calendar left open by an earlier call starts afresh.
    if (QWidget* stale = registry.find(CalendarWindow::kName)) {
        stale->close();
        delete stale;
    }
    auto* calendar = registry.load<CalendarWindow>(CalendarWindow::kName);
    if (!calendar) return false;
    calendar->selectDate(userDate.isValid() ? userDate : Clock::current().today());
    if (!title.isEmpty()) calendar->setWindowTitle(title);
    calendar->placeUnder(campo, active);

    // The confirmed date is taken when it is confirmed: the window unloads itself when it closes.
    std::optional<QDate> confirmed;
    QObject::connect(calendar, &CalendarWindow::dateConfirmed,
                     [&confirmed](const QDate& date) { confirmed = date; });
    registry.showModal(calendar);
    if (!confirmed) return false;
    userDate = *confirmed;
    return true;
}

std::optional<QDate> GetDate::pick(QWidget* field, const QDate& initial, const QString& title) {
    QDate date = initial;
    if (!run(date, title, field)) return std::nullopt;
    return date;
}

bool GetDate::pickInto(QLineEdit* dateBox, const QString& title) {
    if (!dateBox) return false;
    QString text = dateBox->text();
    // A masked QLineEdit returns its separators even when no digit is typed, so an empty box reads
    // "//". Stripped, that is empty text, and "05/03/2026" becomes "05032026".
    if (!dateBox->inputMask().isEmpty()) text.remove('/').remove(' ');
    const QDate shown = ptbr::parseDate(text);
    const auto chosen = pick(dateBox, shown.isValid() ? shown : Clock::current().today(), title);
    if (!chosen) return false;
    dateBox->setText(ptbr::formatDate(*chosen));
    return true;
}

}  // namespace zelvora
