/*
 * Small helpers for the catalogue windows: background colours, reading and padding numbers typed
 * as text, and filling list grids.
 */
#include "shell/common/ScreenHelpers.h"

#include <QTableWidget>
#include <QWidget>

namespace zelvora::catalogues {

void setBackground(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    // Both roles are set because buttons paint with Button and plain widgets with Window.
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Button, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

int leadingNumber(const QString& input) {
    const QString text = input.trimmed();
    int i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    qint64 value = 0;
    // The bound stops after seven digits at most, so the result fits an int: "12345678" gives
    // 1234567, and "-12abc" gives -12.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && value < 1000000; ++i)
        value = value * 10 + text[i].digitValue();
    return int(negative ? -value : value);
}

QString padTwoDigits(const QString& text) {
    if (text.size() == 1 && text[0] >= '0' && text[0] <= '9') return '0' + text;
    return text;
}

void clearGrid(QTableWidget* grid) {
    grid->setRowCount(0);
}

void appendRow(QTableWidget* grid, const QStringList& cells) {
    const int row = grid->rowCount();
    grid->insertRow(row);
    // Cells beyond the grid's columns are dropped; the grid owns the new items.
    for (int c = 0; c < cells.size() && c < grid->columnCount(); ++c)
        grid->setItem(row, c, new QTableWidgetItem(cells[c]));
}

}  // namespace zelvora::catalogues
