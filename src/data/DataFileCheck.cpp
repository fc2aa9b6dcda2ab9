/*
 * Sorts a data file into usable, damaged or foreign and reports the last two as a DbError whose
 * kind tells them apart. A check goes through open, which reads the file and compares its size
 * with its pages, then through requireTables, which judges the catalogue on that same connection.
 * firstDamaged and damagedFileOf go the other way, from a failure already met back to one file
 * name. The recogniser is the only state kept between calls, and it has to be set before open
 * meets a file it should recognise.
 */
#include "data/DataFileCheck.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include "core/ProgramFolder.h"
#include "core/RestoreSteps.h"
#include "data/InstalledLayout.h"

namespace zelvora::DataFileCheck {

namespace {

QString fileNameOf(const Database& db) {
    return QFileInfo(db.path()).fileName();
}

// Made at the first call and empty until set. Nothing guards it against a change on one thread
// while another reads it.
Recogniser& installedRecogniser() {
    static Recogniser set;
    return set;
}

}  // namespace

void setRecogniser(Recogniser recogniser) {
    installedRecogniser() = std::move(recogniser);
}

Layout layoutOf(Database& db, const QStringList& tables) {
    QSet<QString> present;
    db.forEach("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'",
               {}, [&](const Row& row) {
                   present.insert(row.value("name").toLower());
                   return true;
               });
    // Without this case a file with no tables would count 0 found and pass for Foreign.
    if (present.isEmpty()) return tables.isEmpty() ? Layout::Whole : Layout::Empty;
    int found = 0;
    for (const QString& table : tables)
        if (present.contains(table.toLower())) ++found;
    // With three tables expected, 3 found give Whole, 2 give Lacking and 0 give Foreign. This test
    // comes before the one for 0, so an empty list (0 of 0) gives Whole.
    if (found == tables.size()) return Layout::Whole;
    return found == 0 ? Layout::Foreign : Layout::Lacking;
}

QString unreadableText(const QString& file, DbError::Kind kind) {
    switch (kind) {
        case DbError::Kind::NotPermitted:
            return QString(
                       "O arquivo %1 não pôde ser lido: o sistema não permitiu lê-lo nem gravá-lo. "
                       "O programa não vai abrir esta pasta até que o arquivo possa ser lido: "
                       "peça a quem administra este computador a permissão de ler e gravar o "
                       "arquivo %1.")
                .arg(file);
        case DbError::Kind::Busy:
            return QString(
                       "O arquivo %1 está em uso por outra estação e não pôde ser lido agora. "
                       "Abra o programa de novo em instantes.")
                .arg(file);
        default:
            // Both texts go in with one arg call, so a "%2" within a file name is not taken for a
            // placeholder.
            return QString(
                       "O arquivo %1 não pôde ser lido: não é um arquivo de dados ou está "
                       "danificado. O programa não vai abrir esta pasta até que o arquivo possa "
                       "ser lido (restaure-o de uma cópia de segurança, se preciso). %2")
                .arg(file, restoreSteps({file}));
    }
}

Database open(const QString& path) {
    const QString file = QFileInfo(path).fileName();
    // Tested outside the try below, so that this text, which names the folder, is not replaced by
    // unreadableText.
    if (!QFileInfo(path).isFile())
        throw DbError(DbError::Kind::Open,
                      QString("O arquivo %1 não está na pasta %2. O programa não vai abrir esta "
                              "pasta sem ele: restaure-o de uma cópia de segurança. %3")
                          .arg(file, QDir::toNativeSeparators(QFileInfo(path).absolutePath()),
                               restoreSteps({file})),
                      file);
    try {
        Database db = Database::openPath(path);
        db.checkWholeFile();
        return db;
    } catch (const DbError& e) {
        // Busy says nothing about the file's content, so it leaves before the cases that judge it.
        if (e.isBusy()) throw;
        if (e.isDamaged()) throw DbError(DbError::Kind::Damaged, e.description(), file);
        // A file whose beginning was overwritten is no database to the engine, yet its pages may
        // still be those of the data file: its repair saves what they hold.
        if (e.kind() == DbError::Kind::Open && installedRecogniser() &&
            installedRecogniser()(path, file))
            throw DbError(DbError::Kind::Damaged,
                          QString("o começo do arquivo %1 está danificado").arg(file), file);
        // The kind stays as it was met; only the text changes, and the file is now named.
        throw DbError(e.kind(), unreadableText(file, e.kind()), file);
    }
}

void requireTables(Database& db, const QStringList& tables) {
    const QString file = fileNameOf(db);
    switch (layoutOf(db, tables)) {
        case Layout::Whole:
            return;
        case Layout::Foreign:
            throw DbError(DbError::Kind::Open, unreadableText(file, DbError::Kind::Open), file);
        case Layout::Empty:
            throw DbError(DbError::Kind::Damaged,
                          QString("o arquivo %1 não tem nenhuma tabela").arg(file), file);
        case Layout::Lacking:
            throw DbError(DbError::Kind::Damaged,
                          QString("falta ao arquivo %1 uma tabela dos seus dados").arg(file), file);
    }
}

void check(const QString& path) {
    Database db = open(path);
    try {
        requireTables(db, InstalledLayout::tables(QFileInfo(path).fileName()));
    } catch (const DbError& e) {
        // Errors that name their file, as those of requireTables do, already have their final
        // text. What remains is a failed read of the catalogue that named none.
        if (e.isBusy() || !e.file().isEmpty()) throw;
        const QString file = QFileInfo(path).fileName();
        throw DbError(e.kind(), unreadableText(file, e.kind()), file);
    }
}

QString firstDamaged(const QStringList& paths) {
    for (const QString& path : paths) {
        try {
            // Failures other than damage, such as a busy or absent file, are passed over and the
            // next path is tried. An empty answer therefore means that no damage was met, not that
            // each file could be read.
            Database db = Database::openPath(path);
            db.checkWholeFile();
            if (db.scalar("PRAGMA quick_check(1)").toString() != "ok")
                return QFileInfo(path).fileName();
        } catch (const DbError& e) {
            if (e.isDamaged()) return QFileInfo(path).fileName();
        }
    }
    return QString();
}

QString damagedFileOf(const DbError& error) {
    if (error.kind() == DbError::Kind::Open) {
        QStringList paths = error.files();
        // A connection holding a single file leaves files() empty and gives a bare name, which
        // needs its folder before it can be opened.
        if (paths.isEmpty() && !error.file().isEmpty()) paths << ProgramFolder::file(error.file());
        for (const QString& path : paths) {
            try {
                // Called only for what it throws: open asks the recogniser, which openPath does
                // not, and the connection closes at once.
                open(path);
            } catch (const DbError& e) {
                if (e.isDamaged()) return QFileInfo(path).fileName();
            }
        }
        return QString();
    }
    // With no list of files this gives "" without opening anything, and the name in the error is
    // used.
    const QString found = firstDamaged(error.files());
    return found.isEmpty() ? error.file() : found;
}

}  // namespace zelvora::DataFileCheck
