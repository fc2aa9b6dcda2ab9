#pragma once

#include <QColor>
#include <QString>
#include <functional>

#include "shell/common/Guard.h"

class QWidget;
class QTableWidget;

namespace zelvora::catalogues {

// The light grey of the catalogue windows (&HE0E0E0) and the light yellow of their buttons.
inline const QColor kWindowGrey(224, 224, 224);
inline const QColor kButtonYellow(255, 255, 192);

void setBackground(QWidget* widget, const QColor& colour);

// The number a box's text begins with (its sign included); 0 when it does not begin with one.
int leadingNumber(const QString& text);
// A one-digit number written with two digits ("5" -> "05"); any other text unchanged.
QString padTwoDigits(const QString& text);

// Empties a list grid down to its header row.
void clearGrid(QTableWidget* grid);
// Appends a row of cells to a list grid (a grid of the builder widens its columns to show them).
void appendRow(QTableWidget* grid, const QStringList& cells);

// Runs a handler's data work through the program's one guard.
using zelvora::guarded;

}  // namespace zelvora::catalogues
