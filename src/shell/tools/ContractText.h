#pragma once

#include <QStringList>

namespace zelvora {

// The licence-of-use agreement of the program, one line per item (blank lines included).
QStringList contractLines();

}  // namespace zelvora
