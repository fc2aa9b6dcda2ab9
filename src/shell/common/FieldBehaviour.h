#pragma once

#include <QObject>
#include <functional>

class QWidget;
class QKeyEvent;
class QFocusEvent;

namespace zelvora {

// The usual behaviour of an entry field, installed as an event filter on the field.
enum FieldFlag : int {
    kHighlight = 1,       // &HC0FFFF with the whole text selected while it holds the window's focus
    kEnterAsTab = 2,      // Enter moves to the next field (SendTabOnEnter)
    kAmountKeys = 4,      // only an amount can be typed (FilterAmountKey); left holding a text
                          // that is no amount, the box refuses it (kNotAnAmountMessage)
    kAutoComplete = 8,    // an editable combo completes itself from its list (AutoCompleteCombo)
    kUpperCase = 16,      // typed letters become capitals
    kDigitKeys = 32,      // only digits can be typed or pasted (FilterDigitKey)
    kColourOnFocus = 64,  // &HC0FFFF while it holds the window's focus, its text not selected
    kAmountPaste = 128,   // what is pasted is read as in an amount box; the keys are not filtered
                          // and the box keeps its own leave rule (a price typed as text)
};
// kDigitKeys also refuses pasted text that could not have been typed. kAmountKeys and
// kAmountPaste take an amount pasted as people copy it ("R$ 1.250,00", a spreadsheet cell with its
// line end) as it would be typed ("1.250,00") and let any other pasted text in, for the box's leave
// rule to refuse. Their check takes the place of the builder's
// plain-text check (no control character gets in).

void installFieldBehaviour(QWidget* field, int flags);
// The objectName of the check every box of the form builder gets (no control characters).
inline constexpr const char* kPlainTextCheck = "plainTextCheck";

// Whether a focus event moves the focus between the controls of a window: the operator entering
// or leaving a box. The focus going for a while to a menu (of the menu bar, the menu bar itself
// taken with the keyboard, or a box's context menu), a popup (a drop-down list) or another window
// (a message box), and coming back from it, is neither.
bool movesWithinWindow(const QFocusEvent* event);

// The control that holds the window's focus: the window's focus widget, or, while the menu bar
// taken with the keyboard (Alt, or Esc out of one of its menus) holds it, the control the menu
// bar took it from, to which it goes back. A command given meanwhile (a function key, a menu
// entry, a button that takes no focus) finds that box as it finds it when the box has the focus.
QWidget* focusHeldIn(QWidget* window);

// Runs work when the focus leaves the field for another control of the same window. Focus lost
// to a message box, a menu, a popup or another window does not count. The work keeps what was typed
// as the box's rule wants it (a default, a padding, a check), so it also runs before a command that
// writes and when the window closes.
void onLeave(QWidget* field, std::function<void()> work);
// Leave work that is a command of its own (a search, a load by the typed key): it runs only when
// the field is left for another control, never before a command that writes (it would replace
// what is about to be written) nor when the window closes.
void onLeaveCommand(QWidget* field, std::function<void()> work);

// Leave work that refuses what was typed (wrong check digits, a value the box cannot hold) calls
// this once it has emptied, reset or kept the box: the box gets the focus back, and the command
// that ran the work does not go on. A button clicked to leave the box is not clicked (the window's
// closing command still ends it, and the box does not take the focus back from it, so the closing
// does not run the work again); a command that writes gets false from leaveFocusedBox and writes
// nothing.
void refuseLeave(QWidget* field);

// Runs the leave work of the focused control (or of the box it belongs to) as if the focus had
// moved on, but for work that is a command. Work run so is not run again when the focus then
// leaves the box, unless the box was edited or entered again meanwhile or the work refused what
// was typed (the box still holds it). False when the work refused what was typed (refuseLeave).
bool runLeaveRules(QWidget* focused);
// Runs the leave work of the window's focused box (focusHeldIn) before a command that writes,
// whatever gave the command (a menu entry, a shortcut, Enter, a function key or a button that took
// no focus);
// a button that took the focus has had its box's work run when the box was left. False when the
// work refused what was typed: the command then stops, writing nothing, with the focus in the box.
[[nodiscard]] bool leaveFocusedBox(QWidget* window);

// A command that ends its window ("Volta", an exit picture). A box left by a click on it (or by
// its shortcut key) does not run its leave work that is a command of its own (a search, a
// lookup), as when the window's close box ends it: that work waits while the focus is on the
// command, is dropped when the window ends, and runs when the focus moves on from the command to
// another control of the window (a box entered again is no leaving). A box left by Tab, Backtab
// or Enter runs that work whatever control comes next, the closing command included. The builder
// marks every button captioned "Volta" and ButtonPictures::show every button showing the exit
// picture.
void markClosingCommand(QWidget* command);
bool isClosingCommand(const QWidget* widget);
// Ends the field work of every control of the window (leave and enter work, key handlers,
// highlight): called once the window's teardown has begun, so that nothing runs on controls
// that are being destroyed (a focused box loses its focus while it is deleted).
void endFieldWork(QWidget* window);
// Whether the field (or the box it belongs to) has leave work.
bool hasLeaveWork(const QWidget* field);
// Whether the field (or the box it belongs to) has leave work that is a command of its own
// (onLeaveCommand).
bool hasLeaveCommand(const QWidget* field);
// Runs work when the field is entered: when it gets the focus from another control of its window
// (Tab, Enter, a click, a handler's setFocus). The focus coming back to it from a menu, a popup or
// another window (movesWithinWindow) is no entering: the work does not run, and what the box
// holds, its selection included, stays as the operator left it.
void onEnter(QWidget* field, std::function<void()> work);
// Runs handler(key) for every key press (key code as the shared routines take it) before the
// field sees it; the handler sets key to 0 to consume it.
void onKeyPress(QWidget* field, std::function<void(int& key)> handler);

// The key code of a key event as the shared routines take it: Enter 13, Backspace 8, Escape 27,
// Tab 9, else the typed character (0 for keys without one).
int keyCodeOf(const QKeyEvent* event);

}  // namespace zelvora
