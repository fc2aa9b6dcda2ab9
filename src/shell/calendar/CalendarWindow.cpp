/*
 * A month calendar in a small tool window, from which one date is picked. The day area turns keys
 * and clicks into dates through MonthGrid and hands them to selectDate(), as the "<<" and ">>"
 * labels do; that method updates selected_, which also decides the month shown, and repaints.
 * Confirming emits the date and closes the window, while Esc closes it without emitting. The
 * window can be placed beneath a field or, without one, centred over the active window.
 */
#include "shell/calendar/CalendarWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <functional>

#include "core/Clock.h"
#include "shell/common/FormBuilder.h"

namespace zelvora {

namespace {
// The grid and the form's layout count in twips, Qt's mouse positions and widget sizes in pixels;
// this factor converts between them.
constexpr int kTwipsPerPixel = 15;
constexpr int kAreaLeft = 120, kAreaTop = 600, kAreaWidth = 1935, kAreaHeight = 1215;

// A label that reacts to presses and double clicks ("<<" and ">>").
class PressLabel : public QLabel {
  public:
    PressLabel(QWidget* parent, std::function<void()> onLeftPress)
        : QLabel(parent), onLeftPress_(std::move(onLeftPress)) {}

  protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) onLeftPress_();
    }
    // The second press of a double click moves once more, as a second slow click would.
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) onLeftPress_();
    }

  private:
    std::function<void()> onLeftPress_;
};
}  // namespace

// The day area "picMonth": draws the month and takes the keys and the mouse.
class DayArea : public QWidget {
  public:
    DayArea(CalendarWindow* calendar, QWidget* parent) : QWidget(parent), calendar_(calendar) {
        // A plain QWidget takes no focus, and without it the keys would never reach
        // keyPressEvent().
        setFocusPolicy(Qt::StrongFocus);
    }

  protected:
    void paintEvent(QPaintEvent*) override { calendar_->paintDays(this); }

    void keyPressEvent(QKeyEvent* event) override {
        if (const auto moved = MonthGrid::move(calendar_->selected(), event->key())) {
            calendar_->selectDate(*moved);
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            calendar_->confirm();
            event->accept();
            return;
        }
        // Esc reaches the window, which closes unconfirmed; other keys do nothing here.
        event->ignore();
    }

    void mousePressEvent(QMouseEvent* event) override {
        // The grid expects twips, so pixel 40 is passed on as 600. A press on an empty cell gives
        // no day and leaves the selection alone.
        const QPoint at = event->position().toPoint();
        const QDate shown = calendar_->selected();
        if (const auto day =
                calendar_->grid().dayAt(shown, at.x() * kTwipsPerPixel, at.y() * kTwipsPerPixel))
            calendar_->selectDate(*day);
    }

    // The first press of the double click has already picked its day (or none, on an empty cell).
    void mouseDoubleClickEvent(QMouseEvent*) override { calendar_->confirm(); }

  private:
    CalendarWindow* calendar_;
};

CalendarWindow::CalendarWindow(QWidget* parent)
    : FormWindow(parent),
      grid_(kAreaWidth, kAreaHeight, kTwipsPerPixel),
      selected_(Clock::current().today()) {
    setObjectName(kName);
    setClosesOnEscape(true);  // Esc closes the calendar unconfirmed
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    FormBuilder b(this, 2250, 1980, kCaption);

    QFont bold = font();
    bold.setBold(true);
    // addMonths() shortens the day to fit the month: from 31 March "<<" goes to the last day of
    // February, and ">>" then gives that day in March, not the 31st.
    lblPrev_ = new PressLabel(b.client(), [this] { selectDate(selected_.addMonths(-1)); });
    lblPrev_->setObjectName("lblPrev");
    lblPrev_->setGeometry(twips::rect(0, 120, 375, 255));
    lblPrev_->setText("<<");
    lblMonth_ = b.label("lblMonth", QString(), 360, 120, 1575, 255);
    lblNext_ = new PressLabel(b.client(), [this] { selectDate(selected_.addMonths(1)); });
    lblNext_->setObjectName("lblNext");
    lblNext_->setGeometry(twips::rect(1920, 120, 375, 255));
    lblNext_->setText(">>");
    for (QLabel* label : {lblPrev_, lblMonth_, lblNext_}) {
        label->setFont(bold);
        label->setAlignment(Qt::AlignCenter);
    }

    const char* names[] = {"D", "S", "T", "Q", "Q", "S", "S"};
    // The headings take their width from the grid set up in the initialiser list: (1935 - 15) / 7
    // gives 274 whole twips, so column 3 starts at 120 + 3 * 274 = 942.
    for (int column = 0; column < 7; ++column) {
        QLabel* label =
            b.label(QString("lblDay%1").arg(column), names[column],
                    kAreaLeft + column * grid_.cellWidth(), 360, grid_.cellWidth(), 240);
        label->setFont(bold);
        label->setAlignment(Qt::AlignCenter);
        if (column == 0) label->setStyleSheet("color: red;");
    }

    picMonth_ = new DayArea(this, b.client());
    picMonth_->setObjectName("picMonth");
    picMonth_->setGeometry(twips::rect(kAreaLeft, kAreaTop, kAreaWidth, kAreaHeight));
    // Cells in whole twips: the inner size less one pixel, over 7 columns and 6 rows.
    grid_ = MonthGrid(picMonth_->width() * kTwipsPerPixel, picMonth_->height() * kTwipsPerPixel,
                      kTwipsPerPixel);
    picMonth_->setFocus();
    showMonth();
}

void CalendarWindow::load() {
    picMonth_->setFocus();
}

// Keys, clicks and the month labels all change the date through here. An invalid date is ignored,
// so the drawing code can rely on selected_ having a month.
void CalendarWindow::selectDate(const QDate& date) {
    if (!date.isValid()) return;
    // Compared before selected_ is overwritten. The year counts too: the same month of another
    // year needs a new caption.
    const bool sameMonth = date.year() == selected_.year() && date.month() == selected_.month();
    selected_ = date;
    if (sameMonth)
        picMonth_->update();
    else
        showMonth();
}

void CalendarWindow::showMonth() {
    lblMonth_->setText(monthText());
    picMonth_->update();
}

// Always in Brazilian Portuguese, whatever the system's language, such as "março 2024".
QString CalendarWindow::monthText() const {
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    return brazil.monthName(selected_.month(), QLocale::LongFormat) + ' ' +
           QString::number(selected_.year());
}

// Today's number is bold only while its own month and year are shown. The clock is read at each
// call, so after midnight the next repaint moves the mark.
bool CalendarWindow::isBold(int day) const {
    const QDate today = Clock::current().today();
    return day == today.day() && selected_.month() == today.month() &&
           selected_.year() == today.year();
}

bool CalendarWindow::isRed(int day) const {
    return MonthGrid::isSunday(QDate(selected_.year(), selected_.month(), day));
}

// The result is in pixels within the day area. Twips are added up first and divided once: a cell
// at 548, 274 wide, gives (548 + 137) / 15 = 45.
QPoint CalendarWindow::cellCentre(int day) const {
    const QDate date(selected_.year(), selected_.month(), day);
    return QPoint((grid_.cellLeft(date) + grid_.cellWidth() / 2) / kTwipsPerPixel,
                  (grid_.cellTop(date) + grid_.cellHeight() / 2) / kTwipsPerPixel);
}

void CalendarWindow::confirm() {
    // Emitted before accept(), so directly connected receivers get the date before the window
    // closes.
    emit dateConfirmed(selected_);
    accept();
}

// Runs inside the day area's paintEvent(), the time when a QPainter may draw on that widget. The
// selected day's border comes last so that it lies over the background and the numbers.
void CalendarWindow::paintDays(QWidget* area) {
    QPainter painter(area);
    const QPalette& palette = area->palette();
    painter.fillRect(area->rect(), palette.color(QPalette::Button));
    // Cell edges stay fractional pixels, so rounding doesn't add up across the columns: six cells
    // of 274 twips end at 109.6 pixels, where whole 18-pixel cells would end at 108.
    const double scale = 1.0 / kTwipsPerPixel;
    auto cellRect = [&](const QDate& date) {
        return QRectF(grid_.cellLeft(date) * scale, grid_.cellTop(date) * scale,
                      grid_.cellWidth() * scale, grid_.cellHeight() * scale);
    };

    QFont normal = area->font();
    // Three pixels are left free around the digits, but the font never goes below 8 pixels: a cell
    // of 200 twips is 13 whole pixels high and gets a 10-pixel font.
    normal.setPixelSize(qMax(8, int(grid_.cellHeight() * scale) - 3));
    QFont bold = normal;
    bold.setBold(true);
    for (int day = 1; day <= selected_.daysInMonth(); ++day) {
        const QDate date(selected_.year(), selected_.month(), day);
        painter.setFont(isBold(day) ? bold : normal);
        painter.setPen(isRed(day) ? Qt::red : Qt::black);
        painter.drawText(cellRect(date), Qt::AlignCenter, QString::number(day));
    }

    // The selected day as a sunken cell: shadow on the left and top edges, highlight on the
    // right and bottom.
    const QRectF cell = cellRect(selected_).adjusted(0, 0, -1, -1);
    painter.setPen(palette.color(QPalette::Dark));
    painter.drawLine(cell.bottomLeft(), cell.topLeft());
    painter.drawLine(cell.topLeft(), cell.topRight());
    painter.setPen(palette.color(QPalette::Light));
    painter.drawLine(cell.topRight(), cell.bottomRight());
    painter.drawLine(cell.bottomRight(), cell.bottomLeft());
}

void CalendarWindow::placeUnder(QWidget* anchor, QWidget* activeWindow) {
    adjustSize();
    // The window frame is known once the window exists on the screen.
    winId();
    const QSize outer = frameGeometry().size();
    QPoint topLeft;
    if (anchor) {
        // The calendar's right edge stands 60 twips right of the field's right edge.
        const QPoint bottomRight = anchor->mapToGlobal(QPoint(anchor->width(), anchor->height()));
        // With the field's right edge at 500 and a frame 160 wide, the left edge comes to 500 + 4
        // - 160 = 344. The top touches the field's bottom.
        topLeft = QPoint(bottomRight.x() + 60 / kTwipsPerPixel - outer.width(), bottomRight.y());
    } else {
        const QRect over = activeWindow ? activeWindow->frameGeometry()
                                        : (screen() ? screen()->availableGeometry() : QRect());
        topLeft = over.center() - QPoint(outer.width() / 2, outer.height() / 2);
    }
    // Kept on the screen when the field sits near its edge.
    if (QScreen* s = anchor ? anchor->screen() : screen()) {
        const QRect area = s->availableGeometry();
        // On a screen from 0 to 1919, a frame 160 wide goes no further right than 1759. The inner
        // qMax keeps the upper bound from falling below the lower one when the frame is larger
        // than the screen; the left and top edges then stay visible.
        topLeft.setX(
            qBound(area.left(), topLeft.x(), qMax(area.left(), area.right() - outer.width())));
        topLeft.setY(
            qBound(area.top(), topLeft.y(), qMax(area.top(), area.bottom() - outer.height())));
    }
    move(topLeft);
}

}  // namespace zelvora
