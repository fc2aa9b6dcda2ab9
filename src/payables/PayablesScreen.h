#pragma once

#include <QColor>
#include <QDate>
#include <QStringList>
#include <optional>

#include "shell/common/ScreenHelpers.h"
#include "core/Money.h"

class QTableWidget;
class QWidget;

namespace zelvora::payables {

// The light grey of the payables windows (&HE0E0E0) and the blue and red of their box texts.
inline const QColor kWindowGrey(224, 224, 224);
inline const QColor kBoxBlue(0, 0, 255);
inline const QColor kNotesRed(255, 0, 0);

// The hourglass pointer for the length of a handler's data work.
class WaitCursor {
  public:
    WaitCursor();
    ~WaitCursor();
    void restore();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

  private:
    bool active_ = true;
};

// The window colour and the list grids, as every screen sets them.
using catalogues::appendRow;
using catalogues::clearGrid;
using catalogues::setBackground;

void setTextColour(QWidget* widget, const QColor& colour);

// A grid heading: the caption padded with blanks to a width in characters.
QString padded(const QString& caption, int width);

// The text of a cell; empty for a cell never set.
QString cellText(const QTableWidget* grid, int row, int column);

}  // namespace zelvora::payables

class QLineEdit;

namespace zelvora::payables {

// The rules of an amount box: colour and selection while focused, Enter as Tab, only an amount
// can be typed, "0,00" when left empty and the amount shown "#,##0.00" when left.
void amountBox(QLineEdit* box);
// The amount typed in an amount box: an empty box is zero, a text that is not an amount nothing.
std::optional<Money> amountIn(const QLineEdit* box);
// The rules of a masked date box: colour and selection while focused, Enter as Tab, today when it
// is left without a valid date.
void dateBox(QLineEdit* box);
// Shows a date ("dd/mm/yyyy") in a masked date box.
void showDate(QLineEdit* box, const QDate& date);

}  // namespace zelvora::payables
