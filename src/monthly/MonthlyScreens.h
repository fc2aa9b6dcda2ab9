#pragma once

#include <QString>

class QTableWidget;

namespace zelvora {

// Sets a list grid's header from a format text: the column captions separated by "|", each
// caption's blanks giving its column's width.
void setGridFormat(QTableWidget* grid, const QString& format);

}  // namespace zelvora
