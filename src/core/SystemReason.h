#pragma once

#include <QString>

namespace zelvora {

// The system's reason for a failed file operation (an errno value), in the operator's words: never
// the system's own English text.
QString systemReason(int error);

}  // namespace zelvora
