#pragma once

#include <QDate>

#include "core/PtBr.h"
#include "data/Database.h"

namespace zelvora::test {

// Sets a cash book back to the layout the earlier version installed: no keys, no index on them,
// no sort indexes, no record of its changes, layout version 1. Shared by the upgrade's tests and
// its benchmark, so that both meet the same older book.
inline void setBackToEarlierCashBook(Database& db) {
    db.executeScript(
        "DROP TRIGGER IF EXISTS Cada_mudou_altera;"
        "DROP TRIGGER IF EXISTS Cada_mudou_exclui;"
        "DROP TABLE IF EXISTS CadaMudou;"
        "DROP TABLE IF EXISTS CadaMudanca;"
        "DROP TRIGGER IF EXISTS Cada_chave;"
        "DROP INDEX IF EXISTS Cada_por_chave;"
        "DROP TABLE IF EXISTS CadaChave;"
        "DROP INDEX IF EXISTS Cada_ordem_operacao;"
        "DROP INDEX IF EXISTS Cada_ordem_documento;"
        "DROP INDEX IF EXISTS Cada_ordem_valor;"
        "DROP INDEX IF EXISTS Cada_ordem_forma;"
        "DROP INDEX IF EXISTS Cada_ordem_plano;"
        "DROP INDEX IF EXISTS Cada_ordem_historico;"
        "DROP INDEX IF EXISTS Cada_placa;");
    if (db.scalar("SELECT count(*) FROM pragma_table_info('Cada') WHERE name = 'chave'").toInt() >
        0)
        db.execute("ALTER TABLE Cada DROP COLUMN chave");
    db.execute("PRAGMA user_version = 1");
}

// Sets a cash book back to the earlier layout and fills it with `rows` entries spread evenly over
// the `days` days that end on `lastDay`: one in three a debit, numbered from 0000001, each with the
// history "B" and its number ("B000001").
inline void earlierCashBookWith(Database& db, qint64 rows, const QDate& lastDay, int days) {
    setBackToEarlierCashBook(db);
    Transaction transaction(db);
    db.execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) "
        "INSERT INTO Cada (codigo, A1, A2, A3, A4, A5, A6, PLANO, NOME) "
        "SELECT printf('%07d', i), date(?2, '-' || ?3 || ' days', '+' || ((i - 1) * ?3 / ?1) || "
        "' days'), CASE WHEN i % 3 = 0 THEN 'Débito' ELSE 'Crédito' END, '', 'DINHEIRO', "
        "printf('%d,%02d', i % 500, i % 100), printf('B%06d', i), '', '' FROM n",
        {rows, ptbr::isoDate(lastDay), days});
    transaction.commit();
}

}  // namespace zelvora::test
