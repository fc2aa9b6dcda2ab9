#pragma once

#include <QByteArray>
#include <QString>

namespace zelvora::test {

// The golden bytes `name` kept in the golden/ folder beside the test source `testFile` (pass
// __FILE__); a missing file gives a text no printout matches. With ZELVORA_WRITE_GOLDEN=1 the file
// is written afresh from `actual` (to be reviewed by hand) and `actual` is returned.
QByteArray goldenBytes(const char* testFile, const QString& name, const QByteArray& actual);

}  // namespace zelvora::test
