/*
 * Parses the box's text and, when that gives no valid date, writes today back so box and result
 * agree.
 */
#include "cashbook/PeriodBox.h"

#include <QLineEdit>

#include "shell/common/Clock.h"
#include "shell/common/PtBr.h"

namespace zelvora {

QDate periodDate(QLineEdit* box) {
    QDate date = ptbr::parseDate(box->text());
    if (!date.isValid()) {
        date = Clock::current().today();
        box->setText(ptbr::formatDate(date));
    }
    return date;
}

}  // namespace zelvora
