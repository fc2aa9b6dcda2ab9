#include "shell/common/ScrambleText.h"

#include "core/Cp1252.h"

namespace zelvora {

QString ScrambleText(const QString& key, const QString& text, int mode) {
    if (mode != 1 && mode != 2) return QString("");
    QString result;
    result.reserve(text.size());
    const int n = int(key.size());
    int k = 0;
    for (QChar ch : text) {
        // The key position returns to 1 when it reaches the key's length, so the last key
        // character is never used.
        k = k + 1;
        if (k >= n) k = 1;
        int t = cp1252::code(ch);
        if (t < 0) t = '?';
        const int c = n > 0 ? cp1252::code(key.at(k - 1)) : 0;
        int v;
        if (mode == 1) {
            v = t + c;
            if (v > 255) v -= 255;
        } else {
            v = t - c;
            if (v < 0) v += 255;
        }
        result.append(cp1252::character(v));
    }
    return result;
}

}  // namespace zelvora
