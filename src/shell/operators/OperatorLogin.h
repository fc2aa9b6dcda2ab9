#pragma once

#include <QList>
#include <QString>

#include "shell/operators/OperatorRecord.h"

namespace zelvora {

// What a login found: the operator's name (empty when the password is not on file) and the rights
// its rows grant, in the order of the file.
struct LoginResult {
    QString name;
    QList<OperatorRight> granted;
    bool found() const { return !name.isEmpty(); }
};

// The login of the main window: the password alone, in any letter case, finds the operator.
class OperatorLogin {
  public:
    // Reads every row whose stored hash the password matches; the last row read gives the name and
    // every row marked exactly "Sim" gives a granted label.
    static LoginResult check(const QString& password);
};

}  // namespace zelvora
