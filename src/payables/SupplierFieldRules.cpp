/*
 * Pure text rules for supplier fields: digits go in, and a laid-out text or a refusal message
 * comes out.
 */
#include "payables/SupplierFieldRules.h"

#include "shell/common/Routines.h"

namespace zelvora::supplierfields {

// 1123456789 becomes (11)2345-6789; lengths other than 9 and 10 come back unchanged.
QString phoneLayout(const QString& typed) {
    if (typed.size() == 9)
        return "(" + typed.mid(0, 2) + ")" + typed.mid(2, 3) + "-" + typed.mid(5, 4);
    if (typed.size() == 10)
        return "(" + typed.mid(0, 2) + ")" + typed.mid(2, 4) + "-" + typed.mid(6, 4);
    return typed;
}

// Keeps the last four digits, zero-filled on the left: 503 gives 05/03.
QString birthdayText(const QString& digits) {
    if (digits.isEmpty()) return QString();
    const QString four = digits.right(4).rightJustified(4, '0');
    return four.left(2) + "/" + four.right(2);
}

// An empty result means accepted, as an empty number is.
QString documentRefusal(const QString& digits) {
    if (digits.isEmpty() || ValidCpfOrCnpj(digits)) return QString();
    if (digits.size() == 11) return "CPF inválido.";
    if (digits.size() == 14) return "CNPJ inválido.";
    return "CNPJ / CPF inválido: digite os 11 números do CPF ou os 14 do CNPJ.";
}

// Stops when the digits run out, so 12 in ##/## gives 12 without the slash; surplus digits are
// dropped.
QString layOut(const QString& digits, const QString& layout) {
    QString out;
    int next = 0;
    for (QChar c : layout) {
        if (next >= digits.size()) break;
        out += c == '#' ? digits[next++] : c;
    }
    return out;
}

}  // namespace zelvora::supplierfields
