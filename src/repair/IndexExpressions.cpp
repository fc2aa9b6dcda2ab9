/*
 * Works out what an index on an expression holds for a given row by having SQLite evaluate the
 * expression. The constructor splits the index's SQL into terms, finds which columns each
 * expression term reads, and prepares one statement per such term with the columns as parameters.
 * value() then binds a row's stored values to that statement and steps it once. The statements
 * belong to the connection given as layout, so it has to stay open until the destructor has
 * finalized them.
 */
#include "repair/IndexExpressions.h"

#include <sqlite3.h>

#include <QRegularExpression>

#include "data/Database.h"
#include "repair/StoredRowWriter.h"

namespace zelvora {

// Splits the first bracketed list at its outermost commas: "CREATE INDEX i ON t(a, substr(b, 1)
// DESC)" gives "a" and "substr(b, 1)", as the comma at depth 2 does not split.
QStringList indexTermsOf(const QString& sql) {
    QStringList terms;
    int depth = 0;
    qsizetype start = -1;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c == '\'' || c == '"' || c == '`' || c == '[') {
            // A string or a quoted name: its brackets and commas are its own.
            const QChar close = c == '[' ? QChar(']') : c;
            for (++i; i < sql.size(); ++i) {
                if (sql.at(i) != close) continue;
                // A doubled quote stands for the quote itself, so 'it''s' is one string; a name in
                // square brackets has no such escape.
                if (close != ']' && i + 1 < sql.size() && sql.at(i + 1) == close) {
                    ++i;
                    continue;
                }
                break;
            }
            continue;
        }
        if (c == '(') {
            if (depth++ == 0) start = i + 1;
        } else if (c == ',' && depth == 1) {
            terms << sql.mid(start, i - start).trimmed();
            start = i + 1;
        } else if (c == ')' && depth > 0 && --depth == 0) {
            terms << sql.mid(start, i - start).trimmed();
            // Stopping at the closing bracket keeps the WHERE clause of a partial index out of the
            // terms.
            break;
        }
    }
    if (depth != 0) return {};
    static const QRegularExpression order("\\s+(ASC|DESC)$",
                                          QRegularExpression::CaseInsensitiveOption);
    // ASC and DESC are not part of an expression and would not compile inside SELECT (...); a
    // COLLATE clause would, and stays.
    for (QString& term : terms) term.remove(order);
    return terms;
}

namespace {

// Notes each column of `table` a statement being prepared reads.
struct ReadColumns {
    QString table;
    QStringList columns;
    QList<int> read;
};

// SQLite calls this while it compiles a statement; returning SQLITE_OK each time lets the
// compilation go on unchanged.
int noteRead(void* data, int action, const char* table, const char* column, const char*,
             const char*) {
    auto* reads = static_cast<ReadColumns*>(data);
    if (action == SQLITE_READ && table && column &&
        reads->table.compare(QString::fromUtf8(table), Qt::CaseInsensitive) == 0) {
        const QString name = QString::fromUtf8(column);
        for (int at = 0; at < reads->columns.size(); ++at)
            if (reads->columns.at(at).compare(name, Qt::CaseInsensitive) == 0 &&
                !reads->read.contains(at))
                reads->read << at;
    }
    return SQLITE_OK;
}

sqlite3_stmt* prepared(sqlite3* db, const QString& sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    return statement;
}

}  // namespace

IndexExpressions::IndexExpressions(sqlite3* layout, const QString& table,
                                   const QStringList& columns, const QString& sql,
                                   const QList<int>& terms, int encoding)
    : terms_(size_t(terms.size())), encoding_(encoding) {
    const QStringList written = indexTermsOf(sql);
    if (written.size() != terms.size()) return;
    // Each column as a value given to the statement, under the table's name, with its collation.
    QStringList given;
    for (int i = 0; i < columns.size(); ++i) {
        const char* collation = nullptr;
        const QByteArray tableName = table.toUtf8();
        const QByteArray columnName = columns.at(i).toUtf8();
        sqlite3_table_column_metadata(layout, "main", tableName.constData(), columnName.constData(),
                                      nullptr, &collation, nullptr, nullptr, nullptr);
        // A bare parameter has no collation, so without this clause a comparison inside the
        // expression would fall back to BINARY.
        const QString collate = collation && qstricmp(collation, "BINARY") != 0
                                    ? " COLLATE " + Database::quoted(QString::fromUtf8(collation))
                                    : QString();
        given << QString("?%1%2 AS %3").arg(i + 1).arg(collate, Database::quoted(columns.at(i)));
    }
    for (int term = 0; term < terms.size(); ++term) {
        if (terms.at(term) != -1) continue;
        const QString& expression = written.at(term);
        ReadColumns reads{table, columns, {}};
        sqlite3_set_authorizer(layout, noteRead, &reads);
        // Compiled against the real table so that reads are reported under its name; it is never
        // stepped.
        sqlite3_stmt* probe = prepared(
            layout, QString("SELECT (%1) FROM main.%2").arg(expression, Database::quoted(table)));
        // Removed at once, since the callback holds a pointer to a local of this loop pass.
        sqlite3_set_authorizer(layout, nullptr, nullptr);
        if (!probe) continue;
        sqlite3_finalize(probe);
        // For lower(b) on t(a, b) this selects from (SELECT ?1 AS a, ?2 AS b) named t, so names
        // qualified with the table still resolve.
        sqlite3_stmt* statement =
            prepared(layout, QString("SELECT (%1) FROM (SELECT %2) AS %3")
                                 .arg(expression, given.join(", "), Database::quoted(table)));
        if (!statement || reads.read.isEmpty()) {
            sqlite3_finalize(statement);
            continue;
        }
        terms_[size_t(term)] = Term{reads.read, statement};
    }
}

IndexExpressions::~IndexExpressions() {
    for (const Term& term : terms_) sqlite3_finalize(term.statement);
}

const QList<int>& IndexExpressions::reads(int term) const {
    static const QList<int> none;
    return term >= 0 && size_t(term) < terms_.size() ? terms_[size_t(term)].reads : none;
}

std::optional<StoredValue> IndexExpressions::value(int term, const StoredRecord& row) {
    if (term < 0 || size_t(term) >= terms_.size() || !terms_[size_t(term)].statement)
        return std::nullopt;
    const Term& made = terms_[size_t(term)];
    sqlite3_reset(made.statement);
    // Bindings outlive a reset; cleared, a column the row is too short to hold reads as NULL, not
    // as the previous row's value.
    sqlite3_clear_bindings(made.statement);
    for (int column : made.reads)
        if (column < row.size()) bindStored(made.statement, column + 1, row.at(column), encoding_);
    std::optional<StoredValue> value;
    if (sqlite3_step(made.statement) == SQLITE_ROW) value = storedOf(made.statement, 0, encoding_);
    // Comes after the result is taken, because a reset ends access to the row's columns.
    sqlite3_reset(made.statement);
    return value;
}

}  // namespace zelvora
