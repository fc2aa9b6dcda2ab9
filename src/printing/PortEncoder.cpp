/*
 * Turns text into printer bytes by one of three routes. The constructor picks the route: the
 * cp1252 lookup, a table built by decoding single bytes, or a Qt encoder for multi-byte pages.
 * encode() then follows it one code point at a time.
 */
#include "printing/PortEncoder.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include "core/Cp1252.h"
#include "core/Settings.h"

namespace zelvora {

namespace {

bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

bool isWindows1252(const QString& name) {
    return name.isEmpty() || name.compare("Windows-1252", Qt::CaseInsensitive) == 0 ||
           name.compare("cp1252", Qt::CaseInsensitive) == 0;
}

}  // namespace

// An unknown name keeps the Windows-1252 route, though codePage() still returns that name.
PortEncoder::PortEncoder(const QString& codePage) : codePage_(codePage.trimmed()) {
    if (isWindows1252(codePage_)) return;
    QStringDecoder probe(codePage_.toUtf8().constData());
    if (!probe.isValid()) return;  // unknown names print in Windows-1252
    windows1252_ = false;
    // A single-byte code page decodes each byte alone; build the table from what every printable
    // byte shows. A code page where the high bytes do not stand alone is a multi-byte one.
    int standalone = 0;
    for (int b = 0x20; b <= 0xFF; ++b) {
        QStringDecoder decoder(codePage_.toUtf8().constData(), QStringDecoder::Flag::Stateless);
        const char byte = char(b);
        const QString shown = decoder.decode(QByteArrayView(&byte, 1));
        if (decoder.hasError() || shown.size() != 1 || shown[0] == QChar::ReplacementCharacter)
            continue;
        // Only high bytes count, since ASCII decodes alone in UTF-8 too; there no high byte does,
        // so the count stays 0 and the page is multi-byte.
        if (b >= 0x80) ++standalone;
        const char32_t c = shown[0].unicode();
        if (isControl(c)) continue;
        // When two bytes show the same character, the lower byte is kept.
        if (!table_.contains(c)) table_.insert(c, byte);
    }
    multiByte_ = standalone == 0;
}

PortEncoder PortEncoder::forPort() {
    return PortEncoder(Settings::value(Settings::kLpt1CodePage));
}

QByteArray PortEncoder::encode(const QString& text) const {
    const QString normal = text.normalized(QString::NormalizationForm_C);
    QByteArray bytes;
    bytes.reserve(normal.size());
    for (const char32_t c : normal.toUcs4()) {
        if (isControl(c)) {
            bytes.append('?');
        } else if (windows1252_) {
            // Without the range test the cast would cut U+10041 to 0x0041 and print "A".
            const int code = c > 0xFFFF ? -1 : cp1252::code(QChar(char16_t(c)));
            bytes.append(code < 0 ? '?' : char(code));
        } else if (multiByte_) {
            // A new encoder per character keeps hasError() about this character alone.
            QStringEncoder encoder(codePage_.toUtf8().constData());
            const QByteArray one = encoder.encode(QString::fromUcs4(&c, 1));
            bytes.append(encoder.hasError() || one.isEmpty() ? QByteArray("?") : one);
        } else {
            const auto found = table_.constFind(c);
            bytes.append(found == table_.constEnd() ? '?' : *found);
        }
    }
    return bytes;
}

}  // namespace zelvora
