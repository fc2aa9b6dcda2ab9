#pragma once

#include <QString>
#include <optional>

#include "repair/SqliteFile.h"

namespace zelvora {

// One object of a file's schema: a table, index, view or trigger.
struct SchemaObject {
    QString type;
    QString name;
    QString table;
    QString sql;
    quint32 root = 0;  // the object's root page in the file read; 0 when not known
};

// A stored value as text, decoded from the file's encoding (1 UTF-8, 2 UTF-16le, 3 UTF-16be); an
// integer as its digits; "" for any other kind.
QString textOf(const StoredValue& value, int encoding);

// A row of the schema table (sqlite_master), as only such a row can be: its type one of the four
// kinds of object, its names texts, its root page a number. Nothing for any other record.
std::optional<SchemaObject> schemaObjectOf(const StoredRecord& record, int encoding);

}  // namespace zelvora
