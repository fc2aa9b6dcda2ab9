#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "core/Money.h"
#include "gate/TicketRecord.h"
#include "printing/PagePrinter.h"
#include "printing/Report.h"

namespace zelvora {

class PrintWork;

// One line of the per-day list: a day of the period and the agreement's stays on it.
struct AgreementDay {
    QDate day;
    int count = 0;
};

// An agreement's movement over a period: its stays (ticket rows whose customer type is the
// agreement's name, letter case ignored, placed on their date D) selected day by day through the
// date index.
struct AgreementPeriod {
    std::vector<AgreementDay> days;   // every day from first to last, "0" days included
    std::vector<TicketRecord> stays;  // in ticket-number order
    Money total;                      // sum of the stays' amounts that read as amounts
};

// The header lines every A4 report line carries (empe1 to empe4).
struct AgreementReportHeader {
    QString companyName;
    QString companyAddress;
    QString agreement;
    QString firstDay;  // dd/mm/yyyy
    QString lastDay;
    QStringList lines() const;
};

// One line of an agreement report's work table (cada, laid out as in gestor12.Mdb), every field
// text.
struct MovementReportLineRecord {
    QString empe1, empe2, empe3, empe4, data, placa, entrada, saida, totalorca;

    // The data file whose layout the work table takes; the program writes no line to it.
    static constexpr const char* kLayoutFile = "gestor12.Mdb";
};

namespace AgreementMovement {

// The longest period listed, in days counting both ends: a year, a leap year included. Each day
// is a line of the list, so a mistyped year (0026 for 2026) must not build hundreds of thousands
// of them.
constexpr qint64 kLongestPeriodDays = 366;
constexpr const char* kPeriodTooLong = "Período muito longo, o limite é de 366 dias, verifique.";
// A period of valid days longer than kLongestPeriodDays.
bool tooLong(const QDate& first, const QDate& last);

// Nothing when the first day is after the last, or the period is too long. Throws DbError.
AgreementPeriod select(const QDate& first, const QDate& last, const QString& agreement);

// The coupon on the system printer (10 pt): header, two lines per stay, the total of the stays
// printed, the paper-cut code kept in the text.
PageDocument coupon(const AgreementReportHeader& header, const std::vector<TicketRecord>& stays);

// Writes the lines into a report's own work table, which it gives back: no other report, of this
// station or another, sees or changes them. Throws DbError.
std::shared_ptr<PrintWork> writeLines(const std::vector<MovementReportLineRecord>& lines);
// A report's lines in the order written. Throws DbError.
std::vector<MovementReportLineRecord> readLines(PrintWork& lines);

std::vector<MovementReportLineRecord> stayLines(const AgreementReportHeader& header,
                                                const std::vector<TicketRecord>& stays);
std::vector<MovementReportLineRecord> dayLines(const AgreementReportHeader& header,
                                               const std::vector<AgreementDay>& days);

// The A4 reports from the work table's lines: the stays ("rela1": Data, Placa, Entrada, Saída,
// Valor, by date and ticket order, with the count and the total) and the days ("rela1x": Data,
// Nr. Entradas, with the total of entries).
Report staysReport(const std::vector<MovementReportLineRecord>& lines);
Report daysReport(const std::vector<MovementReportLineRecord>& lines);

}  // namespace AgreementMovement

}  // namespace zelvora
