#pragma once

#include <QString>

namespace zelvora {

// Whether a file the engine does not take for a database (its beginning overwritten: the header
// string, or the whole first page, zeroed) is still a data file of this program in its pages, so
// that it is met as a damaged data file whose repair can save what the pages hold, not as a file of
// another kind.
namespace DataFilePages {

// The file's own pages, read without the engine (SqliteFile), hold a table of the installed layout
// of `dataFile` (the data file's name, "Caixa.Mdb"): a schema row that names one of its tables,
// or a table leaf page whose rows have the columns of one of them. Cheap and bounded: a file whose
// pages show no page size (random bytes) fails at once, and only the first pages are looked at.
bool holdsTablesOf(const QString& path, const QString& dataFile);

}  // namespace DataFilePages

}  // namespace zelvora
