#include "monthly/DueDateList.h"

#include <algorithm>

#include "data/Database.h"
#include "core/Plate.h"
#include "monthly/MonthlyRegister.h"
#include "core/Money.h"
#include "core/PtBr.h"

namespace zelvora {

namespace {

// "###,##0.00"; a stored text that is not an amount shows as stored.
QString listedAmount(const QString& stored) {
    return shownAmount(stored, AmountPattern::Total);
}

DueDateRow customerRow(const MonthlyCustomerRecord& c) {
    return {c.name, Plate::dashed(c.plate), c.dueDay, listedAmount(c.fee)};
}

// The two digits of a day of the month, as the due day is stored.
QString dayDigits(const QDate& day) {
    return ptbr::formatDate(day).left(2);
}

}  // namespace

QList<DueDateRow> DueDateList::allCustomers() {
    QList<DueDateRow> rows;
    for (const MonthlyCustomerRecord& c : MonthlyRegister::all()) rows << customerRow(c);
    return rows;
}

QList<DueDateRow> DueDateList::dueOn(const QDate& day) {
    // The due day is compared as exact text: "5" or "" never match a day.
    const QString digits = dayDigits(day);
    QList<DueDateRow> rows;
    for (const MonthlyCustomerRecord& c : MonthlyRegister::all())
        if (c.dueDay == digits) rows << customerRow(c);
    return rows;
}

QList<DueDateRow> DueDateList::dueInLastFourDays(const QDate& today) {
    QList<DueDateRow> rows;
    for (int back = 0; back < 4; ++back) rows << dueOn(today.addDays(-back));
    return rows;
}

QList<DueDateRow> DueDateList::openInstallments(const QDate& from, const QDate& to) {
    struct Found {
        DueDateRow row;
        QString isoDate;
        std::optional<Money> amount;
    };
    QList<Found> found;
    {
        Database db = Database::open(FeeInstallmentRecord::kFile);
        db.forEach(
            "SELECT nome, data, valor FROM cada WHERE data >= ? AND data <= ? AND status = ? "
            "GROUP BY nome, data, valor ORDER BY nome, data",
            {ptbr::isoDate(from), ptbr::isoDate(to), QString(kOpenStatus)},
            [&found](const Row& row) {
                const QString stored = row.value("data");
                const QDate due = ptbr::fromIso(stored);
                const QString valor = row.value("valor");
                found << Found{
                    {row.value("nome"), QString(), due.isValid() ? ptbr::formatDate(due) : stored,
                     listedAmount(valor)},
                    stored,
                    Money::parse(valor)};
                return true;
            });
    }
    // Within one name and due date, the amounts go from the smallest up (by value, not as text).
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        const int byName = QString::compare(a.row.name, b.row.name, Qt::CaseInsensitive);
        if (byName != 0) return byName < 0;
        if (a.isoDate != b.isoDate) return a.isoDate < b.isoDate;
        if (a.amount && b.amount) return *a.amount < *b.amount;
        return bool(a.amount) && !b.amount;
    });
    QList<DueDateRow> rows;
    for (const Found& f : found) rows << f.row;
    return rows;
}

}  // namespace zelvora
