#pragma once

#include <QString>

namespace zelvora::supplierfields {

// A phone as typed, laid out by its length: nine characters "AABBBCCCC" become "(AA)BBB-CCCC",
// ten "AABBBBCCCC" become "(AA)BBBB-CCCC"; any other length stays as typed.
QString phoneLayout(const QString& typed);

// A day-month box's digits in the pattern "00/00" ("0503" -> "05/03"); empty stays empty.
QString birthdayText(const QString& digits);

// Layouts of the CNPJ/CPF box ('#' one digit): while typing, after a passed or failed check, and
// for a stored value. The stored value is digits only.
inline constexpr const char* kDocumentPlain = "##############";
inline constexpr const char* kCpfTyped = "#########-##";
inline constexpr const char* kCnpjTyped = "########/####-##";
inline constexpr const char* kCpfStored = "###.###.###-##";
inline constexpr const char* kCnpjStored = "##.###.###/####-##";

// What the CNPJ/CPF box says of the digits it holds: empty when they are none, or a CPF (11) or a
// CNPJ (14) with right check digits; else the one sentence that refuses them. The box and the
// save refuse alike.
QString documentRefusal(const QString& digits);

// The digits laid into a layout ("12345678909", "###.###.###-##" -> "123.456.789-09").
QString layOut(const QString& digits, const QString& layout);

}  // namespace zelvora::supplierfields
