#pragma once

#include <QString>

namespace zelvora::test {

// Leaves beside a data file the hot journal of a write cut short, as a station that crashes in the
// middle of a commit leaves it: a child process begins a write transaction on the file, runs `sql`
// with a cache so small that the changed pages spill into the file itself (the file on disk then
// holds half a transaction, the journal what it held before), and is killed before it commits.
// No connection of the calling process may hold the file meanwhile. Fails the calling test when
// the child could not write or no journal was left.
void leaveHotJournal(const QString& path, const QString& sql);

}  // namespace zelvora::test
