#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace zelvora {

bool loadQtPortuguese(QTranslator& translator) {
    // "qt_pt_BR" gathers the catalogues of every Qt module (qtbase_pt_BR and the others).
    const QString folders[] = {
        QLibraryInfo::path(QLibraryInfo::TranslationsPath),
        QDir(QCoreApplication::applicationDirPath()).filePath("translations")};
    for (const QString& folder : folders)
        if (translator.load("qt_pt_BR", folder)) return true;
    return false;
}

}  // namespace zelvora
