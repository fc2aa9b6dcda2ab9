#pragma once

#include <QByteArray>
#include <QString>

namespace zelvora {

// The Windows-1252 code page, byte-faithful: every code 0..255 has one character and back.
// The five codes the code page leaves undefined map to the control characters of the same value.
namespace cp1252 {
// The code of a character, or -1 when Windows-1252 has no such character.
int code(QChar c);
QChar character(int code);
// Characters without a code become '?'.
QByteArray encode(const QString& text);
QString decode(const QByteArray& bytes);
}  // namespace cp1252

}  // namespace zelvora
