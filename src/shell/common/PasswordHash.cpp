/*
 * Makes and checks password strings with libsodium. The string from hash carries its own salt and
 * cost, and verify reads them from there, so g_fast affects new hashes only.
 */
#include "shell/common/PasswordHash.h"

#include <sodium.h>

#include <stdexcept>

namespace zelvora {

namespace {
bool g_fast = false;

void ensureSodium() {
    // Runs once: sodium_init gives 0 or 1 on success and -1 on failure, and a failure is kept, so
    // later calls throw too.
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("libsodium não pôde ser iniciada");
}
}  // namespace

QString PasswordHash::hash(const QString& password) {
    ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    const unsigned long long ops =
        g_fast ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const size_t mem = g_fast ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    if (crypto_pwhash_str(out, utf8.constData(), utf8.size(), ops, mem) != 0)
        throw std::runtime_error("memória insuficiente para proteger a senha");
    // The output is zero-terminated ASCII, so Latin-1 loses nothing.
    return QString::fromLatin1(out);
}

bool PasswordHash::verify(const QString& hash, const QString& password) {
    ensureSodium();
    // An empty stored hash matches no password, the empty one included.
    if (hash.isEmpty()) return false;
    const QByteArray stored = hash.toLatin1();
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_str_verify(stored.constData(), utf8.constData(), utf8.size()) == 0;
}

void PasswordHash::setFastForTests(bool fast) {
    g_fast = fast;
}

}  // namespace zelvora
