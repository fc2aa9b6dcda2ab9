#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zelvora {

// Salted memory-hard hashes (libsodium's Argon2id) for every password the program keeps.
// The work factor is chosen so that checking one password against a few dozen stored hashes
// (the login, which knows no user name) stays well under a second; hashes made with other
// factors still verify and are reported by needsRehash.
class PasswordHash {
  public:
    static QString hash(const QString& password);
    static bool verify(const QString& hash, const QString& password);
    // For each hash, whether the password matches it; the hashes are verified in parallel.
    static QList<bool> verifyEach(const QStringList& hashes, const QString& password);
    // True when the hash was made with other parameters than hash() uses now.
    static bool needsRehash(const QString& hash);
    // Tests lower the work factor so that many hashes stay quick; production keeps the default.
    static void setFastForTests(bool fast);
};

}  // namespace zelvora
