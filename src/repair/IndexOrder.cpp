/*
 * Checks that an index's entries arrive sorted, comparing each value by value with the one taken
 * before it. The first values that differ decide; a pair that cannot be compared leaves that entry
 * unjudged. A false verdict is never reset, so one object serves a single pass over one index.
 */
#include "repair/IndexOrder.h"

#include <cstring>
#include <optional>

namespace zelvora {

namespace {

int classOf(StoredValue::Kind kind) {
    switch (kind) {
        case StoredValue::Kind::Null:
            return 0;
        case StoredValue::Kind::Integer:
        case StoredValue::Kind::Real:
            return 1;
        case StoredValue::Kind::Text:
            return 2;
        case StoredValue::Kind::Blob:
            return 3;
    }
    return 0;
}

int sign(double a, double b) {
    return a < b ? -1 : a > b ? 1 : 0;
}

}  // namespace

std::optional<int> IndexOrder::compareValues(const StoredValue& a, const StoredValue& b,
                                             bool binary) {
    const int classA = classOf(a.kind);
    const int classB = classOf(b.kind);
    if (classA != classB) return classA < classB ? -1 : 1;
    switch (classA) {
        case 0:
            return 0;
        case 1:
            // Two integers are not compared as doubles, which would make 9007199254740993 and
            // 9007199254740992 equal.
            if (a.kind == StoredValue::Kind::Integer && b.kind == StoredValue::Kind::Integer)
                return a.integer < b.integer ? -1 : a.integer > b.integer ? 1 : 0;
            return sign(a.kind == StoredValue::Kind::Integer ? double(a.integer) : a.real,
                        b.kind == StoredValue::Kind::Integer ? double(b.integer) : b.real);
        case 2:
            if (!binary) return std::nullopt;
            [[fallthrough]];
        default: {
            const qsizetype common = std::min(a.bytes.size(), b.bytes.size());
            const int bytes = std::memcmp(a.bytes.constData(), b.bytes.constData(), size_t(common));
            if (bytes != 0) return bytes < 0 ? -1 : 1;
            // With the common bytes equal, the shorter value sorts first: "ab" before "abc".
            return a.bytes.size() < b.bytes.size() ? -1 : a.bytes.size() > b.bytes.size() ? 1 : 0;
        }
    }
}

bool IndexOrder::take(const StoredRecord& entry) {
    if (ordered_ && !previous_.isEmpty() && previous_.size() == entry.size()) {
        for (int i = 0; i < entry.size(); ++i) {
            const bool last = i + 1 == entry.size();
            const bool binary = !last && i < binary_.size() && binary_.at(i);
            const std::optional<int> order = compareValues(previous_.at(i), entry.at(i), binary);
            // Later values count only when the earlier ones are equal, which is unknown here.
            if (!order) break;
            if (*order == 0) continue;
            const bool descending = !last && i < descending_.size() && descending_.at(i);
            // In a descending term, 5 then 3 compares as 1 and keeps the order; 3 then 5 breaks
            // it.
            if ((*order > 0) != descending) ordered_ = false;
            break;
        }
    }
    // Kept even when the sizes differed and nothing was compared, so the next entry is measured
    // against this one.
    previous_ = entry;
    return ordered_;
}

}  // namespace zelvora
