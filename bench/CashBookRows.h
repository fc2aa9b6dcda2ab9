#pragma once

#include <QDate>
#include <QString>

#include "core/PtBr.h"
#include "data/Database.h"

namespace zelvora::bench {

// Fills a cash book with `rows` cash rows in one transaction: the rows before `today` spread
// evenly over the ten years before it, numbered in date order, then `rowsToday` rows of today;
// every third a debit; `plateRows` rows whose history is `plate`. The triggers keep the sums as
// the rows go in.
inline void fillCashBook(Database& db, qint64 rows, const QDate& today, int rowsToday,
                         int plateRows, const QString& plate) {
    Transaction transaction(db);
    db.execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) "
        "INSERT INTO Cada (codigo, A1, A2, A3, A4, A5, A6, PLANO, NOME) "
        "SELECT printf('%07d', i), "
        "  CASE WHEN i > ?1 - ?2 THEN ?3 "
        "       ELSE date(?3, '-3650 days', '+' || ((i - 1) * 3650 / (?1 - ?2)) || ' days') "
        "END, "
        "  CASE WHEN i % 3 = 0 THEN 'Débito' ELSE 'Crédito' END, "
        "  '', 'DINHEIRO', printf('%d,%02d', i % 500, i % 100), "
        "  CASE WHEN i % (?1 / ?4) = 0 THEN ?5 ELSE printf('B%06d  -  GOL', i % 300000) END, "
        "  '', '' FROM n",
        {rows, rowsToday, ptbr::isoDate(today), plateRows, plate});
    transaction.commit();
}

}  // namespace zelvora::bench
