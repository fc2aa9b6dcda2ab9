/*
 * Tests the calendar at two levels: MonthGrid's date and cell arithmetic is called directly, then
 * the window is driven by keys and mouse inside the modal run that GetDate starts. A window test
 * first queues a callback with onModal and only then calls GetDate, which returns once the dialog
 * has closed, so the steps and checks made on the open calendar sit in the callback and those on
 * the result follow the call. Each callback therefore has to end by confirming, cancelling or
 * closing the dialog.
 */
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "shell/calendar/CalendarWindow.h"
#include "shell/calendar/GetDate.h"
#include "shell/calendar/MonthGrid.h"
#include "support/ZelvoraTest.h"

namespace zelvora::test {
namespace {

TEST(CalendarGridTest, CellsAreWholeTwipsOfTheDayArea) {
    // Plain division by seven columns and six rows would give 276 and 202. The expected sizes are
    // a little smaller, so the cells cover 1918 by 1200 twips and leave a strip free at the right
    // and bottom.
    const MonthGrid grid(1935, 1215);
    EXPECT_EQ(grid.cellWidth(), 274);
    EXPECT_EQ(grid.cellHeight(), 200);
}

TEST(CalendarGridTest, DaysSitInTheirWeekdayColumn) {
    struct Case {
        QDate date;
        int cell;
    };
    // A cell is the weekday of the 1st, counted from Sunday as 0, plus the day less one. August
    // 2026 starts on a Saturday, so the 31st is in cell 6 + 30 = 36.
    const Case cases[] = {
        {QDate(2026, 2, 1), 0},    // a month that starts on a Sunday: top-left cell
        {QDate(2026, 2, 28), 27},  // and ends on a Saturday, fourth row
        {QDate(2026, 8, 1), 6},    // starts on a Saturday
        {QDate(2026, 8, 31), 36},  // 31 days: the sixth row is used
        {QDate(2026, 3, 15), 14},  // a Sunday: red column
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MonthGrid::cellOf(c.date), c.cell) << c.date.toString().toStdString();
    }
    EXPECT_TRUE(MonthGrid::isSunday(QDate(2026, 3, 15)));
    EXPECT_FALSE(MonthGrid::isSunday(QDate(2026, 3, 14)));
    const MonthGrid grid(1935, 1215);
    // Cell 36 splits into row 36 / 7 = 5 and column 36 % 7 = 1, the Monday column.
    EXPECT_EQ(grid.cellTop(QDate(2026, 8, 31)), 5 * 200);
    EXPECT_EQ(grid.cellLeft(QDate(2026, 8, 31)), 1 * 274);
}

TEST(CalendarGridTest, PointerPicksTheDayOfItsCellOrNothing) {
    // The date passed to dayAt only says which month is shown; the point is in twips from the top
    // left of the day area. Column 2 of row 5 is cell 37, which would be day 37 - 6 + 1 = 32, so
    // there is no day to give.
    const MonthGrid grid(1935, 1215);
    const QDate august(2026, 8, 10);
    EXPECT_EQ(grid.dayAt(august, 6 * 274 + 10, 10), QDate(2026, 8, 1));
    EXPECT_EQ(grid.dayAt(august, 274 + 5, 5 * 200 + 5), QDate(2026, 8, 31));
    EXPECT_EQ(grid.dayAt(august, 10, 10), std::nullopt);                    // before the 1st
    EXPECT_EQ(grid.dayAt(august, 2 * 274 + 1, 5 * 200 + 1), std::nullopt);  // after the 31st
}

TEST(CalendarGridTest, KeysMoveAcrossMonthEndsAndLeapYears) {
    struct Case {
        QDate from;
        Qt::Key key;
        QDate to;
    };
    // A month step keeps the day number and cuts it to the length of the new month. It does not
    // stick to month ends: 29/02/2024 goes to 29/03, not to 31/03. Up and Down move seven days.
    const Case cases[] = {
        {QDate(2024, 1, 31), Qt::Key_PageDown, QDate(2024, 2, 29)},  // leap year
        {QDate(2026, 1, 31), Qt::Key_PageDown, QDate(2026, 2, 28)},
        {QDate(2000, 1, 31), Qt::Key_PageDown, QDate(2000, 2, 29)},  // divisible by 400
        {QDate(1900, 1, 31), Qt::Key_PageDown, QDate(1900, 2, 28)},  // century, not leap
        {QDate(2025, 3, 31), Qt::Key_PageUp, QDate(2025, 2, 28)},
        {QDate(2024, 2, 29), Qt::Key_PageDown, QDate(2024, 3, 29)},
        {QDate(2024, 3, 1), Qt::Key_Left, QDate(2024, 2, 29)},
        {QDate(2025, 12, 31), Qt::Key_Right, QDate(2026, 1, 1)},
        {QDate(2026, 3, 28), Qt::Key_Down, QDate(2026, 4, 4)},
        {QDate(2026, 3, 3), Qt::Key_Up, QDate(2026, 2, 24)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MonthGrid::move(c.from, c.key), c.to) << c.from.toString().toStdString();
    }
    // A key that does not navigate gives no date, which differs from giving the same date back.
    EXPECT_EQ(MonthGrid::move(QDate(2026, 3, 3), Qt::Key_A), std::nullopt);
}

// The calendar as GetDate shows it, driven inside its modal run.
class CalendarTest : public ZelvoraTest {
  protected:
    // Runs GetDate on initial with fn driving the calendar; gives the result and the date after.
    std::pair<bool, QDate> pickWith(const QDate& initial, std::function<void(CalendarWindow*)> fn,
                                    QWidget* anchor = nullptr) {
        // Has to be set before GetDate::run, which blocks until the dialog is closed.
        onModal([fn](QDialog* dialog) {
            auto* calendar = qobject_cast<CalendarWindow*>(dialog);
            // A failed ASSERT leaves only this lambda, not the test, so fn is never called with a
            // null calendar.
            ASSERT_NE(calendar, nullptr);
            fn(calendar);
        });
        // GetDate changes the date through a reference; working on a copy lets the caller compare
        // the outcome with its own initial date.
        QDate date = initial;
        const bool ok = GetDate::run(date, "Data", anchor);
        return {ok, date};
    }
    static QWidget* days(CalendarWindow* calendar) {
        return control<QWidget>(calendar, "picMonth");
    }
};

TEST_F(CalendarTest, KeyboardMovesAndEnterHandsTheDateBack) {
    const auto [ok, date] = pickWith(QDate(2024, 1, 31), [](CalendarWindow* calendar) {
        EXPECT_EQ(calendar->windowTitle(), "Data");
        EXPECT_EQ(calendar->monthText(), "janeiro 2024");
        QWidget* area = days(calendar);
        press(area, Qt::Key_PageDown);  // 29/02/2024
        EXPECT_EQ(calendar->selected(), QDate(2024, 2, 29));
        // Read from the label itself, as monthText() alone would not show that the visible title
        // follows a key press.
        EXPECT_EQ(control<QLabel>(calendar, "lblMonth")->text(), "fevereiro 2024");
        press(area, Qt::Key_Right);  // 01/03
        press(area, Qt::Key_Down);   // 08/03
        press(area, Qt::Key_Left);   // 07/03
        press(area, Qt::Key_Enter);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(date, QDate(2024, 3, 7));
}

TEST_F(CalendarTest, EscOrTheCloseBoxLeaveTheDateUnchanged) {
    const QDate initial(2026, 3, 15);
    const auto [escOk, afterEsc] = pickWith(initial, [](CalendarWindow* calendar) {
        // The selection is moved to 08/02/2026 before Esc; without a move, an unchanged date would
        // prove nothing.
        press(days(calendar), Qt::Key_PageUp);
        press(days(calendar), Qt::Key_Up);
        press(days(calendar), Qt::Key_Escape);
    });
    EXPECT_FALSE(escOk);
    EXPECT_EQ(afterEsc, initial);

    const auto [closeOk, afterClose] = pickWith(initial, [](CalendarWindow* calendar) {
        press(days(calendar), Qt::Key_PageDown);
        calendar->close();
    });
    EXPECT_FALSE(closeOk);
    EXPECT_EQ(afterClose, initial);
}

TEST_F(CalendarTest, LeftOnTheFirstShowsThePreviousMonth) {
    pickWith(QDate(2026, 3, 1), [](CalendarWindow* calendar) {
        press(days(calendar), Qt::Key_Left);
        EXPECT_EQ(calendar->selected(), QDate(2026, 2, 28));
        EXPECT_EQ(control<QLabel>(calendar, "lblMonth")->text(), "fevereiro 2026");
        press(days(calendar), Qt::Key_Escape);
    });
}

TEST_F(CalendarTest, MousePicksADayIgnoresEmptyCellsAndDoubleClickConfirms) {
    const auto [ok, date] = pickWith(QDate(2026, 8, 10), [](CalendarWindow* calendar) {
        QWidget* area = days(calendar);
        // cellCentre takes a day of the month, not a cell index: the 20th of this month is in cell
        // 25.
        QTest::mouseClick(area, Qt::LeftButton, {}, calendar->cellCentre(20));
        EXPECT_EQ(calendar->selected(), QDate(2026, 8, 20));
        // The first cell of August 2026 is empty (the month starts on a Saturday).
        QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(2, 2));
        EXPECT_EQ(calendar->selected(), QDate(2026, 8, 20));
        // A double click: its first press picks the day, the second confirms.
        QTest::mouseClick(area, Qt::LeftButton, {}, calendar->cellCentre(31));
        QTest::mouseDClick(area, Qt::LeftButton, {}, calendar->cellCentre(31));
        settle();
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(date, QDate(2026, 8, 31));
}

TEST_F(CalendarTest, DoubleClickOnAnEmptyCellConfirmsTheDateSelectedBefore) {
    const auto [ok, date] = pickWith(QDate(2026, 8, 10), [](CalendarWindow* calendar) {
        // Neither click hits a day, so the 10th stays selected; the double click confirms wherever
        // in the day area it falls.
        QTest::mouseClick(days(calendar), Qt::LeftButton, {}, QPoint(2, 2));
        QTest::mouseDClick(days(calendar), Qt::LeftButton, {}, QPoint(2, 2));
        settle();
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(date, QDate(2026, 8, 10));
}

TEST_F(CalendarTest, ArrowLabelsMoveAMonthPerPress) {
    pickWith(QDate(2026, 1, 31), [](CalendarWindow* calendar) {
        QWidget* next = control<QWidget>(calendar, "lblNext");
        QTest::mouseClick(next, Qt::LeftButton);
        EXPECT_EQ(calendar->selected(), QDate(2026, 2, 28));
        // Only the left button steps the month.
        QTest::mouseClick(next, Qt::RightButton);
        EXPECT_EQ(calendar->selected(), QDate(2026, 2, 28));
        QTest::mouseClick(control<QWidget>(calendar, "lblPrev"), Qt::LeftButton);
        // The day cut to 28 by February is kept on the way back; the original 31 is not
        // remembered.
        EXPECT_EQ(calendar->selected(), QDate(2026, 1, 28));
        // A double click (a press, then the double-click press) moves two months, as two slow
        // clicks do.
        QTest::mouseClick(next, Qt::LeftButton);
        QTest::mouseDClick(next, Qt::LeftButton);
        EXPECT_EQ(calendar->selected(), QDate(2026, 3, 28));
        press(days(calendar), Qt::Key_Escape);
    });
}

TEST_F(CalendarTest, TodayIsBoldOnlyInTodaysMonthAndSundaysAreRed) {
    // The fixed clock says 15/03/2026, a Sunday.
    pickWith(QDate(2026, 3, 2), [](CalendarWindow* calendar) {
        EXPECT_TRUE(calendar->isBold(15));
        EXPECT_FALSE(calendar->isBold(14));
        EXPECT_TRUE(calendar->isRed(15));
        EXPECT_FALSE(calendar->isRed(16));
        press(days(calendar), Qt::Key_PageDown);
        // The whole date is compared with today, so the 15th of April is plain.
        EXPECT_FALSE(calendar->isBold(15));
        press(days(calendar), Qt::Key_Escape);
    });
}

TEST_F(CalendarTest, StandsUnderTheFieldAndWritesBackIntoADateBox) {
    QWidget form;
    form.setGeometry(100, 100, 400, 300);
    auto* box = new QLineEdit(&form);
    box->setObjectName("mm2");
    box->setInputMask("99/99/9999; ");
    box->setGeometry(150, 60, 90, 20);
    box->setText("10/08/2026");
    form.show();
    settle();

    onModal([box](QDialog* dialog) {
        auto* calendar = qobject_cast<CalendarWindow*>(dialog);
        ASSERT_NE(calendar, nullptr);
        EXPECT_EQ(calendar->selected(), QDate(2026, 8, 10));
        // The point just past the field's far corner, in screen coordinates, which is why the form
        // is shown and settled first.
        const QPoint fieldBottomRight = box->mapToGlobal(QPoint(box->width(), box->height()));
        const QRect frame = calendar->frameGeometry();
        EXPECT_EQ(frame.top(), fieldBottomRight.y());
        // Left plus width is used because QRect::right() is one pixel less. At 15 twips to the
        // pixel, 60 twips are 4 pixels.
        EXPECT_EQ(frame.left() + frame.width(), fieldBottomRight.x() + 4);  // 60 twips
        press(days(calendar), Qt::Key_Right);
        press(days(calendar), Qt::Key_Return);
    });
    EXPECT_TRUE(GetDate::pickInto(box));
    // The picked date returns in the box's own day/month/year form, matching its input mask.
    EXPECT_EQ(box->text(), "11/08/2026");
}

}  // namespace
}  // namespace zelvora::test
