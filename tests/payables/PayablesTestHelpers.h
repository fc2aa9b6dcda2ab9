#pragma once

#include <QString>
#include <ostream>

// Readable QString values in the failure messages of this folder's tests.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace zelvora::test {

// Synthetic CPF and CNPJ numbers built by the modulus-11 check-digit rule.
inline int checkDigit(const QString& digits, const QList<int>& weights) {
    int sum = 0;
    for (int i = 0; i < weights.size(); ++i) sum += digits[i].digitValue() * weights[i];
    const int r = sum % 11;
    return r < 2 ? 0 : 11 - r;
}

inline QString cpfOf(const QString& base9) {
    QString d = base9;
    d += QString::number(checkDigit(d, {10, 9, 8, 7, 6, 5, 4, 3, 2}));
    d += QString::number(checkDigit(d, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
    return d;
}

inline QString cnpjOf(const QString& base12) {
    QString d = base12;
    d += QString::number(checkDigit(d, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    d += QString::number(checkDigit(d, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    return d;
}

// The same number with its last check digit made wrong.
inline QString withWrongCheckDigit(const QString& number) {
    const int last = number.back().digitValue();
    return number.chopped(1) + QString::number((last + 1) % 10);
}

}  // namespace zelvora::test
