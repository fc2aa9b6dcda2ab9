#include "repair/CutRecord.h"

namespace zelvora {

namespace {

// The leading bytes of a text that make whole characters.
qsizetype wholeCharacters(const QByteArray& bytes, int encoding) {
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    qsizetype size = bytes.size();
    if (encoding == 2 || encoding == 3) {
        size -= size % 2;
        if (size < 2) return 0;
        // A high surrogate whose low half is lost goes with it.
        const uint last =
            encoding == 2 ? p[size - 2] | (p[size - 1] << 8) : (p[size - 2] << 8) | p[size - 1];
        return last >= 0xD800 && last <= 0xDBFF ? size - 2 : size;
    }
    // UTF-8: the last lead byte starts a character that ends within the bytes, or is dropped.
    qsizetype lead = size;
    while (lead > 0 && (p[lead - 1] & 0xC0) == 0x80 && size - lead < 3) --lead;
    if (lead == 0) return 0;
    const uchar first = p[lead - 1];
    const qsizetype length = first < 0x80 ? 1 : first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : 2;
    return size - (lead - 1) >= length ? size : lead - 1;
}

}  // namespace

std::optional<CutRecord> cutRecord(const QByteArray& read, qint64 size, int encoding) {
    if (read.size() >= size) return std::nullopt;
    // The record is laid out as its header says, the bytes past the loss standing in as zeros only
    // to find where each value begins: none of them is kept.
    QByteArray laidOut = read;
    laidOut.append(QByteArray(qsizetype(size - read.size()), '\0'));
    QList<qint64> starts;
    const std::optional<StoredRecord> record = SqliteFile::record(laidOut, &starts);
    if (!record || starts.isEmpty() || starts.first() > read.size()) return std::nullopt;
    CutRecord cut;
    cut.values = *record;
    for (int i = 0; i < cut.values.size(); ++i) {
        const qint64 end = i + 1 < starts.size() ? starts.at(i + 1) : size;
        if (end <= read.size()) {
            ++cut.whole;
            continue;
        }
        StoredValue& value = cut.values[i];
        const qint64 start = starts.at(i);
        if (value.kind == StoredValue::Kind::Text && start < read.size()) {
            const QByteArray part = read.mid(start);
            value.bytes = part.left(wholeCharacters(part, encoding));
        } else {
            value.bytes.clear();
        }
        if (value.kind != StoredValue::Kind::Text || value.bytes.isEmpty()) value = StoredValue();
        for (int after = i + 1; after < cut.values.size(); ++after)
            cut.values[after] = StoredValue();
        break;
    }
    return cut;
}

}  // namespace zelvora
