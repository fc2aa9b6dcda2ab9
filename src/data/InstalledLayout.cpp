#include "data/InstalledLayout.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QMutex>
#include <algorithm>
#include <map>
#include <stdexcept>
#include <vector>

#include "data/Database.h"

namespace zelvora::InstalledLayout {

namespace {
const char* kFolder = ":/install";

// What each upgrade step lays out in a file of an earlier layout (Installation does the work).
struct FileStep {
    const char* file;
    LayoutStep step;
};

const std::vector<FileStep>& fileSteps() {
    static const std::vector<FileStep> steps = {
        // The car-wash orders keep whether they have been paid.
        {"servi.Mdb", {1, {}, {"servi.CAIXA"}, {}, {}}},
        // The cash book's keys (their column, counter, trigger and index) and its sort indexes.
        {"Caixa.Mdb",
         {1,
          {"CadaChave"},
          {"Cada.chave"},
          {"Cada_por_chave", "Cada_ordem_operacao", "Cada_ordem_documento", "Cada_ordem_valor",
           "Cada_ordem_forma", "Cada_ordem_plano", "Cada_ordem_historico"},
          {"Cada_chave"}}},
        // The cash book's record of changes: its counter, the changes and their triggers.
        {"Caixa.Mdb",
         {2, {"CadaMudanca", "CadaMudou"}, {}, {}, {"Cada_mudou_altera", "Cada_mudou_exclui"}}},
        // A plate found however it was typed.
        {"servi.Mdb", {2, {}, {}, {"servi_placa"}, {}}},
        {"Caixa.Mdb", {3, {}, {}, {"Cada_placa"}, {}}},
        // The tickets' receipt plates written in their plate form: rows changed, nothing laid out.
        {"CADA.mdb", {1, {}, {}, {}, {}}},
    };
    return steps;
}
}  // namespace

std::vector<LayoutStep> steps(const QString& fileName) {
    std::vector<LayoutStep> found;
    for (const FileStep& step : fileSteps())
        if (fileName.compare(QLatin1String(step.file), Qt::CaseInsensitive) == 0)
            found.push_back(step.step);
    std::sort(found.begin(), found.end(),
              [](const LayoutStep& a, const LayoutStep& b) { return a.from < b.from; });
    return found;
}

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
    for (const LayoutStep& step : steps(fileName))
        if (step.from == from) added << step.tables;
    return added;
}

QStringList tablesAt(const QString& fileName, int version) {
    QStringList names = tables(fileName);
    for (const LayoutStep& step : steps(fileName))
        if (step.from >= version)
            for (const QString& table : step.tables) names.removeAll(table);
    return names;
}

}  // namespace zelvora::InstalledLayout
