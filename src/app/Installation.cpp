#include "app/Installation.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <map>
#include <stdexcept>

#include "data/Database.h"
#include "data/ProgramFolder.h"
#include "shell/common/ScrambleText.h"
#include "shell/common/Settings.h"

namespace zelvora {

namespace {

const char* kSchemaFolder = ":/install";

std::map<QString, Installation::Completion>& completions() {
    static std::map<QString, Installation::Completion> map;
    return map;
}

QString g_scramblerKey;

// scramble(text): the company record's scrambler in its scramble mode, for the rows that ship.
void scrambleFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    const QString text = QString::fromUtf8(
        reinterpret_cast<const char*>(sqlite3_value_text(argv[0])), sqlite3_value_bytes(argv[0]));
    const QByteArray out = ScrambleText(g_scramblerKey, text, 1).toUtf8();
    sqlite3_result_text(context, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

QString readSchema(const QString& fileName) {
    QFile file(QString("%1/%2.sql").arg(kSchemaFolder, fileName));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(("esquema ausente: " + fileName).toStdString());
    return QString::fromUtf8(file.readAll());
}

void writeSettings(const QString& folder, const InstallOptions& options) {
    const QString path = QDir(folder).filePath(Settings::kFileName);
    if (QFileInfo::exists(path)) return;
    {
        QSettings ini(path + ".new", QSettings::IniFormat);
        for (const QString& key : Settings::keys()) ini.setValue(key, Settings::defaultValue(key));
        ini.sync();
        if (ini.status() != QSettings::NoError)
            throw std::runtime_error("não foi possível gravar zelvora.ini");
    }
    if (!QFile::rename(path + ".new", path))
        throw std::runtime_error("não foi possível gravar zelvora.ini");
    Settings::setDeletionPassword(options.deletionPassword);
}

void createFile(const QString& folder, const QString& fileName, const InstallOptions& options) {
    const QString target = QDir(folder).filePath(fileName);
    const QString work = target + ".installing";
    QFile::remove(work);
    try {
        {
            Database db = Database::create(work);
            sqlite3_create_function(db.handle(), "scramble", 1, SQLITE_UTF8, nullptr,
                                    scrambleFunction, nullptr, nullptr);
            db.execute("PRAGMA journal_mode=DELETE");
            Transaction transaction(db);
            db.executeScript(readSchema(fileName));
            const auto it = completions().find(fileName);
            if (it != completions().end()) it->second(db, options);
            transaction.commit();
        }
        if (!QFile::rename(work, target))
            throw std::runtime_error(("não foi possível criar " + fileName).toStdString());
    } catch (...) {
        QFile::remove(work);
        throw;
    }
}

}  // namespace

QStringList Installation::dataFiles() {
    QStringList files;
    for (const QString& entry : QDir(kSchemaFolder).entryList({"*.sql"}, QDir::Files, QDir::Name))
        files << entry.chopped(4);
    return files;
}

QStringList Installation::missing(const QString& folder) {
    QStringList result;
    const QDir dir(folder);
    for (const QString& file : dataFiles())
        if (!QFileInfo(dir.filePath(file)).isFile()) result << file;
    if (!QFileInfo(dir.filePath(Settings::kFileName)).isFile()) result << Settings::kFileName;
    return result;
}

void Installation::install(const QString& folder, const InstallOptions& options) {
    if (!QDir().mkpath(folder))
        throw std::runtime_error(("não foi possível criar a pasta " + folder).toStdString());
    const QString previous = ProgramFolder::path();
    ProgramFolder::set(folder);
    try {
        writeSettings(folder, options);
        g_scramblerKey = Settings::scramblerKey();
        const QDir dir(folder);
        for (const QString& file : dataFiles())
            if (!QFileInfo(dir.filePath(file)).exists()) createFile(folder, file, options);
    } catch (...) {
        ProgramFolder::set(previous);
        throw;
    }
    ProgramFolder::set(previous);
}

void Installation::registerCompletion(const QString& fileName, Completion completion) {
    completions()[fileName] = std::move(completion);
}

}  // namespace zelvora
