#pragma once

#include <QString>

namespace zelvora {

// Repair and compaction of one data file: check it, copy it compacted into a work file, and put
// the work file in its place by an atomic rename.
class Maintenance {
  public:
    // "ok" when the file is sound, else the first problem found (a file that cannot be read at
    // all raises DbError).
    static QString integrityCheck(const QString& path);
    // Writes a compacted copy of path into workPath (which must not exist).
    static void compactInto(const QString& path, const QString& workPath);
    // Replaces target by source in one step; false when the rename failed (target untouched).
    static bool replaceAtomically(const QString& source, const QString& target);
};

}  // namespace zelvora
