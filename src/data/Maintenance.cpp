#include "data/Maintenance.h"

#include <QFile>
#include <cstdio>
#ifdef _WIN32
#include <windows.h>
#endif

#include "data/Database.h"

namespace zelvora {

QString Maintenance::integrityCheck(const QString& path) {
    Database db = Database::openPath(path);
    const auto rows = db.select("PRAGMA integrity_check");
    if (rows.empty()) return "ok";
    return rows.front().raw(rows.front().columns().value(0)).toString();
}

void Maintenance::compactInto(const QString& path, const QString& workPath) {
    if (QFile::exists(workPath))
        throw DbError(DbError::Kind::Other,
                      QString("O arquivo de trabalho já existe: %1").arg(workPath));
    Database db = Database::openPath(path);
    db.execute("VACUUM INTO ?", {workPath});
}

bool Maintenance::replaceAtomically(const QString& source, const QString& target) {
    // rename(2) replaces the target atomically on POSIX; Qt's rename refuses an existing target.
#ifdef _WIN32
    return MoveFileExW(reinterpret_cast<LPCWSTR>(source.utf16()),
                       reinterpret_cast<LPCWSTR>(target.utf16()),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    return std::rename(QFile::encodeName(source).constData(),
                       QFile::encodeName(target).constData()) == 0;
#endif
}

}  // namespace zelvora
