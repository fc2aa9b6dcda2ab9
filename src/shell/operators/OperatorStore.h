#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "shell/operators/OperatorRecord.h"

namespace zelvora {

class Database;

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

    // The operator whose rows carry this name, CPF or password; nothing when no row does.
    static std::optional<OperatorRecord> findByName(const QString& name);
    static std::optional<OperatorRecord> findByCpf(const QString& cpfDigits);
    static std::optional<OperatorRecord> findByPassword(const QString& password);

    // One line per distinct name, telephones and password, ordered by name (the password is only
    // told apart, never read).
    static QList<OperatorListLine> list();
    // The names of that list, for the screens that choose an operator.
    static QStringList names();

    // Replaces every row of the operator's name by one row per right whose label is not empty, in
    // one transaction. An empty password keeps the one stored for the name.
    static SaveResult save(const OperatorRecord& record, const QString& password);
    // As save, for a screen that holds one operator: loadedName is the name of the operator it
    // loaded (empty while it creates one). Rows of any other operator are never replaced: when the
    // record's name is stored and is not the loaded one, nothing is written (NameTaken).
    static SaveResult save(const OperatorRecord& record, const QString& password,
                           const QString& loadedName);
    // Deletes every row of the name.
    static DeleteResult remove(const QString& name);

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
