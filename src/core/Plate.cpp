#include "core/Plate.h"

#include <QList>

namespace zelvora::Plate {

QString normalise(const QString& typed) {
    QString plate;
    plate.reserve(typed.size());
    for (const QChar c : typed.normalized(QString::NormalizationForm_C)) {
        if (c.isSpace() || c == u'-' || c.category() == QChar::Other_Control) continue;
        plate += c;
    }
    return plate.toUpper();
}

QString dashed(const QString& plate) {
    // A plate stored with a dash or blanks (older rows) gets its one dash too.
    const QList<uint> chars = normalise(plate).toUcs4();
    auto part = [&chars](qsizetype from, qsizetype count) {
        const QList<uint> slice = chars.mid(from, count);
        return QString::fromUcs4(reinterpret_cast<const char32_t*>(slice.constData()),
                                 slice.size());
    };
    return part(0, 3) + "-" + part(3, 4);
}

}  // namespace zelvora::Plate
