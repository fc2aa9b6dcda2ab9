#include "repair/StoredRowWriter.h"

#include <sqlite3.h>

#include "data/Database.h"
#include "data/DbError.h"

namespace zelvora {

StoredRowWriter::StoredRowWriter(sqlite3* db, QString table, QStringList columns, int rowidColumn,
                                 bool withRowid, int encoding)
    : db_(db),
      table_(std::move(table)),
      columns_(std::move(columns)),
      rowidColumn_(rowidColumn),
      withRowid_(withRowid),
      encoding_(encoding) {}

StoredRowWriter::~StoredRowWriter() {
    for (sqlite3_stmt* statement : std::as_const(statements_)) sqlite3_finalize(statement);
}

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
    bool same = sqlite3_step(statement) == SQLITE_ROW;
    for (int i = 0; same && i < columns_.size(); ++i) {
        if (i == rowidColumn_) continue;
        const StoredValue value = i < record.size() ? record.at(i) : StoredValue();
        const int type = sqlite3_column_type(statement, i);
        switch (value.kind) {
            case StoredValue::Kind::Null:
                same = type == SQLITE_NULL;
                break;
            case StoredValue::Kind::Integer:
                same =
                    type == SQLITE_INTEGER && sqlite3_column_int64(statement, i) == value.integer;
                break;
            case StoredValue::Kind::Real:
                same = type == SQLITE_FLOAT && sqlite3_column_double(statement, i) == value.real;
                break;
            case StoredValue::Kind::Text:
            case StoredValue::Kind::Blob: {
                // The stored bytes, a text's in the file's own encoding.
                same = type == (value.kind == StoredValue::Kind::Text ? SQLITE_TEXT : SQLITE_BLOB);
                if (!same) break;
                const void* bytes = sqlite3_column_blob(statement, i);
                const int size = sqlite3_column_bytes(statement, i);
                same = size == value.bytes.size() &&
                       (size == 0 || QByteArray::fromRawData(static_cast<const char*>(bytes),
                                                             size) == value.bytes);
                break;
            }
        }
    }
    sqlite3_finalize(statement);
    return same;
}

StoredRowWriter::Result StoredRowWriter::write(qint64 rowid, const StoredRecord& record) {
    if (record.isEmpty() || record.size() > columns_.size()) return Result::Refused;
    sqlite3_stmt* statement = statementFor(int(record.size()));
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    int at = 1;
    if (withRowid_) sqlite3_bind_int64(statement, at++, rowid);
    const unsigned char textEncoding = encoding_ == 2   ? SQLITE_UTF16LE
                                       : encoding_ == 3 ? SQLITE_UTF16BE
                                                        : SQLITE_UTF8;
    for (int i = 0; i < record.size(); ++i) {
        if (i == rowidColumn_) {
            // The rowid stands for this column: its record value is NULL.
            if (record.at(i).kind != StoredValue::Kind::Null) return Result::Refused;
            continue;
        }
        const StoredValue& value = record.at(i);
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
                sqlite3_bind_text64(statement, at, value.bytes.constData(),
                                    sqlite3_uint64(value.bytes.size()), SQLITE_TRANSIENT,
                                    textEncoding);
                break;
            case StoredValue::Kind::Blob:
                sqlite3_bind_blob64(statement, at, value.bytes.constData(),
                                    sqlite3_uint64(value.bytes.size()), SQLITE_TRANSIENT);
                break;
        }
        ++at;
    }
    const int rc = sqlite3_step(statement);
    const int extended = sqlite3_extended_errcode(db_);
    sqlite3_reset(statement);
    if (rc == SQLITE_DONE) return Result::Written;
    if ((rc & 0xFF) == SQLITE_CONSTRAINT) {
        return extended == SQLITE_CONSTRAINT_PRIMARYKEY || extended == SQLITE_CONSTRAINT_ROWID
                   ? Result::Taken
                   : Result::Refused;
    }
    throw DbError(DbError::Kind::Other, QString::fromUtf8(sqlite3_errmsg(db_)));
}

}  // namespace zelvora
