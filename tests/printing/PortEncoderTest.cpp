/*
 * Checks how text becomes the bytes of a printer's code page. A table of cases runs PortEncoder
 * directly, each with its own code page name, and expects one exact byte string; control
 * characters coming from data and characters the page lacks must come out as "?". A separate
 * fixture then goes through RawPort, where the code page comes from Settings instead of the
 * caller.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "printing/PortEncoder.h"
#include "printing/RawPort.h"
#include "core/Settings.h"
#include "support/ZelvoraTest.h"

namespace zelvora::test {
namespace {

struct EncodeCase {
    const char* name;
    const char* codePage;
    QString text;
    QByteArray bytes;
};

class PortEncoderTable : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(PortEncoderTable, EncodesDataText) {
    const EncodeCase& c = GetParam();
    EXPECT_EQ(PortEncoder(c.codePage).encode(c.text), c.bytes) << c.name;
}

// Outside the BMP, so it takes two QChars in a QString; a single "?" in the expected bytes shows
// that the encoder replaces whole characters, not UTF-16 units.
const QString kCarEmoji = QString::fromUcs4(U"\U0001F697");
// Two QChars that must give one byte: 0xC3 in Windows-1252, 0xC7 in IBM850.
const QString kDecomposedA = QString("A") + QChar(0x0303);  // A + combining tilde

INSTANTIATE_TEST_SUITE_P(
    Cases, PortEncoderTable,
    ::testing::Values(
        EncodeCase{"plain", "Windows-1252", "ABC1234", "ABC1234"},
        EncodeCase{"accents", "Windows-1252", QString::fromUtf8("CAMINHÃO ção"),
                   QByteArray("CAMINH\xC3O \xE7\xE3o")},
        EncodeCase{"euro", "", QString::fromUtf8("€"), QByteArray("\x80")},
        EncodeCase{"emoji is one character", "Windows-1252", kCarEmoji + "AB1234", "?AB1234"},
        EncodeCase{"decomposed letter joins", "Windows-1252", kDecomposedA + "B",
                   QByteArray("\xC3"
                              "B")},
        EncodeCase{"control sequence from data", "Windows-1252", QString("A\x1bi\r\nB\x0c"),
                   "A?i??B?"},
        EncodeCase{"DEL and C1 from data", "Windows-1252",
                   QString("x") + QChar(0x7F) + QChar(0x81) + QChar(0x9B) + "y", "x???y"},
        EncodeCase{"unknown code page prints Windows-1252", "no-such-page", QString::fromUtf8("Ã"),
                   QByteArray("\xC3")},
        EncodeCase{"IBM850 letters", "IBM850", QString::fromUtf8("ãÇ"), QByteArray("\xC6\x80")},
        EncodeCase{"IBM850 never gives 0x7F", "IBM850", QString::fromUtf8("€") + kCarEmoji, "??"},
        EncodeCase{"IBM850 decomposed", "IBM850", kDecomposedA, QByteArray("\xC7")},
        EncodeCase{"UTF-8 emoji kept whole", "UTF-8", kCarEmoji + QString("\x1b"),
                   QByteArray("\xF0\x9F\x9A\x97?")}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, and they must be
        // unique: "IBM850 letters" becomes "IBM850_letters".
        QString n = QString::fromUtf8(info.param.name);
        n.replace(QRegularExpression("[^A-Za-z0-9]"), "_");
        return n.toStdString();
    });

class PortEncoderSettingsTest : public ZelvoraTest {};

TEST_F(PortEncoderSettingsTest, PortUsesTheConfiguredCodePage) {
    EXPECT_EQ(RawPort::encode(QString::fromUtf8("ã")), QByteArray("\xE3"));
    // The first expectation has to run before this change; the same letter then goes from 0xE3 to
    // 0xC6 on the next call.
    Settings::setValue(Settings::kLpt1CodePage, "IBM850");
    EXPECT_EQ(RawPort::encode(QString::fromUtf8("ã")), QByteArray("\xC6"));
}

}  // namespace
}  // namespace zelvora::test
