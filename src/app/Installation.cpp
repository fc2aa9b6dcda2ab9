#include "app/Installation.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <map>
#include <stdexcept>

#include "data/Database.h"
#include "core/ProgramFolder.h"
#include "core/PasswordHash.h"
#include "shell/common/ScrambleText.h"
#include "core/Settings.h"
#include "shell/operators/OperatorStore.h"

namespace zelvora {

namespace {

const char* kSchemaFolder = ":/install";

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

// The work the installation does on a new file after its schema ran. Wired here, at the
// top of the program: the lower layers know nothing of the installation.
void complete(const QString& fileName, Database& db, const InstallOptions& options) {
    if (fileName == QLatin1String(OperatorStore::kFile))
        OperatorStore::insertFirstOperator(db, options.adminPassword);
}

QString workName(const QString& target) {
    return target + ".installing";
}

// The new zelvora.ini, written beside its final name.
void writeSettings(const QString& work, const InstallOptions& options) {
    QFile::remove(work);
    QSettings ini(work, QSettings::IniFormat);
    for (const QString& key : Settings::keys()) ini.setValue(key, Settings::defaultValue(key));
    if (!options.deletionPassword.isEmpty())
        ini.setValue(Settings::kDeletionPasswordHash, PasswordHash::hash(options.deletionPassword));
    ini.sync();
    if (ini.status() != QSettings::NoError)
        throw std::runtime_error("não foi possível gravar zelvora.ini");
}

// A new data file, complete, under its work name.
void createFile(const QString& work, const QString& fileName, const QString& schema,
                const InstallOptions& options) {
    QFile::remove(work);
    Database db = Database::create(work);
    sqlite3_create_function(db.handle(), "scramble", 1, SQLITE_UTF8, nullptr, scrambleFunction,
                            nullptr, nullptr);
    db.execute("PRAGMA journal_mode=DELETE");
    Transaction transaction(db);
    db.executeScript(schema);
    complete(fileName, db, options);
    transaction.commit();
}

// One step from a file's layout version to the next. The file is reachable as "sv" on a
// connection to Caixa.Mdb, so the step can read the cash book in the same commit.
struct UpgradeStep {
    const char* file;
    int from;
    const char* script;
};

const UpgradeStep kUpgrades[] = {
    // The car-wash orders keep whether they have been paid. The earlier version counted an order
    // as paid when it was stored "FECHADA" or a car-wash row carried its number.
    {"servi.Mdb", 1,
     "ALTER TABLE sv.servi ADD COLUMN CAIXA TEXT;"
     "UPDATE sv.servi SET CAIXA = '-' WHERE R10 = 'FECHADA';"
     "UPDATE sv.servi SET CAIXA = (SELECT MAX(c.codigo) FROM main.Cada c WHERE c.A3 = "
     "sv.servi.CODIGO AND c.PLANO IN ('O.S.', 'Receita O.S.')) WHERE CAIXA IS NULL;"
     "PRAGMA sv.user_version = 2;"},
};

}  // namespace

void Installation::upgrade(const QString& folder) {
    const QString previous = ProgramFolder::path();
    ProgramFolder::set(folder);
    try {
        for (const UpgradeStep& step : kUpgrades) {
            if (!QFileInfo::exists(QDir(folder).filePath(step.file))) continue;
            Database db = Database::open("Caixa.Mdb");
            db.attach(step.file, "sv");
            Transaction transaction(db);
            if (db.scalar("PRAGMA sv.user_version").toInt() != step.from) continue;
            db.executeScript(step.script);
            transaction.commit();
        }
    } catch (...) {
        ProgramFolder::set(previous);
        throw;
    }
    ProgramFolder::set(previous);
}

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

bool InstallPlan::needsAdminPassword() const {
    return newFiles.contains(QLatin1String(OperatorStore::kFile));
}

QString InstallPlan::problem() const {
    if (blocked.isEmpty()) return QString();
    return blocked.size() == 1
               ? QString("%1 existe na pasta, mas não é um arquivo").arg(blocked.first())
               : QString("%1 existem na pasta, mas não são arquivos").arg(blocked.join(", "));
}

InstallPlan Installation::plan(const QString& folder) {
    InstallPlan plan;
    const QDir dir(folder);
    for (const QString& file : dataFiles()) {
        const QFileInfo info(dir.filePath(file));
        if (!info.exists())
            plan.newFiles << file;
        else if (!info.isFile())
            plan.blocked << file;
    }
    const QFileInfo ini(dir.filePath(Settings::kFileName));
    plan.newSettings = !ini.exists();
    if (ini.exists() && !ini.isFile()) plan.blocked << Settings::kFileName;
    plan.lacksDeletionPassword =
        plan.newSettings || (ini.isFile() && QSettings(ini.filePath(), QSettings::IniFormat)
                                                 .value(Settings::kDeletionPasswordHash)
                                                 .toString()
                                                 .isEmpty());
    return plan;
}

void Installation::install(const QString& folder, const InstallOptions& options) {
    // Every input is checked before the first file is written.
    const InstallPlan plan = Installation::plan(folder);
    if (!plan.blocked.isEmpty()) throw std::invalid_argument(plan.problem().toStdString());
    if (plan.needsAdminPassword() && options.adminPassword.isEmpty())
        throw std::invalid_argument("a senha do primeiro operador não foi informada");
    std::map<QString, QString> schemas;
    for (const QString& file : plan.newFiles) schemas[file] = readSchema(file);
    const bool storesDeletionPassword =
        !plan.newSettings && plan.lacksDeletionPassword && !options.deletionPassword.isEmpty();
    if (!plan.createsSomething() && !storesDeletionPassword) return;

    const bool newFolder = !QFileInfo::exists(folder);
    if (!QDir().mkpath(folder))
        throw std::runtime_error(("não foi possível criar a pasta " + folder).toStdString());
    const QDir dir(folder);
    const QString previous = ProgramFolder::path();
    ProgramFolder::set(folder);
    QStringList works;   // written, not yet in place
    QStringList placed;  // new files already under their names
    try {
        g_scramblerKey = Settings::scramblerKey();
        QStringList targets;
        for (const QString& file : plan.newFiles) {
            const QString target = dir.filePath(file);
            works << workName(target);
            targets << target;
            createFile(works.last(), file, schemas[file], options);
        }
        if (plan.newSettings) {
            const QString target = dir.filePath(Settings::kFileName);
            works << workName(target);
            targets << target;
            writeSettings(works.last(), options);
        }
        // The set is complete: put every file in place.
        for (int i = 0; i < works.size(); ++i) {
            if (!QFile::rename(works[i], targets[i]))
                throw std::runtime_error(
                    ("não foi possível criar " + QFileInfo(targets[i]).fileName()).toStdString());
            placed << targets[i];
        }
        works.clear();
        if (storesDeletionPassword) {
            QSettings ini(dir.filePath(Settings::kFileName), QSettings::IniFormat);
            ini.setValue(Settings::kDeletionPasswordHash,
                         PasswordHash::hash(options.deletionPassword));
            ini.sync();
            if (ini.status() != QSettings::NoError)
                throw std::runtime_error("não foi possível gravar a senha das exclusões");
        }
    } catch (...) {
        for (const QString& file : works + placed) QFile::remove(file);
        for (const QString& file : works + placed) QFile::remove(file + "-journal");
        if (newFolder) QDir().rmdir(folder);
        ProgramFolder::set(previous);
        throw;
    }
    ProgramFolder::set(previous);
}

}  // namespace zelvora
