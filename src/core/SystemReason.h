#pragma once

#include <QString>

namespace zelvora {

// The system's reason for a failed file operation (an errno value), in the operator's words where
// it is a known one, else the system's own text.
QString systemReason(int error);

}  // namespace zelvora
