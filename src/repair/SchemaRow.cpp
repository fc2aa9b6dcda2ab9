/*
 * Turns a raw record of the schema table into a SchemaObject: schemaObjectOf checks the count and
 * kinds of the values first and only then decodes them with textOf, so a record of another shape
 * gives nothing.
 */
#include "repair/SchemaRow.h"

#include <QList>
#include <QStringList>
#include <limits>

namespace zelvora {

QString textOf(const StoredValue& value, int encoding) {
    if (value.kind == StoredValue::Kind::Integer) return QString::number(value.integer);
    if (value.kind != StoredValue::Kind::Text) return QString();
    if (encoding == 1) return QString::fromUtf8(value.bytes);
    QList<char16_t> units;
    // Two bytes make one unit, and the bound leaves out an odd last byte. The bytes 41 00 give
    // 0x0041 in encoding 2 and 0x4100 in encoding 3.
    for (qsizetype i = 0; i + 1 < value.bytes.size(); i += 2) {
        const auto a = quint8(value.bytes.at(i));
        const auto b = quint8(value.bytes.at(i + 1));
        units << char16_t(encoding == 2 ? (b << 8) | a : (a << 8) | b);
    }
    return QString::fromUtf16(units.constData(), units.size());
}

// A row of the schema table, as only such a row can be: its type one of the four kinds of object,
// its names texts, its root page a number.
std::optional<SchemaObject> schemaObjectOf(const StoredRecord& record, int encoding) {
    using Kind = StoredValue::Kind;
    if (record.size() != 5) return std::nullopt;
    for (int i : {0, 1, 2})
        if (record.at(i).kind != Kind::Text) return std::nullopt;
    if (record.at(3).kind != Kind::Integer && record.at(3).kind != Kind::Null) return std::nullopt;
    if (record.at(4).kind != Kind::Text && record.at(4).kind != Kind::Null) return std::nullopt;
    SchemaObject object{textOf(record.at(0), encoding), textOf(record.at(1), encoding),
                        textOf(record.at(2), encoding), textOf(record.at(4), encoding)};
    static const QStringList kinds{"table", "index", "view", "trigger"};
    if (!kinds.contains(object.type)) return std::nullopt;
    const qint64 root = record.at(3).integer;
    // A number outside 1 to 4294967295 becomes 0, "not known", and the object is given all the
    // same.
    object.root = root > 0 && root <= std::numeric_limits<quint32>::max() ? quint32(root) : 0;
    return object;
}

}  // namespace zelvora
