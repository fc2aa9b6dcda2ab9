/*
 * Checks that one password is matched against a list of stored hashes, and that a hash made with
 * other cost settings still verifies but is reported for renewal.
 */
#include <gtest/gtest.h>
#include <sodium.h>

#include "core/PasswordHash.h"

using namespace zelvora;

namespace {

TEST(PasswordHash, EachHashIsVerifiedOnItsOwnAndOlderParametersAreNoticed) {
    const QStringList hashes = {
        PasswordHash::hash("um"),   PasswordHash::hash("dois"), QString(), "lixo",
        PasswordHash::hash("dois"), PasswordHash::hash("três")};
    // Result i answers for hashes[i]. An empty or malformed entry counts as false without ending
    // the pass, so the match at index 4 is still found.
    EXPECT_EQ(PasswordHash::verifyEach(hashes, "dois"),
              QList<bool>({false, true, false, false, true, false}));
    EXPECT_EQ(PasswordHash::verifyEach(hashes, "quatro"), QList<bool>(6, false));
    EXPECT_TRUE(PasswordHash::verifyEach({}, "um").isEmpty());
    EXPECT_TRUE(PasswordHash::verify(hashes[5], "três"));
    EXPECT_NE(hashes[1], hashes[4]) << "salted";

    EXPECT_FALSE(PasswordHash::needsRehash(hashes[0]));
    char older[crypto_pwhash_STRBYTES];
    // The hash text carries its own cost settings, so verify can still check it.
    ASSERT_EQ(crypto_pwhash_str_alg(older, "um", 2, crypto_pwhash_OPSLIMIT_MIN + 1,
                                    crypto_pwhash_MEMLIMIT_MIN, crypto_pwhash_ALG_ARGON2ID13),
              0);
    EXPECT_TRUE(PasswordHash::needsRehash(QString::fromLatin1(older)));
    EXPECT_TRUE(PasswordHash::verify(QString::fromLatin1(older), "um"));
}

}  // namespace
