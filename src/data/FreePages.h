#pragma once

#include <QtGlobal>

#include "data/Database.h"

namespace zelvora {

// The pages a data file keeps free, overwritten once. Every connection of this program overwrites
// what a deletion frees (PRAGMA secure_delete), but an earlier version did not: its deleted rows
// stay readable on the file's free pages, where a repair that lost the list of free pages would
// read them back. The clearing goes through the engine, in short pieces, each in a commit of its
// own on the caller's connection, so that other stations write in between: the first pieces take
// every free page into a work table of zeros (a page taken from the free list is written whole),
// the next ones delete those rows again (each page they free is overwritten with zeros), and the
// last one records in the file (PRAGMA application_id) that it is done, so that no later start
// does it again. A file this program installs records it from the start (install/*.sql). Every
// piece is safe to run again and to interrupt: an interrupted clearing starts over at the next
// start, and the work table's leftover rows go with it.
namespace FreePages {

// What a data file records (its application_id) once its free pages hold nothing of what an
// earlier version deleted; the installation's scripts set the same number.
inline constexpr int kClearedMark = 0x5A4C5652;

// The work table of zeros, named for the operator who finds it in a file whose clearing was
// interrupted.
inline constexpr const char* kWorkTable = "LimpezaPaginasLivres";

// Whether the file of `db` records that its free pages were cleared.
bool cleared(Database& db);

// Where one run of the clearing stands, carried from piece to piece by the station that runs it.
struct Clearing {
    // Every free page has been taken at least once since this station began (the free list was
    // found empty): what is free from then on was freed by this version, overwritten.
    bool taken = false;
};

// What one piece did.
enum class Piece {
    More,  // more pieces to go
    Done,  // the file now records that it is cleared
};

// Runs one piece of the clearing inside the caller's open write transaction (the caller commits):
// takes at most `pages` free pages, or deletes rows of the work table holding at most that many
// pages, or ends the clearing. A file already cleared is Done with nothing written.
Piece clearPiece(Database& db, Clearing& clearing, qint64 pages);

// The pieces a clearing of a file with `freePages` free pages takes, about (for a progress bar).
int piecesFor(qint64 freePages, qint64 pages);

}  // namespace FreePages

}  // namespace zelvora
