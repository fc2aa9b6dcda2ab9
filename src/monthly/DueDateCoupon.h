#pragma once

#include <QDate>
#include <QList>
#include <QStringList>

#include "monthly/DueDateList.h"
#include "printing/PagePrinter.h"

namespace zelvora {

// The due-date list printed as a coupon on the system printer: a dashed frame with the title and
// the date, one line per listed row, whatever the list shows (customers or installments).
namespace DueDateCoupon {

inline constexpr const char* kFontFamily = "Draft";
inline constexpr double kFontPoints = 10;

QStringList lines(const QList<DueDateRow>& rows, const QDate& today);
// The face the coupon prints in: "Draft" where the system has it, else a fixed-pitch face.
QString fontFamily();
PageDocument document(const QStringList& lines);

}  // namespace DueDateCoupon

}  // namespace zelvora
