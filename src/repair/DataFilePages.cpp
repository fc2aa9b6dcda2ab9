#include "repair/DataFilePages.h"

#include <algorithm>
#include <map>

#include "data/Database.h"
#include "data/InstalledLayout.h"
#include "repair/BTreeWalk.h"
#include "repair/SchemaRow.h"
#include "repair/SqliteFile.h"

namespace zelvora::DataFilePages {

namespace {

// Pages looked at for a table leaf page: a data file's first pages hold some of its tables'
// leaves, and a file of another kind is not read to its end.
constexpr quint32 kPagesLooked = 4096;

// The columns of each table of the installed layout, by table name in lower case.
std::map<QString, int> columnsOf(const QString& dataFile) {
    std::map<QString, int> columns;
    Database layout = Database::openPrivate();
    layout.executeScript(InstalledLayout::schema(dataFile));
    for (const QString& table : InstalledLayout::tables(dataFile)) {
        int count = 0;
        layout.forEach(QString("PRAGMA table_info(\"%1\")").arg(table), {}, [&](const Row&) {
            ++count;
            return true;
        });
        columns[table.toLower()] = count;
    }
    return columns;
}

// A row of the schema table for a table of the layout.
bool namesLayoutTable(const StoredRecord& record, const std::map<QString, int>& columns,
                      int encoding) {
    const std::optional<SchemaObject> object = schemaObjectOf(record, encoding);
    return object && object->type == QLatin1String("table") &&
           columns.count(object->name.toLower()) > 0;
}

// A row holds the values of a table of `width` columns. A row stored before columns were added to
// its table (an earlier layout) holds fewer; the engine gives the added ones their default.
bool fits(const StoredRecord& record, int width) {
    const int values = int(record.size());
    return values > 0 && values <= width && values >= width - 2;
}

// Every row of the page fits one table of the layout.
bool fitsOneTable(const QList<StoredRecord>& records, const std::map<QString, int>& columns) {
    if (records.isEmpty()) return false;
    return std::any_of(columns.begin(), columns.end(), [&](const auto& table) {
        return std::all_of(records.begin(), records.end(),
                           [&](const StoredRecord& record) { return fits(record, table.second); });
    });
}

}  // namespace

bool holdsTablesOf(const QString& path, const QString& dataFile) {
    if (InstalledLayout::tables(dataFile).isEmpty()) return false;
    const SqliteFile file(path);
    if (!file.opened() || !file.pagesFound()) return false;
    const std::map<QString, int> columns = columnsOf(dataFile);
    const int encoding = file.encoding();
    SqliteFile::Marks marks = file.newMarks();
    BTreeWalk walker(file, marks);
    // The schema down from its root, the first page, when that page still reads.
    bool named = false;
    walker.table(1, [&](qint64, const StoredRecord& record) {
        named = named || namesLayoutTable(record, columns, encoding);
    });
    if (named) return true;
    // Else the sound leaf pages: one of the schema's, or one of a layout table's.
    const quint32 last = std::min(file.pageCount(), kPagesLooked);
    for (quint32 number = 2; number <= last; ++number) {
        const std::optional<BTreeWalk::LoosePage> page = walker.loosePage(number);
        if (!page) continue;
        for (const StoredRecord& record : page->records)
            if (namesLayoutTable(record, columns, encoding)) return true;
        if (fitsOneTable(page->records, columns)) return true;
    }
    return false;
}

}  // namespace zelvora::DataFilePages
