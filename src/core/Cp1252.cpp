/*
 * Converts between Unicode text and Windows-1252 bytes, using one table in both directions for the
 * codes where the two differ.
 */
#include "core/Cp1252.h"

namespace zelvora::cp1252 {

namespace {
// Unicode of the codes 0x80..0x9F; 0 marks the undefined ones, which keep their own value.
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
}  // namespace

int code(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    for (int i = 0; i < 32; ++i) {
        // The table position gives the code: U+20AC stands at index 0 and yields 0x80. An
        // undefined code such as 0x81 maps to itself, so it survives a round trip.
        if (kHigh[i] == u) return 0x80 + i;
        if (kHigh[i] == 0 && u == 0x80 + i) return u;
    }
    return -1;
}

QChar character(int code) {
    code &= 0xFF;
    if (code >= 0x80 && code < 0xA0 && kHigh[code - 0x80] != 0) return QChar(kHigh[code - 0x80]);
    return QChar(char16_t(code));
}

QByteArray encode(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text) {
        const int value = code(c);
        // A character without a code becomes "?", so the result has one byte per UTF-16 unit and a
        // surrogate pair gives two.
        bytes.append(char(value < 0 ? '?' : value));
    }
    return bytes;
}

QString decode(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    for (char b : bytes) text.append(character(static_cast<unsigned char>(b)));
    return text;
}

}  // namespace zelvora::cp1252
