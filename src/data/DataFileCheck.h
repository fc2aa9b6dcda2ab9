#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "data/Database.h"
#include "data/DbError.h"

namespace zelvora {

// Whether a data file is one of this program's, as the start reads it: that SQLite opens it is not
// enough (a file of 0 bytes opens as an empty database, another program's file opens too). The
// tables are told from the names in the file's catalogue alone, one small read whatever its size.
namespace DataFileCheck {

// What a file's catalogue holds against the tables of its layout (letter case ignored).
enum class Layout {
    Whole,    // every table of the layout is there
    Empty,    // no table at all: a file of 0 bytes, a copy that failed
    Lacking,  // some tables of the layout, not all of them
    Foreign,  // none of the layout's tables, but others: another program's database
};
Layout layoutOf(Database& db, const QStringList& tables);

// Whether a file the engine does not take for a database (its beginning overwritten) still holds,
// in its own pages, the tables of the data file it is named for (`dataFile`, "Caixa.Mdb"). The
// reader of the file format lies above this layer: the program sets it once as it starts.
using Recogniser = std::function<bool(const QString& path, const QString& dataFile)>;
// Sets the recogniser open() asks (none: every such file is no data file).
void setRecogniser(Recogniser recogniser);

// Opens a data file by its full path for a read of the start (Database::openPath) and checks that
// it ends where its pages do (Database::checkWholeFile). Throws DbError naming the file
// (DbError::file): Busy as it came; Damaged when the engine finds it damaged or cut short, or
// when the engine takes it for no database but its pages hold its tables (the recogniser);
// otherwise of the kind met, with unreadableText (the system's refusal, a file that is no data
// file, a missing file).
Database open(const QString& path);
// Throws DbError naming the file unless its catalogue holds each of `tables`: Damaged for a file
// with no table at all or lacking some of them (its repair lays out what is missing), Open
// (unreadableText) for one holding none of them but others: another program's database.
void requireTables(Database& db, const QStringList& tables);
// open and requireTables with every table of the installed layout: a file read at the layout of
// this version (the company record before the main window, the operators at the login).
void check(const QString& path);

// Why the program does not open a folder whose file it cannot read, after a failure of `kind`: the
// system's refusal (NotPermitted) and what to do, a file another station holds (Busy), or a file
// that is no data file (any other kind).
QString unreadableText(const QString& file, DbError::Kind kind);

// The name of the first of these data files (full paths) whose quick check the engine does not
// pass; "" when each passes. For a failure the engine met on a statement over several files.
QString firstDamaged(const QStringList& paths);
// The data file a failure is to name as damaged. Of kind Damaged: of a statement over several
// files (DbError::files), the first whose check fails (firstDamaged); else the file the error
// names. Of kind Open: the file named (or the first of the files) that the engine takes for no
// database yet whose pages hold the tables of the data file it is named for (its beginning
// overwritten as a screen worked: the repair saves what it holds), as open() finds it; "" else.
QString damagedFileOf(const DbError& error);

}  // namespace DataFileCheck

}  // namespace zelvora
