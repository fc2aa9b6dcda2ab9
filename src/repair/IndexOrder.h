#pragma once

#include <QList>
#include <optional>

#include "repair/SqliteFile.h"

namespace zelvora {

// The order of an index's entries, as far as it can be told from their stored values: numbers,
// blobs and texts of the BINARY collation compare as the engine compares them; a text of another
// collation (NOCASE, the program's UNICASE) cannot be told, and neither can what follows it. An
// index whose entries come out of order holds an entry that is not as written (a damaged byte of
// its key): what it says of the table's rows is not believed.
class IndexOrder {
  public:
    // Per value of an entry: whether it sorts descending, and whether it is a text compared byte
    // for byte (BINARY). The rowid that ends the entry sorts ascending, as a number.
    IndexOrder(QList<bool> descending, QList<bool> binary)
        : descending_(std::move(descending)), binary_(std::move(binary)) {}

    // Takes the next entry of the index in tree order; false once an entry came before the one
    // taken before it.
    bool take(const StoredRecord& entry);
    bool ordered() const { return ordered_; }

    // How two stored values compare as the engine sorts them (-1, 0, 1): NULL, then numbers, then
    // texts, then blobs; a text byte for byte where `binary`, else nothing (it cannot be told
    // without the collation).
    static std::optional<int> compareValues(const StoredValue& a, const StoredValue& b,
                                            bool binary);

  private:
    QList<bool> descending_;
    QList<bool> binary_;
    StoredRecord previous_;
    bool ordered_ = true;
};

}  // namespace zelvora
