/*
 * Finds an operators' file whose table has no rows, puts a first operator back in it, and supplies
 * the Portuguese texts shown around that. lacking only reads; setUp counts again inside its own
 * transaction, so running it on a filled file adds nobody. While setUp works, the program folder
 * points at the folder being opened, and it is put back both on success and on failure.
 */
#include "shell/operators/FirstOperator.h"

#include <QDir>

#include "core/ProgramFolder.h"
#include "data/Database.h"
#include "shell/operators/OperatorStore.h"

namespace zelvora::FirstOperator {

bool lacking(const QString& path) {
    return Database::openPath(path).scalar("SELECT count(*) FROM a1").toInt() == 0;
}

void setUp(const QString& folder, const QString& password) {
    // The first operator's name is a setting of the folder being opened.
    const QString previous = ProgramFolder::path();
    ProgramFolder::set(folder);
    try {
        Database db = Database::openPath(QDir(folder).filePath(OperatorStore::kFile));
        Transaction transaction(db);
        // Another station starting on the same folder may have set it up meanwhile.
        if (db.scalar("SELECT count(*) FROM a1").toInt() == 0) {
            OperatorStore::insertFirstOperator(db, password);
            // Reached only when a row was added; otherwise the transaction ends with nothing to
            // keep.
            transaction.commit();
        }
    } catch (...) {
        // Without this, an error while opening or writing would leave the program on the other
        // folder.
        ProgramFolder::set(previous);
        throw;
    }
    ProgramFolder::set(previous);
}

QString repairedNote() {
    return "Nenhum operador pôde ser mantido: o primeiro operador é cadastrado de novo, com todas "
           "as permissões.";
}

QString foundText() {
    return QString(
               "O arquivo %1 não guarda nenhum operador (nenhum pôde ser mantido), e sem um "
               "operador ninguém entra no programa. O primeiro operador é cadastrado de novo, com "
               "todas as permissões.")
        .arg(OperatorStore::kFile);
}

QString passwordPrompt() {
    return QString(
               "Senha do primeiro operador (nenhum operador ficou no arquivo %1; ele é cadastrado "
               "de novo, com todas as permissões):")
        .arg(OperatorStore::kFile);
}

QString stopText() {
    return QString(
               "O programa não vai abrir sem um operador: o arquivo %1 não guarda nenhum e a senha "
               "do primeiro operador não foi informada. Abra o programa de novo para cadastrá-lo.")
        .arg(OperatorStore::kFile);
}

}  // namespace zelvora::FirstOperator
