/*
 * Converts between dates, cell numbers and points of the day area, and works out key moves. Cells
 * are numbered row by row from the top left, and offset ties the two directions together: cellOf
 * adds it and dayAt takes it away.
 */
#include "shell/calendar/MonthGrid.h"

#include <Qt>

namespace zelvora {

MonthGrid::MonthGrid(int innerWidthTwips, int innerHeightTwips, int twipsPerPixel)
    : cellWidth_((innerWidthTwips - twipsPerPixel) / kColumns),
      cellHeight_((innerHeightTwips - twipsPerPixel) / kRows) {}

int MonthGrid::offset(int year, int month) {
    // QDate counts Monday = 1 .. Sunday = 7.
    return QDate(year, month, 1).dayOfWeek() % 7;
}

// April 2026 starts on a Wednesday, offset 3, so the 30th is cell 3 + 30 - 1 = 32: column 4, row
// 4.
int MonthGrid::cellOf(const QDate& date) {
    return offset(date.year(), date.month()) + date.day() - 1;
}

std::optional<QDate> MonthGrid::dayAt(const QDate& shown, int xTwips, int yTwips) const {
    // Negative points are refused before dividing, since -5 / 450 is 0 and would hit the first
    // column.
    if (xTwips < 0 || yTwips < 0 || cellWidth_ <= 0 || cellHeight_ <= 0) return std::nullopt;
    const int column = xTwips / cellWidth_;
    const int row = yTwips / cellHeight_;
    if (column >= kColumns || row >= kRows) return std::nullopt;
    // The inverse of cellOf: column 4, row 4 in April 2026 gives 4 + 28 - 3 + 1 = 30.
    const int day = column + row * kColumns - offset(shown.year(), shown.month()) + 1;
    if (day < 1 || day > shown.daysInMonth()) return std::nullopt;
    return QDate(shown.year(), shown.month(), day);
}

std::optional<QDate> MonthGrid::move(const QDate& selected, int qtKey) {
    switch (qtKey) {
        case Qt::Key_Right:
            return selected.addDays(1);
        case Qt::Key_Left:
            return selected.addDays(-1);
        case Qt::Key_Down:
            return selected.addDays(7);
        case Qt::Key_Up:
            return selected.addDays(-7);
        // QDate::addMonths keeps the day, or takes the last day of a shorter month.
        case Qt::Key_PageDown:
            return selected.addMonths(1);
        case Qt::Key_PageUp:
            return selected.addMonths(-1);
        default:
            return std::nullopt;
    }
}

}  // namespace zelvora
