/*
 * Splits a format text at each "|" into table columns; the trimmed pieces become captions, while
 * the widths are measured on the untrimmed pieces, so padding blanks widen a column.
 */
#include "monthly/MonthlyScreens.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStringList>
#include <QTableWidget>

namespace zelvora {

void setGridFormat(QTableWidget* grid, const QString& format) {
    // An empty format still gives one column, because split then returns a single empty piece.
    const QStringList columns = format.split('|');
    grid->setColumnCount(int(columns.size()));
    QStringList captions;
    for (const QString& column : columns) captions << column.trimmed();
    grid->setHorizontalHeaderLabels(captions);
    const QFontMetrics metrics(grid->horizontalHeader()->font());
    for (int c = 0; c < columns.size(); ++c)
        grid->setColumnWidth(c, metrics.horizontalAdvance(columns[c]) + 8);
}

}  // namespace zelvora
