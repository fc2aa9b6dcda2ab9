#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "shell/operators/OperatorRecord.h"

namespace zelvora {

class Database;
class RecordRead;

// The operators' file a5us.Mdb, table a1: one row per operator and permission label. Names are
// compared without regard to letter case. Passwords are stored as salted hashes of the case-folded
// password, the same hash in every row of one operator, so a password typed in any letter case
// finds its operator and two operators never share one.
class OperatorStore {
  public:
    static constexpr const char* kFile = "a5us.Mdb";

    enum class SaveResult {
        Saved,
        EmptyName,
        EmptyPassword,       // no password typed and the name has none stored
        PasswordTaken,       // another operator holds the password
        LastOperatorsRight,  // nobody would be left holding "Cadastro de funcionários"
        NameTaken,           // the name belongs to another operator than the one being saved
    };
    enum class DeleteResult { Deleted, LastOperatorsRight };

    // The operator whose rows carry this name, CPF or password; nothing when no row does. With
    // `read`, when one is found, also every row of its name as found, for a save or deletion to
    // check that they are still so.
    static std::optional<OperatorRecord> findByName(const QString& name,
                                                    RecordRead* read = nullptr);
    static std::optional<OperatorRecord> findByCpf(const QString& cpfDigits,
                                                   RecordRead* read = nullptr);
    static std::optional<OperatorRecord> findByPassword(const QString& password,
                                                        RecordRead* read = nullptr);

    // One line per distinct name, telephones and password, ordered by name (the password is only
    // told apart, never read).
    static QList<OperatorListLine> list();
    // The names of that list, for the screens that choose an operator.
    static QStringList names();

    // Replaces every row of the operator's name by one row per right whose label is not empty, in
    // one transaction. An empty password keeps the one stored for the name.
    static SaveResult save(const OperatorRecord& record, const QString& password);
    // As save, for a screen that holds one operator: loadedName is the name of the operator it
    // loaded (empty while it creates one) and `read` that operator's rows as the screen read them.
    // Rows of any other operator are never replaced: when the record's name is stored and is not
    // the loaded one, nothing is written (NameTaken). The loaded operator's rows are replaced only
    // while they are still as read: another station's change (a right, a new password hash) or
    // deletion of them makes nothing written (ChangedElsewhere). After the save `read` holds the
    // operator's rows as stored.
    static SaveResult save(const OperatorRecord& record, const QString& password,
                           const QString& loadedName, RecordRead& read);
    // Deletes every row of the name.
    static DeleteResult remove(const QString& name);
    // The same for the operator a screen shows, with its rows as the screen read them: nothing is
    // deleted unless they are still so (ChangedElsewhere).
    static DeleteResult remove(const QString& name, const RecordRead& read);

    // The hash stored for a password: case-folded, salted and slow.
    static QString hashPassword(const QString& password);
    // True when password (any letter case) matches the stored hash.
    static bool matches(const QString& hash, const QString& password);
    // The index of the first hash the password matches, -1 when none (verified in parallel).
    static int firstMatch(const QStringList& hashes, const QString& password);
    // For each hash, whether the password matches it (verified in parallel).
    static QList<bool> matchEach(const QStringList& hashes, const QString& password);

    // Adds an operator's rows on an open connection (the installation's first operator).
    static void insertRows(Database& db, const OperatorRecord& record, const QString& passwordHash);
    // The installation's first operator, on the new operators' file: named after the setting
    // Operators/AdminName, holding every right, with the password the installer gave (never a
    // built-in one). Throws std::invalid_argument when the password is empty.
    static void insertFirstOperator(Database& db, const QString& password);
};

}  // namespace zelvora
