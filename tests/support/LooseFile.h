#pragma once

#include <QFile>
#include <QString>

#include "data/Database.h"

namespace zelvora::test {

// A data file of its own at `path` with a thousand rows, most of them deleted: room to compact.
inline QString makeLooseFile(const QString& path) {
    Database db = Database::create(path);
    db.executeScript("CREATE TABLE notas (n INTEGER, texto TEXT); CREATE INDEX ix ON notas (n);");
    db.begin();
    for (int i = 0; i < 1000; ++i)
        db.execute("INSERT INTO notas VALUES (?, ?)", {i, QString(200, QChar('x'))});
    db.commit();
    db.execute("DELETE FROM notas WHERE n >= 10");
    return path;
}

// Such a file whose header is sound but whose pages 2 to 6 are overwritten.
inline QString makeDamagedFile(const QString& path) {
    makeLooseFile(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) return path;
    QByteArray bytes = file.readAll();
    for (int i = 4096; i < bytes.size() && i < 4096 * 6; ++i) bytes[i] = char(0x5A);
    file.seek(0);
    file.write(bytes);
    return path;
}

}  // namespace zelvora::test
