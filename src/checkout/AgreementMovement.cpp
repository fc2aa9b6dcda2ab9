/*
 * Gathers one agreement's stays over a period and turns them into a coupon or one of two A4
 * reports. select() collects the stays and the count for each day. The coupon is built straight
 * from the stays, while a report's data goes through stayLines() or dayLines(), then writeLines()
 * and readLines(), and last staysReport() or daysReport(). Each work-table line repeats the four
 * header texts, so a report takes its header from its first line.
 */
#include "checkout/AgreementMovement.h"

#include <algorithm>

#include "checkout/DayMovement.h"
#include "core/PtBr.h"
#include "data/Database.h"
#include "data/PrintWork.h"
#include "gate/TicketStore.h"

namespace zelvora {

QStringList AgreementReportHeader::lines() const {
    // Four texts in a fixed order: headed() copies them by index into empe1 to empe4.
    return {companyName, "End. " + companyAddress,
            QString::fromUtf8("Entradas Convênio: ") + agreement,
            "Data inicial: " + firstDay + " Data final: " + lastDay};
}

namespace AgreementMovement {

bool tooLong(const QDate& first, const QDate& last) {
    // Both ends count: 01/01/2024 to 31/12/2024 are 365 days apart, so 366 long, and still pass.
    // An invalid date gives false here, and select() turns it away by its own test.
    return first.isValid() && last.isValid() && first.daysTo(last) + 1 > kLongestPeriodDays;
}

AgreementPeriod select(const QDate& first, const QDate& last, const QString& agreement) {
    AgreementPeriod period;
    if (!first.isValid() || !last.isValid() || first > last || tooLong(first, last)) return period;
    Database db = Database::open(TicketRecord::kFile);
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        // The line is made before the day's stays are read, so a day without stays is still
        // listed, with 0.
        AgreementDay line{day, 0};
        for (TicketRecord& stay :
             TicketStore::onDates(db, DayMovement::dateForms(day), agreement)) {
            period.stays.push_back(std::move(stay));
            ++line.count;
        }
        period.days.push_back(line);
    }
    // Numbers compare as integers, so "9" comes before "10", which text order would reverse; a
    // text that is no number counts as 0. Stays with equal numbers keep their day order.
    std::stable_sort(period.stays.begin(), period.stays.end(),
                     [](const TicketRecord& a, const TicketRecord& b) {
                         return a.number.toLongLong() < b.number.toLongLong();
                     });
    for (const TicketRecord& stay : period.stays)
        if (const auto amount = Money::parse(stay.amount)) period.total += *amount;
    return period;
}

PageDocument coupon(const AgreementReportHeader& h, const std::vector<TicketRecord>& stays) {
    Money total;
    for (const TicketRecord& stay : stays)
        if (const auto amount = Money::parse(stay.amount)) total += *amount;
    PageWriter w;
    w.setFont("ARIAL", 10, true);
    w.printLine("  ");
    w.printLine(" ");
    w.printLine(" ");
    w.printFreeLine(" " + h.companyName);
    w.printFreeLine(" End. " + h.companyAddress);
    w.printLine("  MOVIMENTO POR CONVENIO");
    w.print("  DATA INICIO  " + h.firstDay);
    w.tab(55);
    w.printLine();
    w.print("  DATA FINAL  " + h.lastDay);
    w.tab(55);
    w.printLine();
    w.printFreeLine("  CONVENIO: " + h.agreement);
    w.printLine("  PLACA      ENTRADA / SAIDA       VALOR ");
    w.printLine(" " + QString(44, '-') + " ");
    for (const TicketRecord& stay : stays) {
        w.printLine("  " + stay.number + " Tp: " + stay.type +
                    " R$: " + shownAmount(stay.amount, AmountPattern::Plain));
        w.print("  " + stay.plate);
        w.tab(15);
        // The tabs run even when a time is empty, so an exit time without an entry time still
        // prints in its own column.
        if (!stay.entryTime.isEmpty()) w.print(stay.entryTime);
        w.tab(22);
        if (!stay.exitTime.isEmpty()) w.print(stay.exitTime);
        w.printLine();
    }
    w.printLine();
    // Without stays the total is a bare "0", not a formatted amount.
    w.printLine("  Total... " + (stays.empty() ? QString("0") : total.format()));
    for (int i = 0; i < 5; ++i) w.printLine(" ");
    w.printLine(QString(QChar(0x1B)) + "i");
    w.printLine(" ");
    return w.document(QString::fromUtf8("Movimento por convênio"));
}

std::shared_ptr<PrintWork> writeLines(const std::vector<MovementReportLineRecord>& lines) {
    std::shared_ptr<PrintWork> work = PrintWork::create(MovementReportLineRecord::kLayoutFile);
    Database& db = work->db();
    // One transaction spans all the inserts and is committed only after the last of them.
    Transaction transaction(db);
    for (const MovementReportLineRecord& l : lines)
        db.execute(
            "INSERT INTO cada (empe1, empe2, empe3, empe4, data, placa, entrada, saida, "
            "totalorca) VALUES (?,?,?,?,?,?,?,?,?)",
            {l.empe1, l.empe2, l.empe3, l.empe4, l.data, l.placa,
             l.entrada.isNull() ? QVariant() : QVariant(l.entrada),
             l.saida.isNull() ? QVariant() : QVariant(l.saida),
             l.totalorca.isNull() ? QVariant() : QVariant(l.totalorca)});
    transaction.commit();
    return work;
}

std::vector<MovementReportLineRecord> readLines(PrintWork& work) {
    std::vector<MovementReportLineRecord> lines;
    // SQL promises no order by itself; rowid gives the lines back as they were inserted.
    // daysReport() relies on this, as it does not sort.
    work.db().forEach(
        "SELECT empe1, empe2, empe3, empe4, data, placa, entrada, saida, totalorca "
        "FROM cada ORDER BY rowid",
        {}, [&](const Row& r) {
            lines.push_back({r["empe1"], r["empe2"], r["empe3"], r["empe4"], r["data"], r["placa"],
                             r["entrada"], r["saida"], r["totalorca"]});
            return true;
        });
    return lines;
}

namespace {
MovementReportLineRecord headed(const AgreementReportHeader& header) {
    const QStringList h = header.lines();
    MovementReportLineRecord line;
    line.empe1 = h[0];
    line.empe2 = h[1];
    line.empe3 = h[2];
    line.empe4 = h[3];
    return line;
}
}  // namespace

std::vector<MovementReportLineRecord> stayLines(const AgreementReportHeader& header,
                                                const std::vector<TicketRecord>& stays) {
    std::vector<MovementReportLineRecord> lines;
    for (const TicketRecord& stay : stays) {
        MovementReportLineRecord line = headed(header);
        line.data = stay.date;
        line.placa = stay.plate;
        // Null texts become empty ones here, so writeLines() stores empty text for these three
        // fields; dayLines() leaves them null, and they are stored as NULL.
        line.entrada = stay.entryTime.isNull() ? QString("") : stay.entryTime;
        line.saida = stay.exitTime.isNull() ? QString("") : stay.exitTime;
        line.totalorca = stay.amount.isNull() ? QString("") : stay.amount;
        lines.push_back(line);
    }
    return lines;
}

std::vector<MovementReportLineRecord> dayLines(const AgreementReportHeader& header,
                                               const std::vector<AgreementDay>& days) {
    std::vector<MovementReportLineRecord> lines;
    for (const AgreementDay& day : days) {
        MovementReportLineRecord line = headed(header);
        line.data = ptbr::formatDate(day.day);
        // The day's count travels in the plate field, and daysReport() reads it from there for its
        // "Nr. Entradas" column.
        line.placa = QString::number(day.count);
        lines.push_back(line);
    }
    return lines;
}

namespace {
QStringList headerOf(const std::vector<MovementReportLineRecord>& lines,
                     const AgreementReportHeader& fallback) {
    // Without lines there is no stored header to take back. Both reports pass an empty header as
    // the fallback, so only the fixed captions then appear.
    if (lines.empty()) return fallback.lines();
    const auto& l = lines.front();
    return {l.empe1, l.empe2, l.empe3, l.empe4};
}
}  // namespace

Report staysReport(const std::vector<MovementReportLineRecord>& lines) {
    Report r;
    r.name = "rela1";
    r.title = QString::fromUtf8("Movimento por convênio - estadias");
    r.header = headerOf(lines, {});
    r.columns = {ReportColumn::text("Data", 2), ReportColumn::text("Placa", 2),
                 ReportColumn::text("Entrada", 1.5),
                 ReportColumn::text(QString::fromUtf8("Saída"), 1.5),
                 ReportColumn::amount("Valor (R$)", 2)};
    // A copy is sorted, by the date read from the text: as plain text "01/02/2025" would come
    // before "02/01/2025". The sort is stable, so stays written in ticket order keep that order
    // within each day.
    std::vector<MovementReportLineRecord> sorted = lines;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const MovementReportLineRecord& a, const MovementReportLineRecord& b) {
                         return DayMovement::readDate(a.data) < DayMovement::readDate(b.data);
                     });
    for (const auto& l : sorted)
        r.rows << QStringList{l.data, l.placa, l.entrada, l.saida, l.totalorca};
    // One line gives "Total: 1 estadia"; none or two give "0 estadias" and "2 estadias".
    r.totalsCaption =
        QString("Total: %1 estadia%2").arg(sorted.size()).arg(sorted.size() == 1 ? "" : "s");
    return r;
}

Report daysReport(const std::vector<MovementReportLineRecord>& lines) {
    Report r;
    r.name = "rela1x";
    r.title = QString::fromUtf8("Movimento por convênio - entradas por dia");
    r.header = headerOf(lines, {});
    r.columns = {ReportColumn::text("Data", 2), ReportColumn::count("Nr. Entradas", 1)};
    for (const auto& l : lines) r.rows << QStringList{l.data, l.placa};
    r.totalsCaption = "Total de entradas";
    return r;
}

}  // namespace AgreementMovement

}  // namespace zelvora
