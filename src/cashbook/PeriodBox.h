#pragma once

#include <QDate>

class QLineEdit;

namespace zelvora {

// The date a period box of the cash book holds ("dd/mm/yyyy"); a box that holds no real date is
// set to today's date, without a message, and gives it.
QDate periodDate(QLineEdit* box);

}  // namespace zelvora
