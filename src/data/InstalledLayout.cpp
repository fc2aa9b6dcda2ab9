#include "data/InstalledLayout.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QMutex>
#include <map>
#include <stdexcept>
#include <vector>

#include "data/Database.h"

namespace zelvora::InstalledLayout {

namespace {
const char* kFolder = ":/install";

// What an upgrade step lays out in a file of an earlier layout, table by table.
struct StepTables {
    const char* file;
    int from;
    QStringList tables;
};

const std::vector<StepTables>& stepTables() {
    static const std::vector<StepTables> steps = {
        // The cash book's keys: their counter.
        {"Caixa.Mdb", 1, {"CadaChave"}},
        // The cash book's record of changes: its counter and the changes.
        {"Caixa.Mdb", 2, {"CadaMudanca", "CadaMudou"}},
    };
    return steps;
}
}  // namespace

QStringList files() {
    QStringList names;
    for (const QString& entry : QDir(kFolder).entryList({"*.sql"}, QDir::Files, QDir::Name))
        names << entry.chopped(4);
    return names;
}

QString script(const QString& fileName) {
    QFile file(QString("%1/%2.sql").arg(kFolder, fileName));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(("esquema ausente: " + fileName).toStdString());
    return QString::fromUtf8(file.readAll());
}

namespace {

// The first word of a statement, past its leading blanks and comments, in capitals.
QString firstWordOf(const QString& statement) {
    qsizetype at = 0;
    for (;;) {
        while (at < statement.size() && statement.at(at).isSpace()) ++at;
        if (statement.mid(at, 2) == "--") {
            const qsizetype end = statement.indexOf('\n', at);
            at = end < 0 ? statement.size() : end + 1;
        } else if (statement.mid(at, 2) == "/*") {
            const qsizetype end = statement.indexOf("*/", at + 2);
            at = end < 0 ? statement.size() : end + 2;
        } else {
            break;
        }
    }
    qsizetype end = at;
    while (end < statement.size() && statement.at(end).isLetter()) ++end;
    return statement.mid(at, end - at).toUpper();
}

}  // namespace

QString schemaOf(const QString& script) {
    QStringList kept;
    QString statement;
    // A statement ends at a semicolon the engine finds complete: not one inside a text, a comment
    // or a trigger's body.
    for (const QChar ch : script) {
        statement += ch;
        if (ch != ';' || !sqlite3_complete(statement.toUtf8().constData())) continue;
        const QString word = firstWordOf(statement);
        if (word == "CREATE" || word == "PRAGMA") kept << statement.trimmed();
        statement.clear();
    }
    return kept.join('\n');
}

QString schema(const QString& fileName) {
    return schemaOf(script(fileName));
}

QStringList tables(const QString& fileName) {
    static QMutex mutex;
    static std::map<QString, QStringList> known;
    const QMutexLocker lock(&mutex);
    const QString key = fileName.toLower();
    const auto found = known.find(key);
    if (found != known.end()) return found->second;
    QStringList names;
    for (const QString& file : files()) {
        if (file.compare(fileName, Qt::CaseInsensitive) != 0) continue;
        // The schema laid out on a private database, whose catalogue then names the tables.
        Database scratch = Database::openPrivate();
        scratch.executeScript(schema(file));
        scratch.forEach(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
            "ORDER BY rowid",
            {}, [&](const Row& row) {
                names << row.value("name");
                return true;
            });
    }
    known[key] = names;
    return names;
}

QStringList tablesAddedFrom(const QString& fileName, int from) {
    QStringList added;
    for (const StepTables& step : stepTables())
        if (step.from == from &&
            fileName.compare(QLatin1String(step.file), Qt::CaseInsensitive) == 0)
            added << step.tables;
    return added;
}

QStringList tablesAt(const QString& fileName, int version) {
    QStringList names = tables(fileName);
    for (const StepTables& step : stepTables())
        if (step.from >= version &&
            fileName.compare(QLatin1String(step.file), Qt::CaseInsensitive) == 0)
            for (const QString& table : step.tables) names.removeAll(table);
    return names;
}

}  // namespace zelvora::InstalledLayout
