#pragma once

#include <QString>

namespace zelvora {

// A vehicle plate: the one rule for how a typed plate is kept and how it is printed. Both the old
// form (ABC1234) and the Mercosul form (ABC1D23) are kept as seven characters without separators.
namespace Plate {

// The plate as it is stored and looked up: upper case, without blanks or dashes, in composed
// form. A text of blanks (or dashes) only is the empty plate.
QString normalise(const QString& typed);
// The plate as tickets and receipts print it: the first three characters, "-", the next four
// ("ABC1234" -> "ABC-1234"), of the plate in its stored form ("ABC-1234" -> "ABC-1234"). Characters
// are counted as the reader sees them, never by halves of a pair, so a symbol outside the basic
// plane takes one place.
QString dashed(const QString& plate);

}  // namespace Plate

}  // namespace zelvora
