#pragma once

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
        "DROP INDEX IF EXISTS Cada_ordem_historico;");
    if (db.scalar("SELECT count(*) FROM pragma_table_info('Cada') WHERE name = 'chave'").toInt() >
        0)
        db.execute("ALTER TABLE Cada DROP COLUMN chave");
    db.execute("PRAGMA user_version = 1");
}

}  // namespace zelvora::test
