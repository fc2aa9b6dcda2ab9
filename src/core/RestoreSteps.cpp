/*
 * Builds the restore sentence from the file names, deriving each journal name by appending
 * "-journal" and choosing singular or plural wording by the number of files.
 */
#include "core/RestoreSteps.h"

#include "core/PtBr.h"

namespace zelvora {

QString restoreSteps(const QStringList& files) {
    QStringList journals;
    for (const QString& file : files) journals << file + "-journal";
    return QString(
               "Para restaurar: feche o programa em todas as estações, copie %1 da pasta "
               "\"Backup dd.mm.aaaa\" para a pasta do programa e apague %2 %3, se houver.")
        .arg(ptbr::listed(files), files.size() == 1 ? "o arquivo" : "os arquivos",
             ptbr::listed(journals));
}

}  // namespace zelvora
