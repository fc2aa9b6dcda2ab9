/*
 * Hashes and checks passwords through libsodium, whose hash text carries its own salt and cost
 * parameters. Verification therefore needs only the stored text, while hash and needsRehash share
 * the current limits. Each public operation that uses libsodium first makes sure it is
 * initialised.
 */
#include "core/PasswordHash.h"

#include <sodium.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace zelvora {

namespace {
// Switching this makes needsRehash report hashes made under the other limits, but they still
// verify.
bool g_fast = false;

// Argon2id with 12 MiB and three passes: a recommended memory-hard setting that costs a few
// milliseconds per verification.
constexpr unsigned long long kOps = 3;
// 12 shifted left by 20 is 12582912 bytes.
constexpr size_t kMemory = size_t(12) << 20;

unsigned long long opsLimit() {
    return g_fast ? crypto_pwhash_OPSLIMIT_MIN : kOps;
}
size_t memLimit() {
    return g_fast ? crypto_pwhash_MEMLIMIT_MIN : kMemory;
}

void ensureSodium() {
    // The static runs sodium_init once, even with several threads arriving together; a failure is
    // remembered and throws on every later call.
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("libsodium não pôde ser iniciada");
}

bool verifyBytes(const QByteArray& stored, const QByteArray& utf8) {
    return !stored.isEmpty() &&
           crypto_pwhash_str_verify(stored.constData(), utf8.constData(), utf8.size()) == 0;
}
}  // namespace

QString PasswordHash::hash(const QString& password) {
    ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, utf8.constData(), utf8.size(), opsLimit(), memLimit(),
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("memória insuficiente para proteger a senha");
    return QString::fromLatin1(out);
}

bool PasswordHash::verify(const QString& hash, const QString& password) {
    ensureSodium();
    return verifyBytes(hash.toLatin1(), password.toUtf8());
}

QList<bool> PasswordHash::verifyEach(const QStringList& hashes, const QString& password) {
    ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    std::vector<QByteArray> stored;
    for (const QString& hash : hashes) stored.push_back(hash.toLatin1());
    // Chars rather than vector<bool>, whose packed bits would make threads writing neighbouring
    // results race.
    std::vector<char> matches(stored.size(), 0);
    std::atomic<size_t> next{0};
    auto work = [&] {
        // The atomic increment hands each index to exactly one thread, so slow and quick checks
        // balance out.
        for (size_t i = next++; i < stored.size(); i = next++)
            matches[i] = verifyBytes(stored[i], utf8) ? 1 : 0;
    };
    // hardware_concurrency may return 0, hence the minimum of 1. Three hashes on eight cores give
    // three threads: two in the pool and the calling one.
    const size_t threads =
        std::min<size_t>(stored.size(), std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (size_t t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    // All workers must end before matches is read and the locals they capture by reference go
    // away.
    for (std::thread& thread : pool) thread.join();
    QList<bool> result;
    for (char match : matches) result << (match != 0);
    return result;
}

bool PasswordHash::needsRehash(const QString& hash) {
    ensureSodium();
    const QByteArray stored = hash.toLatin1();
    // The call returns 0 only for matching parameters, so text that is not a valid hash also
    // counts as needing a rehash.
    return crypto_pwhash_str_needs_rehash(stored.constData(), opsLimit(), memLimit()) != 0;
}

void PasswordHash::setFastForTests(bool fast) {
    g_fast = fast;
}

}  // namespace zelvora
