#pragma once

#include <QDate>

#include "shell/calendar/MonthGrid.h"
#include "shell/common/WindowRegistry.h"

class QLabel;

namespace zelvora {

class DayArea;

// "Cale": the small modal calendar that shows one month and lets the user pick a day with the
// mouse or the keyboard. Enter or a double click on the days confirms; Esc or the close box
// cancels. Callers use GetDate (GetDate.h) rather than this window directly.
class CalendarWindow : public FormWindow {
    Q_OBJECT
  public:
    static constexpr const char* kName = "Cale";
    static constexpr const char* kCaption = "Calendário";

    explicit CalendarWindow(QWidget* parent = nullptr);
    void load() override;

    QDate selected() const { return selected_; }
    // Selects a date: within the shown month only the frame moves; otherwise the month changes.
    void selectDate(const QDate& date);
    // Puts the calendar just under the anchor field, its right edge 60 twips right of the field's
    // right edge; without an anchor, centred over the active window (or the screen).
    void placeUnder(QWidget* anchor, QWidget* activeWindow);

    // The shown month as "março 2026".
    QString monthText() const;
    const MonthGrid& grid() const { return grid_; }
    // How a day of the shown month is drawn: bold for today, red in the Sunday column.
    bool isBold(int day) const;
    bool isRed(int day) const;
    // Centre of a day's cell of the shown month, in the day area's pixels (for pointing at it).
    QPoint cellCentre(int day) const;

    // The user confirmed the selected date (Enter or a double click on the days).
    void confirm();

  signals:
    void dateConfirmed(const QDate& date);

  private:
    friend class DayArea;
    void paintDays(QWidget* area);
    void showMonth();

    QLabel* lblPrev_ = nullptr;
    QLabel* lblMonth_ = nullptr;
    QLabel* lblNext_ = nullptr;
    DayArea* picMonth_ = nullptr;
    MonthGrid grid_;
    QDate selected_;
};

}  // namespace zelvora
