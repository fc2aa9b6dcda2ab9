/*
 * Builds the due-date coupon in two steps: lines() turns the listed rows into text between fixed
 * opening and closing lines, and document() sets that text in the coupon's font as one page
 * document.
 */
#include "monthly/DueDateCoupon.h"

#include <QFontDatabase>

#include "core/Money.h"
#include "core/PtBr.h"

namespace zelvora::DueDateCoupon {

namespace {
const QString kDashes(47, '-');
const QString kTitle = "  Vencimento mensalistas";
}  // namespace

// Six opening and six closing lines surround the rows, so three rows give 15 lines and an empty
// list still prints the frame.
QStringList lines(const QList<DueDateRow>& rows, const QDate& today) {
    QStringList out{" ", " ", kDashes, kTitle, "  Data: " + ptbr::formatDate(today), kDashes};
    for (const DueDateRow& row : rows) {
        out << " " + row.name + " " + row.day + " R$ " +
                   shownAmount(row.amount, AmountPattern::Total);
    }
    out << " " << kDashes << " "
        << " "
        << " "
        << " ";
    return out;
}

QString fontFamily() {
    if (QFontDatabase::hasFamily(kFontFamily)) return kFontFamily;
    return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}

PageDocument document(const QStringList& lines) {
    PageWriter writer;
    writer.setFont(fontFamily(), kFontPoints, true);
    writer.printLines(lines, {kDashes, kTitle});
    return writer.document("Vencimento mensalistas");
}

}  // namespace zelvora::DueDateCoupon
