/*
 * Moves record values between raw stored form and SQLite's bind and column calls, and inserts
 * whole rows through prepared statements. A row to insert goes from write() to statementFor(),
 * which supplies an INSERT shaped for that number of values, then through bindStored() value by
 * value before the step. holds() goes the other way: it selects a row and turns each column back
 * with storedOf() to compare it with a record. The column list, the rowid position and the
 * encoding given at construction shape both paths, so parameter order in write() has to follow the
 * name order built in statementFor().
 */
#include "repair/StoredRowWriter.h"

#include <sqlite3.h>

#include <QSysInfo>

#include "data/Database.h"
#include "data/DbError.h"

namespace zelvora {

void bindStored(sqlite3_stmt* statement, int at, const StoredValue& value, int encoding) {
    switch (value.kind) {
        case StoredValue::Kind::Null:
            sqlite3_bind_null(statement, at);
            break;
        case StoredValue::Kind::Integer:
            sqlite3_bind_int64(statement, at, value.integer);
            break;
        case StoredValue::Kind::Real:
            sqlite3_bind_double(statement, at, value.real);
            break;
        case StoredValue::Kind::Text:
            // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the value need not
            // outlive it. The length is in bytes for UTF-16 too, and embedded NULs are kept.
            sqlite3_bind_text64(statement, at, value.bytes.constData(),
                                sqlite3_uint64(value.bytes.size()), SQLITE_TRANSIENT,
                                encoding == 2   ? SQLITE_UTF16LE
                                : encoding == 3 ? SQLITE_UTF16BE
                                                : SQLITE_UTF8);
            break;
        case StoredValue::Kind::Blob:
            sqlite3_bind_blob64(statement, at, value.bytes.constData(),
                                sqlite3_uint64(value.bytes.size()), SQLITE_TRANSIENT);
            break;
    }
}

StoredValue storedOf(sqlite3_stmt* statement, int column, int encoding) {
    StoredValue value;
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER:
            value.kind = StoredValue::Kind::Integer;
            value.integer = sqlite3_column_int64(statement, column);
            break;
        case SQLITE_FLOAT:
            value.kind = StoredValue::Kind::Real;
            value.real = sqlite3_column_double(statement, column);
            break;
        case SQLITE_TEXT:
            value.kind = StoredValue::Kind::Text;
            if (encoding != 2 && encoding != 3) {
                // The text pointer is fetched before the length, so the byte count is that of the
                // UTF-8 form.
                const auto* text =
                    reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
                value.bytes = QByteArray(text, sqlite3_column_bytes(statement, column));
                break;
            }
            // UTF-16 in the machine's own byte order, turned to the one asked for.
            value.bytes =
                QByteArray(static_cast<const char*>(sqlite3_column_text16(statement, column)),
                           sqlite3_column_bytes16(statement, column));
            // Swaps each pair of bytes only when the wanted order differs from the machine's. On a
            // little-endian machine, encoding 3 turns "A" from 41 00 into 00 41, while encoding 2
            // leaves it alone.
            if ((encoding == 2) != (QSysInfo::ByteOrder == QSysInfo::LittleEndian))
                for (qsizetype i = 0; i + 1 < value.bytes.size(); i += 2)
                    std::swap(value.bytes[i], value.bytes[i + 1]);
            break;
        case SQLITE_BLOB:
            value.kind = StoredValue::Kind::Blob;
            value.bytes =
                QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, column)),
                           sqlite3_column_bytes(statement, column));
            break;
        default:
            break;
    }
    return value;
}

StoredRowWriter::StoredRowWriter(sqlite3* db, QString table, QStringList columns, int rowidColumn,
                                 bool withRowid, int encoding)
    : db_(db),
      table_(std::move(table)),
      columns_(std::move(columns)),
      rowidColumn_(rowidColumn),
      withRowid_(withRowid),
      encoding_(encoding) {}

// The connection is not closed here; it has to outlive the writer, since the cached statements
// belong to it.
StoredRowWriter::~StoredRowWriter() {
    for (sqlite3_stmt* statement : std::as_const(statements_)) sqlite3_finalize(statement);
}

// Statements are cached by value count, because a shorter record must leave its last columns out
// of the INSERT to get their defaults. With columns a, b, c, rowidColumn_ 0 and withRowid_ set,
// two values give the names rowid, "b" and two parameters.
sqlite3_stmt* StoredRowWriter::statementFor(int values) {
    if (sqlite3_stmt* found = statements_.value(values)) return found;
    QStringList names;
    QStringList marks;
    if (withRowid_) {
        names << "rowid";
        marks << "?";
    }
    for (int i = 0; i < values; ++i) {
        if (i == rowidColumn_) continue;
        names << Database::quoted(columns_.at(i));
        marks << "?";
    }
    const QByteArray sql = QString("INSERT INTO main.%1 (%2) VALUES (%3)")
                               .arg(Database::quoted(table_), names.join(", "), marks.join(", "))
                               .toUtf8();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.constData(), -1, &statement, nullptr) != SQLITE_OK) {
        // The message is copied before the next SQLite call can replace it.
        const QString error = QString::fromUtf8(sqlite3_errmsg(db_));
        sqlite3_finalize(statement);
        throw DbError(DbError::Kind::Other, error);
    }
    statements_.insert(values, statement);
    return statement;
}

bool StoredRowWriter::holds(qint64 rowid, const StoredRecord& record) {
    if (record.size() > columns_.size()) return false;
    QStringList selected;
    for (const QString& column : columns_) selected << Database::quoted(column);
    const QByteArray sql = QString("SELECT %1 FROM main.%2 WHERE rowid = ?")
                               .arg(selected.join(", "), Database::quoted(table_))
                               .toUtf8();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.constData(), -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return false;
    }
    sqlite3_bind_int64(statement, 1, rowid);
    // No row under the rowid, or a failed step, both count as not held.
    bool same = sqlite3_step(statement) == SQLITE_ROW;
    for (int i = 0; same && i < columns_.size(); ++i) {
        // A select gives the rowid here where the record holds NULL, so comparing the two would
        // fail for a matching row.
        if (i == rowidColumn_) continue;
        same =
            storedOf(statement, i, encoding_) == (i < record.size() ? record.at(i) : StoredValue());
    }
    sqlite3_finalize(statement);
    return same;
}

StoredRowWriter::Result StoredRowWriter::write(qint64 rowid, const StoredRecord& record) {
    // Checked first because statementFor() indexes columns_ up to the record's size.
    if (record.isEmpty() || record.size() > columns_.size()) return Result::Refused;
    sqlite3_stmt* statement = statementFor(int(record.size()));
    // A cached statement may still carry bindings from an earlier call, including one that
    // returned Refused halfway through binding.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    // Parameters count from 1 and advance apart from i, as the rowid adds one and the rowid column
    // takes none. With withRowid_ set and rowidColumn_ 0, record value 1 goes to parameter 2.
    int at = 1;
    if (withRowid_) sqlite3_bind_int64(statement, at++, rowid);
    for (int i = 0; i < record.size(); ++i) {
        if (i == rowidColumn_) {
            // The rowid stands for this column: its record value is NULL.
            if (record.at(i).kind != StoredValue::Kind::Null) return Result::Refused;
            continue;
        }
        bindStored(statement, at++, record.at(i), encoding_);
    }
    const int rc = sqlite3_step(statement);
    const int extended = sqlite3_extended_errcode(db_);
    sqlite3_reset(statement);
    if (rc == SQLITE_DONE) return Result::Written;
    // The low byte is the primary result code, so this matches whether or not the connection
    // reports extended codes: 1555, a primary key conflict, masks to 19. Only a key or rowid
    // conflict means Taken; a clash on another unique column is Refused.
    if ((rc & 0xFF) == SQLITE_CONSTRAINT) {
        return extended == SQLITE_CONSTRAINT_PRIMARYKEY || extended == SQLITE_CONSTRAINT_ROWID
                   ? Result::Taken
                   : Result::Refused;
    }
    throw DbError(DbError::Kind::Other, QString::fromUtf8(sqlite3_errmsg(db_)));
}

}  // namespace zelvora
