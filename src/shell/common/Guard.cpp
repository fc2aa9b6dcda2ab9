/*
 * Runs a handler's work under a catch and turns what escapes it into a message box and a false
 * result. guardedRecord wraps the work and passes it to guarded, which gets its text from
 * failureText, and that in turn picks one of the text builders above it. guardedQuietly shares
 * none of this and only returns false. Exceptions that do not derive from std::exception pass
 * through all three.
 */
#include "shell/common/Guard.h"

#include <QFileInfo>
#include <QWidget>

#include "core/PtBr.h"
#include "data/DataFileCheck.h"
#include "data/DbError.h"
#include "data/RecordRead.h"
#include "shell/common/Dialogs.h"

namespace zelvora {

// The base class keeps a UTF-8 copy for what(), while message() gives the QString itself.
Refused::Refused(const QString& message, const QString& field)
    : std::runtime_error(message.toStdString()), message_(message), field_(field) {}

QString damagedFileText(const QString& file) {
    return QString(
               "Operação não realizada: o arquivo %1 está danificado. Repare-o em \"Manutenção "
               "nos dados\", a opção 04 do \"Menu Operacional\": o reparo guarda os registros "
               "que ainda podem ser lidos.")
        .arg(file);
}

QString busyFileText(const QString& file) {
    return QString(
               "Operação não realizada: %1 está em uso por outra estação (um reparo ou uma cópia "
               "de segurança, por exemplo). Tente de novo em instantes.")
        .arg(file.isEmpty() ? QString("um arquivo de dados") : QString("o arquivo %1").arg(file));
}

QString diskFailureText(const DbError& error) {
    QStringList names;
    for (const QString& path : error.files()) names << QFileInfo(path).fileName();
    // The list of paths comes first; the single file name serves only when that list is empty, and
    // with neither the text gives the reason alone.
    if (names.isEmpty() && !error.file().isEmpty()) names << error.file();
    if (names.isEmpty()) return QString("Operação não realizada: %1.").arg(error.description());
    // One arg() call with three values fills the places in a single pass, so a "%1" inside a file
    // name is not taken for a place.
    return QString("Operação não realizada: %1 %2 (%3).")
        .arg(names.size() == 1 ? QString("o arquivo %1").arg(names.first())
                               : QString("os arquivos %1").arg(ptbr::listed(names)),
             names.size() == 1 ? QString("não pôde ser gravado")
                               : QString("não puderam ser gravados"),
             error.description());
}

QString failureText(const std::exception& failure) {
    if (const auto* refused = dynamic_cast<const Refused*>(&failure)) return refused->message();
    if (const auto* changed = dynamic_cast<const ChangedElsewhere*>(&failure))
        return changed->message();
    const auto* error = dynamic_cast<const DbError*>(&failure);
    // Busy and disk failures are tested before the check for a file name, because their texts can
    // do without one.
    if (error && error->isBusy()) return busyFileText(error->file());
    if (error && error->isDiskFailure()) return diskFailureText(*error);
    // Any other exception type ends here, and so does a database error that names no file.
    if (!error || error->file().isEmpty()) return kNotDoneMessage;
    if (error->isNotPermitted())
        return QString(
                   "Operação não realizada: %1. Peça essa permissão a quem administra este "
                   "computador.")
            .arg(error->description());
    // A statement over several files does not say which one is damaged: the one whose check
    // fails is named.
    if (error->isDamaged()) return damagedFileText(DataFileCheck::damagedFileOf(*error));
    // A file the engine no longer takes for a database may be a data file whose beginning was
    // overwritten: the repair saves it as any damaged file.
    if (error->kind() == DbError::Kind::Open)
        if (const QString damaged = DataFileCheck::damagedFileOf(*error); !damaged.isEmpty())
            return damagedFileText(damaged);
    return kNotDoneMessage;
}

bool guarded(const std::function<void()>& work, const QString& caption, QWidget* window) {
    try {
        work();
        return true;
    } catch (const Refused& refused) {
        // Refused derives from std::exception, so its handler has to stand before the general one
        // or the focus step would never run. A field name that matches no child of the window
        // leaves the focus where it is.
        showMessage(refused.message(), caption);
        if (window && !refused.field().isEmpty())
            if (auto* box = window->findChild<QWidget*>(refused.field())) box->setFocus();
        return false;
    } catch (const std::exception& failure) {
        showMessage(failureText(failure), caption);
        return false;
    }
}

bool guardedRecord(const std::function<void()>& work, const std::function<void()>& showAsNow,
                   const QString& caption, QWidget* window) {
    // Set inside the work and read after guarded returns: the inner handler rethrows, so guarded
    // still shows the message.
    bool changedElsewhere = false;
    const bool done = guarded(
        [&] {
            try {
                work();
            } catch (const ChangedElsewhere&) {
                changedElsewhere = true;
                throw;
            }
        },
        caption, window);
    // Runs outside the catch of guarded, so an exception from showAsNow goes on to the caller. The
    // result stays false even when the record is shown again.
    if (changedElsewhere && showAsNow) showAsNow();
    return done;
}

bool guardedQuietly(const std::function<void()>& work) {
    try {
        work();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace zelvora
