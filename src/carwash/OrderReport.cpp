/*
 * Turns the rows OrderSearch put in the work table into a printable report and hands it to the
 * current reports channel. The dates only label the period; no row is filtered by them here.
 */
#include "carwash/OrderReport.h"

#include "core/PtBr.h"
#include "data/PrintWork.h"
#include "printing/Reports.h"

namespace zelvora {

Report OrderReport::build(PrintWork& lines, const QStringList& header, const QDate& from,
                          const QDate& to) {
    Report report;
    report.name = "TMP";
    report.title = "Relatório de Ordens de Serviço";
    // Blank company lines are left out, so the header has no gaps.
    for (const QString& line : header)
        if (!line.trimmed().isEmpty()) report.header << line;
    report.header << ptbr::formatDate(from) + " até " + ptbr::formatDate(to);
    report.columns = {ReportColumn::text("Número", 1),    ReportColumn::text("Veículo", 3),
                      ReportColumn::text("Placa", 1.6),   ReportColumn::text("Cliente", 4),
                      ReportColumn::amount("Valor", 1.4), ReportColumn::text("Posição", 1.4)};
    // The rowid order is the order of insertion, which keeps the sequence of the list.
    lines.db().forEach("SELECT A1, A2, A3, A4, A5, A6 FROM TMP ORDER BY rowid", {},
                       [&](const Row& row) {
                           // Cells match the columns above by position, so A5 must stay the
                           // amount.
                           report.rows << QStringList{row["A1"], row["A2"], row["A3"],
                                                      row["A4"], row["A5"], row["A6"]};
                           return true;
                       });
    report.totalsCaption = "Total";
    // Counts the rows gathered above, so it has to follow the reading.
    report.closing << QString("Quantidade de O.S.: %1").arg(report.rows.size());
    return report;
}

void OrderReport::show(PrintWork& lines, const QStringList& header, const QDate& from,
                       const QDate& to) {
    Reports::current().show(build(lines, header, from, to));
}

}  // namespace zelvora
