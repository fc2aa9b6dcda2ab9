#pragma once

#include <QByteArray>
#include <optional>

#include "repair/SqliteFile.h"

namespace zelvora {

// A record of which only the first bytes read: its overflow chain stops at a page the file lost
// (SqliteFile::payloadToLoss). Each value whose bytes all read is as stored; the text the loss
// cuts through is kept as far as its whole characters read (never a byte past the loss), a number
// or blob it cuts through is NULL, and so is every value after it.
struct CutRecord {
    StoredRecord values;
    int whole = 0;  // the leading values that read whole
};

// The record of `size` bytes whose first bytes are `read`, in a file of text encoding `encoding`
// (1 UTF-8, 2 UTF-16le, 3 UTF-16be); nothing when even its header does not read whole or does not
// agree with its size.
std::optional<CutRecord> cutRecord(const QByteArray& read, qint64 size, int encoding);

}  // namespace zelvora
