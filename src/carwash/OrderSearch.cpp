/*
 * Finds the orders of a period for the list and stores listed rows for printing. The search
 * narrows by date in SQL, checks each date again in code and sums the values of the rows it keeps.
 * The report lines come from the caller's rows, not from a second search, so a later change to the
 * orders does not reach them.
 */
#include "carwash/OrderSearch.h"

#include "carwash/ServiceOrders.h"
#include "core/PtBr.h"
#include "data/Database.h"
#include "data/PrintWork.h"

namespace zelvora {

namespace {
// The stored dd/mm/yyyy date as yyyy-mm-dd, written exactly as the index servi_data is.
constexpr const char* kIsoDate =
    "(substr(R2, 7, 4) || '-' || substr(R2, 4, 2) || '-' || substr(R2, 1, 2))";
}  // namespace

OrderSearch::Result OrderSearch::search(const QDate& from, const QDate& to,
                                        const std::optional<QString>& client) {
    Result result;
    // An invalid or reversed period gives an empty result without opening the file.
    if (!from.isValid() || !to.isValid() || from > to) return result;
    QString sql = QString(
                      "SELECT CODIGO, R2, R3, R5, R6, R10, R11 FROM servi WHERE %1 BETWEEN ? "
                      "AND ?")
                      .arg(kIsoDate);
    // Bound in the order of the question marks. Year-first text compares as the calendar does:
    // 05/03/2024 is compared as 2024-03-05.
    Params params{ptbr::isoDate(from), ptbr::isoDate(to)};
    if (client) {
        sql += " AND R3 = ? COLLATE BINARY";
        params << *client;
    }
    // Without the cast the numbers would sort as text, and 9 would come before 10 in this
    // descending list.
    sql += QString(" ORDER BY %1 DESC, CAST(CODIGO AS INTEGER) DESC").arg(kIsoDate);

    Database db = Database::open(ServiceOrders::kFile);
    db.forEach(sql, params, [&](const Row& row) {
        const QDate date = ptbr::parseDate(row.value("R2"));
        // The SQL compares text only: a stored 31/02/2024 becomes 2024-02-31 and lies between
        // 2024-02-01 and 2024-03-31, so it is dropped here, before it can reach the total.
        if (!date.isValid() || date < from || date > to) return true;
        const Money value = Money::parseOrZero(row.value("R11"));
        result.rows.push_back(OrderListRow{row.value("CODIGO"), row.value("R6"), row.value("R5"),
                                           row.value("R3"), value.format(), row.value("R10")});
        result.total += value;
        return true;
    });
    return result;
}

std::shared_ptr<PrintWork> OrderSearch::writeReportLines(const std::vector<OrderListRow>& rows) {
    std::shared_ptr<PrintWork> work = PrintWork::create(kReportLayoutFile);
    Database& db = work->db();
    // One transaction stores the lines together; the order of the inserts is the order the report
    // prints.
    Transaction tx(db);
    for (const OrderListRow& row : rows)
        db.execute("INSERT INTO TMP (A1, A2, A3, A4, A5, A6) VALUES (?, ?, ?, ?, ?, ?)",
                   {row.number, row.model, row.plate, row.client, row.value, row.status});
    tx.commit();
    return work;
}

}  // namespace zelvora
