#pragma once

#include <QString>

namespace zelvora {

enum class ScrambleMode { Scramble = 1, Unscramble = 2 };

// The keyed scrambler of the company record's name, phone and CNPJ. Works on Windows-1252 codes
// and wraps by 255 (not 256): the stored company files were written that way. mode 1 scrambles,
// 2 unscrambles, any other mode gives "".
QString ScrambleText(const QString& key, const QString& text, int mode);

}  // namespace zelvora
