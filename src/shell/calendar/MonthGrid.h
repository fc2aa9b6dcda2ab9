#pragma once

#include <QDate>
#include <optional>

namespace zelvora {

// The arithmetic of the calendar's day area: one month laid out in 7 columns (Sunday first) by
// 6 rows, cells measured in whole twips, and the moves of the calendar's keys.
class MonthGrid {
  public:
    static constexpr int kColumns = 7;
    static constexpr int kRows = 6;

    // inner width and height of the day area in twips; one screen pixel is 15 twips.
    MonthGrid(int innerWidthTwips, int innerHeightTwips, int twipsPerPixel = 15);

    int cellWidth() const { return cellWidth_; }
    int cellHeight() const { return cellHeight_; }

    // Weekday of the month's first day, Sunday = 0 .. Saturday = 6.
    static int offset(int year, int month);
    // Cell number (0 .. 41) of a date within its own month.
    static int cellOf(const QDate& date);
    // Left and top of a date's cell in twips.
    int cellLeft(const QDate& date) const { return (cellOf(date) % kColumns) * cellWidth_; }
    int cellTop(const QDate& date) const { return (cellOf(date) / kColumns) * cellHeight_; }
    // The day of the shown month under a point of the day area (twips), or nothing for an empty
    // cell.
    std::optional<QDate> dayAt(const QDate& shown, int xTwips, int yTwips) const;
    // Sunday column: the day is drawn in red.
    static bool isSunday(const QDate& date) { return cellOf(date) % kColumns == 0; }

    // The moving keys of the day area (Qt key codes): the new selected date, or nothing when the
    // key does not move. Adding or taking a month keeps the day, or gives the shorter month's last.
    static std::optional<QDate> move(const QDate& selected, int qtKey);

  private:
    int cellWidth_;
    int cellHeight_;
};

}  // namespace zelvora
