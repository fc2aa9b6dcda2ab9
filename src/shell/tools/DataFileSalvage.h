#pragma once

#include <QList>
#include <QString>

namespace zelvora {

// The rows of one table that a salvage could not save.
struct LostRows {
    QString table;
    qint64 rows = -1;      // -1: rows were lost, how many is not known
    bool atLeast = false;  // rows is the least number lost: the former count could not be read
};

// The rows of one table that a salvage took from where they could still be read.
struct SavedRows {
    QString table;
    qint64 fromTable = 0;    // read from the table's own pages
    qint64 fromIndexes = 0;  // rebuilt from the indexes that hold every column of the row
};

// What the salvage of a damaged data file gave.
struct SalvageResult {
    bool sound = false;  // the work file passed the integrity check
    // The rows that could not be read, per table (tables that lost none are not listed).
    QList<LostRows> lost;
    // Where the rows were taken from, per table some of whose rows were rebuilt from indexes.
    QList<SavedRows> saved;
    QString detail;  // why no sound copy could be made
};

// Makes a sound copy of a damaged data file at workPath: a byte copy with its indexes rebuilt
// (REINDEX), kept only when it passes the integrity check; else a fresh file laid out as the
// damaged one (its own schema and layout version as far as they can be read, else `schema`),
// with every row that any path still reads, each copied as stored: the table walked by rowid
// around its damaged pages, and the rowids of each index walked from both ends. A row whose table
// page cannot be read is rebuilt from the indexes when those that hold its rowid together hold
// every column. The damaged file itself is only read.
SalvageResult salvageDataFile(const QString& damagedPath, const QString& workPath,
                              const QString& schema);

// The installed layout's schema of a data file name (letter case ignored), without the rows that
// ship with a new file; empty when the installation makes no such file.
QString installedSchemaFor(const QString& fileName);

}  // namespace zelvora
