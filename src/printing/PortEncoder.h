#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace zelvora {

// Turns data text into the bytes of a printer's code page for the raw channels.
// The text is NFC-normalised first, so a letter typed as base + combining accent prints as the
// one character the code page has. Every character the code page cannot print becomes one "?"
// (a character outside the basic plane is one character, not two), and a control character in
// the data (ESC, CR, LF, form feed, DEL …) also becomes "?": only a layout's own ESC/P codes,
// added as bytes, ever reach the printer as control bytes.
class PortEncoder {
  public:
    // codePage: a name such as "Windows-1252" (the default when empty or unknown), "IBM850",
    // "ISO-8859-1" or "UTF-8".
    explicit PortEncoder(const QString& codePage = QString());

    // The encoder of the "LPT1" port's code page (zelvora.ini).
    static PortEncoder forPort();

    QByteArray encode(const QString& text) const;
    const QString& codePage() const { return codePage_; }

  private:
    QString codePage_;
    bool windows1252_ = true;
    bool multiByte_ = false;
    QHash<char32_t, char> table_;  // single-byte code pages: character → byte
};

}  // namespace zelvora
