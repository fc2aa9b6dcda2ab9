#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace zelvora {

// The layout the installation gives each data file: its script install/<file>.sql (tables,
// indexes, triggers, the rows that ship and PRAGMA user_version), compiled into the program. The
// installation creates the files from it, the repair rebuilds them on it, and a print lays out its
// own work table from it (PrintWork).
namespace InstalledLayout {

// What one upgrade step lays out in a data file of the layout version `from` to bring it to the
// next: the objects of the installed layout that a file of an earlier layout lacks until then.
struct LayoutStep {
    int from = 0;
    QStringList tables;
    QStringList columns;  // "table.column", added to a table the earlier layout has
    QStringList indexes;
    QStringList triggers;
};

// Every data file the installation makes, by name ("c15.mdb", "CADA.mdb", ...), in name order.
QStringList files();
// The script of a data file, named as the installation names it; throws std::runtime_error when
// the program ships none.
QString script(const QString& fileName);
// The statements of a script that lay a file out (CREATE and PRAGMA: tables, indexes, views,
// triggers, the layout version), without those that put rows in it: the rows that ship with a new
// file, whose functions (the company record's scrambler) only the installation registers.
QString schemaOf(const QString& script);
// schemaOf(script(fileName)).
QString schema(const QString& fileName);
// The tables the installed layout of a data file creates, by name, in the order it creates them;
// empty when the program ships no such file (letter case of the file name ignored).
QStringList tables(const QString& fileName);
// The upgrade steps of a data file, by the version they start from (none for a file that was never
// upgraded). The upgrade itself (Installation) does the work; what each step lays out is listed
// here, where the start's checks and the repair find it: a file rebuilt without its recorded
// version records the one its tables, columns and rows show, so that the steps it lacks still run.
std::vector<LayoutStep> steps(const QString& fileName);
// The tables the upgrade step from layout `from` lays out in a data file of an earlier layout
// (the cash book from 1: its key counter CadaChave); the upgrade itself (Installation) does the
// work. Empty for a step that adds no table.
QStringList tablesAddedFrom(const QString& fileName, int from);
// The tables a data file of layout `version` holds: those of the installed layout but the ones the
// upgrade steps from that version on lay out. The start checks a file against them before its
// upgrade, and the repair rebuilds and checks a file of an earlier layout on them.
QStringList tablesAt(const QString& fileName, int version);

}  // namespace InstalledLayout

}  // namespace zelvora
