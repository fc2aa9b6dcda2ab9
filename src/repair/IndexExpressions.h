#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "repair/SqliteFile.h"

struct sqlite3;
struct sqlite3_stmt;

namespace zelvora {

// The expressions an index of a table is made on (`MONEY_UNITS(A5)`, `CAST(codigo AS INTEGER)`,
// `COALESCE(A6, '')`), computed from a row's values as the engine computes them for the index: on
// a connection that knows the program's functions and collations, each column read with its own
// collation. What the column's type would make of a value compared with it (its affinity) is not
// applied: the values given are those the table stores, already of the column's type.
class IndexExpressions {
  public:
    // `layout`: a connection on which the table is laid out. `columns`: the table's columns in the
    // order its records hold them. `sql`: the index's CREATE INDEX statement. `terms`: the table
    // column of each term of the index, the rowid apart (-1 for an expression). `encoding`: the
    // stored texts' (1 UTF-8, 2 UTF-16le, 3 UTF-16be).
    IndexExpressions(sqlite3* layout, const QString& table, const QStringList& columns,
                     const QString& sql, const QList<int>& terms, int encoding);
    ~IndexExpressions();
    IndexExpressions(const IndexExpressions&) = delete;
    IndexExpressions& operator=(const IndexExpressions&) = delete;

    // The columns expression term `term` is computed from; empty when it cannot be computed (a
    // statement that does not read as the index's, an expression the connection cannot make).
    const QList<int>& reads(int term) const;
    // The value of expression term `term` for a row whose values `row` holds in record order (the
    // rowid in the column that names it; a column the record lacks is NULL); nothing when it
    // cannot be computed.
    std::optional<StoredValue> value(int term, const StoredRecord& row);

  private:
    struct Term {
        QList<int> reads;
        sqlite3_stmt* statement = nullptr;
    };
    std::vector<Term> terms_;
    int encoding_;
};

// The terms of a CREATE INDEX statement's list, each as written without its ASC or DESC; empty
// when the statement has no list.
QStringList indexTermsOf(const QString& sql);

}  // namespace zelvora
