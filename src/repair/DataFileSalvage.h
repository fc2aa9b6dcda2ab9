#pragma once

#include <QList>
#include <QString>

namespace zelvora {

// Rows of a data file that a salvage could not save, or could not tell were saved.
struct LostRows {
    QString table;  // "" for the file as a whole (its own layout could not be read)
    // How many rows the table held and lost, where the file tells it (a tree or an index whose
    // every page still reads, the cash book's key counter); -1 when it does not.
    qint64 rows = -1;
    // Rows were lost for certain (a row that could not be read, a page that held rows); false:
    // the file cannot tell whether rows were lost (its pages were found outside their tree, or a
    // row its indexes name and its tree lacks has too few witnesses to be rebuilt).
    bool sure = true;
    // Rows read from pages that belong to no table the file can name, or to more than one: they
    // are not guessed into a table (the damaged original keeps them); `table` is "".
    bool unplaced = false;
};

// The rows of one table that a salvage took from somewhere else than its own tree.
struct SavedRows {
    QString table;
    qint64 fromTable = 0;       // read from the table's own tree (the unchecked ones among them)
    qint64 fromIndexes = 0;     // rebuilt from the indexes that hold every column of the row
    qint64 fromLoosePages = 0;  // read from its leaf pages that its tree no longer reaches
    // Rows its tree gave that its indexes show are not its own (none of at least two read whole
    // names them while they agree on its other rows: deleted since the page was written); left
    // out.
    qint64 leftOut = 0;
    // Rows its tree gave that nothing could check: a value its page and its indexes hold as many
    // times each way (one index against the page), an index read whole that does not name the
    // row, a page outvoted while holding values no index holds, or a row whose end was on a page
    // the file lost; kept.
    qint64 unchecked = 0;
    // Of those, the rows whose end was on a page the file lost: kept with the values that read
    // whole, what the lost page held from the indexes that hold it, else as far as it reads.
    qint64 cut = 0;
};

// What the salvage of a damaged data file gave.
struct SalvageResult {
    bool sound = false;  // the work file was made and its pages pass the check
    // What could not be saved, per table (tables that lost none are not listed).
    QList<LostRows> lost;
    // Where the rows were taken from, per table some of whose rows came from elsewhere than its
    // own tree.
    QList<SavedRows> saved;
    QString detail;  // why no sound copy could be made
};

// Makes a sound copy of a damaged data file at workPath. Step 1: a byte copy with the header
// fields that have one valid value put back, kept only when it passes the integrity check (its
// tables and indexes agree) and holds every table of the layout it records (a file cut short
// never goes this way). Step 2: the file's own bytes read as the format lays them out
// (SqliteFile), never through the engine, which would read a cut file's missing end as zeros: a
// fresh file laid out as the damaged one was (its own schema as far as its pages give it, with
// the installed layout's objects it lacks: those of the installed layout of `dataFile`, the
// data file's name, which the damaged copy read may not bear), then every row
// whose bytes are all in the file copied byte for byte: down each table's tree, from the leaf
// pages a tree no longer reaches (each to the one table its rows' shape fits), and rebuilt
// from the indexes that together hold every column. A row its tree gives is decided value by
// value by its witnesses, its page and every index read whole that holds the value (an index on
// an expression of it too); where the older copy of one page alone (a table leaf, or a page of one
// index) explains every row they disagree on, the other side holds those rows. Otherwise the
// value more of them hold wins, a tie keeps the page's and the row
// is said unchecked, as is a row whose page gave way while holding values no index holds (and a
// row whose overflow chain stops at a page the file lost: kept as far as it reads); one no
// index names while at least two read whole agree on the table's other rows is left out (deleted
// since its page was written). Tables that triggers fill (the cash book's
// sums) are built again by them from the rows saved; the rows the installation ships and the
// program needs (ShippedRecords) are put back where they were lost, the counters above every key
// kept. The damaged file itself is only read.
SalvageResult salvageDataFile(const QString& damagedPath, const QString& workPath,
                              const QString& dataFile);

}  // namespace zelvora
