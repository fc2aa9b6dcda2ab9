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

// The digits laid into a layout ("12345678909", "###.###.###-##" -> "123.456.789-09").
QString layOut(const QString& digits, const QString& layout);

}  // namespace zelvora::supplierfields
