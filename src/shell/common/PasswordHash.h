#pragma once

#include <QString>

namespace zelvora {

// Salted slow hashes (libsodium's crypto_pwhash) for every password the program keeps.
class PasswordHash {
  public:
    static QString hash(const QString& password);
    static bool verify(const QString& hash, const QString& password);
    // Tests lower the work factor so that many hashes stay quick; production keeps the default.
    static void setFastForTests(bool fast);
};

}  // namespace zelvora
