/*
 * Turns the text of the schedule boxes into a run of dated installments and decides when a request
 * must be turned down. The two refusal functions return the message to show, or an empty string to
 * go on. build parses the boxes again and gives an empty list when one cannot be read, but it
 * applies neither the limit of twelve nor the ban on day 31, so both checks have to come first.
 */
#include "monthly/FeeSchedule.h"

#include <QDate>
#include <QRegularExpression>

#include "core/Money.h"
#include "core/PtBr.h"
#include "shell/common/Routines.h"

namespace zelvora::FeeSchedule {

namespace {

struct DayMonthYear {
    int day = 0;
    int month = 0;
    int year = 0;
};

// The first due date as eight digits ddmmyyyy, when the box holds a calendar date.
std::optional<DayMonthYear> firstDueOf(const QString& typed) {
    const QString digits = digitsOf(typed);
    // Leading zeros are needed: "05/03/2025" has eight digits and passes, "5/3/2025" has six and
    // does not.
    if (digits.size() != 8) return std::nullopt;
    const DayMonthYear d{digits.left(2).toInt(), digits.mid(2, 2).toInt(), digits.mid(4).toInt()};
    if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1) return std::nullopt;
    // A day the first month lacks (30 in February) is taken as that month's last day, as in every
    // later month; day 31 is refused after the question.
    if (d.day > 31) return std::nullopt;
    return d;
}

std::optional<int> countOf(const QString& typed) {
    // Nine digits at most keep toInt within the range of int; signs and decimals do not match.
    static const QRegularExpression whole("^\\d{1,9}$");
    const QString text = typed.trimmed();
    if (!whole.match(text).hasMatch()) return std::nullopt;
    return text.toInt();
}

bool isBlank(const QString& text) {
    return text.trimmed().isEmpty();
}

}  // namespace

QString refusalBeforeQuestion(const Request& r) {
    if (r.customerName.isEmpty()) return "Sem mensalista.";
    // An installment's amount is never negative.
    if (isBlank(r.amount) || !Money::parseNonNegative(r.amount)) return "Sem valor na mensalidade.";
    if (digitsOf(r.firstDue).isEmpty() || !firstDueOf(r.firstDue)) return "Sem dia de vencimento.";
    if (isBlank(r.count) || !countOf(r.count)) return "Sem número de parcelas.";
    return QString();
}

QString refusalAfterQuestion(const Request& r) {
    if (countOf(r.count).value_or(0) > kMaxInstallments) return "Máximo 12 parcelas";
    const auto first = firstDueOf(r.firstDue);
    if (first && first->day == 31) return "O vencimento não pode ser  dia 31, mude para 30 ou 01.";
    return QString();
}

QList<FeeInstallmentRecord> build(const Request& r) {
    QList<FeeInstallmentRecord> rows;
    const auto first = firstDueOf(r.firstDue);
    const auto count = countOf(r.count);
    const auto amount = Money::parse(r.amount);
    if (!first || !count || !amount) return rows;
    int month = first->month;
    int year = first->year;
    for (int i = 0; i < *count; ++i) {
        // From 30/11/2024 with a count of 4 the run is 30/11/2024, 30/12/2024, 30/01/2025 and
        // 28/02/2025.
        if (month == 13) {
            month = 1;
            ++year;
        }
        const int lastDay = QDate(year, month, 1).daysInMonth();
        // The day is cut from the first due day, not from the previous row, so a run on day 30
        // returns to 30 after February.
        const QDate due(year, month, std::min(first->day, lastDay));
        rows << FeeInstallmentRecord{QString(), ptbr::formatDate(due), amount->format(),
                                     FeeInstallmentRecord::kOpen};
        ++month;
    }
    return rows;
}

}  // namespace zelvora::FeeSchedule
