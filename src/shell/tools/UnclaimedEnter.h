#pragma once

#include <QKeyEvent>

namespace zelvora {

// For a window's key handler: an Enter that no control took does nothing. Qt dialogs would press
// their first button on it (a save or a close the operator did not ask for); a focused button
// still takes its own Enter before it comes here.
inline bool swallowUnclaimedEnter(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return false;
    event->accept();
    return true;
}

}  // namespace zelvora
