/*
 * Checks a text scrambler and the Windows-1252 code table it works on. Mode 1 adds the codes of
 * the first two key characters in turn, mode 2 subtracts them, and other modes give empty text.
 * Sums wrap by 255 instead of 256, so codes 0 and 255 cannot be told apart afterwards.
 */
#include <gtest/gtest.h>

#include "core/Cp1252.h"
#include "shell/common/ScrambleText.h"

using namespace zelvora;

namespace {

TEST(ScrambleText, UsesOnlyTheFirstKeyCharactersAndWrapsBy255) {
    // Key "ZUL": characters 1, 2, 1, 2 ... ('Z' = 90, 'U' = 85); 'L' is never used.
    EXPECT_EQ(ScrambleText("ZUL", "AAA", 1), QString() + cp1252::character(65 + 90) +
                                                 cp1252::character(65 + 85) +
                                                 cp1252::character(65 + 90));
    // 200 + 90 = 290 wraps to 35 ('#'), not 34.
    EXPECT_EQ(ScrambleText("ZUL", QString(cp1252::character(200)), 1), "#");
    // Back again: 35 - 90 = -55, and adding 255 gives 200.
    EXPECT_EQ(ScrambleText("ZUL", "#", 2), QString(cp1252::character(200)));
    // A one-character key uses that character throughout.
    EXPECT_EQ(ScrambleText("A", "\x01\x01", 1), "BB");
}

TEST(ScrambleText, OtherModesAndEmptyTextGiveEmptyText) {
    EXPECT_EQ(ScrambleText("ZUL", "abc", 3), "");
    EXPECT_EQ(ScrambleText("ZUL", "abc", 0), "");
    EXPECT_EQ(ScrambleText("ZUL", "", 1), "");
}

TEST(ScrambleText, RoundTripsEveryCodeButTheLast) {
    QString all;
    for (int code = 0; code < 255; ++code) all.append(cp1252::character(code));
    all += "JOÃO & CIA. LTDA – Ação";
    const QString scrambled = ScrambleText("ZUL", all, 1);
    // One character out for each one in, code 0 included, which must not end the text early.
    EXPECT_EQ(scrambled.size(), all.size());
    EXPECT_EQ(ScrambleText("ZUL", scrambled, 2), all);
    // Code 255 comes back as code 0, as the stored files were written.
    const QString y = QString(cp1252::character(255));
    // 255 + 90 = 345 wraps to 90, and 90 - 90 is 0.
    EXPECT_EQ(ScrambleText("ZUL", ScrambleText("ZUL", y, 1), 2), QString(QChar(0)));
}

TEST(Cp1252, IsByteFaithful) {
    for (int code = 0; code < 256; ++code) {
        // Windows-1252 leaves a few codes, such as 0x81, unassigned; they too need a character of
        // their own, or the way back would fail.
        const QChar c = cp1252::character(code);
        EXPECT_EQ(cp1252::code(c), code);
    }
    EXPECT_EQ(cp1252::encode("€ção"), QByteArray("\x80\xe7\xe3o"));
    // A character outside the code page becomes a question mark, so encoding it cannot be undone.
    EXPECT_EQ(cp1252::encode("日"), QByteArray("?"));
}

}  // namespace
