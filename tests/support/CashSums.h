#pragma once

#include <QString>
#include <QStringList>

#include "data/Database.h"

namespace zelvora::test {

// The cash book's day and month sums, one line each ("2026-03-15 90000 0"), as the file stores
// them (`stored`) or as the cash rows give them: the two agree while the sums are kept right. A
// day or month whose sums are zero reads as one without sums (the deletions leave zero sums).
inline QString cashSums(Database& db, bool stored) {
    const char* const queries[2][2] = {
        {"SELECT A1 AS k, credito AS c, debito AS d FROM CadaDia ORDER BY A1",
         "SELECT A1 AS k, sum(CASE WHEN A2 = 'Crédito' THEN MONEY_UNITS(A5) ELSE 0 END) AS c, "
         "sum(CASE WHEN A2 = 'Débito' THEN MONEY_UNITS(A5) ELSE 0 END) AS d FROM Cada "
         "GROUP BY A1 ORDER BY A1"},
        {"SELECT mes AS k, credito AS c, debito AS d FROM CadaMes ORDER BY mes",
         "SELECT substr(A1, 1, 7) AS k, "
         "sum(CASE WHEN A2 = 'Crédito' THEN MONEY_UNITS(A5) ELSE 0 END) AS c, "
         "sum(CASE WHEN A2 = 'Débito' THEN MONEY_UNITS(A5) ELSE 0 END) AS d FROM Cada "
         "GROUP BY substr(A1, 1, 7) ORDER BY 1"},
    };
    QStringList lines;
    for (const auto& pair : queries)
        for (const Row& row : db.select(pair[stored ? 0 : 1]))
            if (row.value("c") != "0" || row.value("d") != "0")
                lines << row.value("k") + " " + row.value("c") + " " + row.value("d");
    return lines.join("\n");
}

}  // namespace zelvora::test
