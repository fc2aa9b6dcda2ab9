#pragma once

#include <QList>
#include <QString>
#include <utility>

namespace zelvora {

// What the salvage of a damaged data file gave.
struct SalvageResult {
    bool sound = false;  // the work file passed the integrity check
    // The rows that could not be read, per table (tables that lost none are not listed);
    // -1 when a table's former row count could not be read either.
    QList<std::pair<QString, qint64>> lost;
    QString detail;  // why no sound copy could be made
};

// Makes a sound copy of a damaged data file at workPath: a byte copy with its indexes rebuilt
// (REINDEX), kept only when it passes the integrity check. The damaged file itself is only read.
// The rows of a damaged table page are not salvaged yet: such a file gives no sound copy.
SalvageResult salvageDataFile(const QString& damagedPath, const QString& workPath,
                              const QString& schema);

// The installation's schema script for a data file name (letter case ignored); empty when the
// installation makes no such file.
QString installedSchemaFor(const QString& fileName);

}  // namespace zelvora
