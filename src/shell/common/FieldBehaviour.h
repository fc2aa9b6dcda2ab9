#pragma once

#include <QObject>
#include <functional>

class QWidget;
class QKeyEvent;

namespace zelvora {

// The usual behaviour of an entry field, installed as an event filter on the field.
enum FieldFlag : int {
    kHighlight = 1,       // &HC0FFFF with the whole text selected while it holds the window's focus
    kEnterAsTab = 2,      // Enter moves to the next field (SendTabOnEnter)
    kAmountKeys = 4,      // only an amount can be typed (FilterAmountKey)
    kAutoComplete = 8,    // an editable combo completes itself from its list (AutoCompleteCombo)
    kUpperCase = 16,      // typed letters become capitals
    kDigitKeys = 32,      // only digits can be typed or pasted (FilterDigitKey)
    kColourOnFocus = 64,  // &HC0FFFF while it holds the window's focus, its text not selected
};
// kAmountKeys and kDigitKeys also refuse pasted text that could not have been typed: their check
// takes the place of the builder's plain-text check (it refuses control characters too).

void installFieldBehaviour(QWidget* field, int flags);
// The objectName of the check every box of the form builder gets (no control characters).
inline constexpr const char* kPlainTextCheck = "plainTextCheck";

// Runs work when the focus leaves the field for another control of the same window. Focus lost
// to a message box, a popup or another window does not count.
void onLeave(QWidget* field, std::function<void()> work);
// Runs the leave work of the focused control (or of the box it belongs to) as if the focus had
// moved on: a window that closes runs it first, so what was typed is not lost.
void runLeaveRules(QWidget* focused);
// Runs work when the field gets the focus.
void onEnter(QWidget* field, std::function<void()> work);
// Runs handler(key) for every key press (key code as the shared routines take it) before the
// field sees it; the handler sets key to 0 to consume it.
void onKeyPress(QWidget* field, std::function<void(int& key)> handler);

// The key code of a key event as the shared routines take it: Enter 13, Backspace 8, Escape 27,
// Tab 9, else the typed character (0 for keys without one).
int keyCodeOf(const QKeyEvent* event);

}  // namespace zelvora
