#include "data/InstalledLayout.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

namespace zelvora::InstalledLayout {

namespace {
const char* kFolder = ":/install";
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

}  // namespace zelvora::InstalledLayout
