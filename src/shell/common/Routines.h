#pragma once

#include <QColor>
#include <QDate>
#include <QString>

class QComboBox;
class QLineEdit;
class QTableWidget;
class QWidget;

namespace zelvora {

// The colour of the striped list rows (&HFFFF00 in the blue-green-red order: cyan).
inline const QColor kStripeColour(0, 255, 255);
// The colour of the box that has the focus (&HC0FFFF: light yellow).
inline const QColor kFocusColour(255, 255, 192);

// Key codes as the key handlers see them: the character's code, 13 for Enter, 8 for Backspace.
// A routine that sets the code to 0 consumes the key.
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyBackspace = 8;
// Delete as an X display sends it: the character 0x7f.
inline constexpr int kKeyDelete = 127;

// Centres a window on its screen, measured on its outer frame.
void CenterForm(QWidget* window);

// Colours every other data row of a list: with the usual one header row, the first, third, ...
// data rows keep the grid's background and the second, fourth, ... take the colour.
void StripeGrid(QTableWidget* grid, const QColor& colour = kStripeColour, int fixedRows = 1);

// Completes an editable combo from its own list while typing (letter case ignored). When the typed
// text plus key begins an item, the item is selected, its text shown with the completion selected
// after the caret, and key is consumed.
void AutoCompleteCombo(QComboBox* combo, int& key);

// Enter (13) becomes a move to the next field of the window, handled after the current handler
// returns; the key is consumed. Any other key is left unchanged.
void SendTabOnEnter(QWidget* window, int& key);

// Lets only an amount be typed: digits, Backspace and Delete pass; a comma or a full stop passes
// as typed when the text still begins an amount with it (Money::beginsAnAmount): a comma once,
// after the integer part ("1.250,00"), a full stop as a thousands dot ("1.250") or as the decimal
// point of the numeric keypad ("35.5"), never after the comma. Anything else (a minus sign
// included) is dropped (0). text is what stays in the box once the key is typed (the selection
// the key replaces is not part of it) and at is where the key goes in (-1: at its end).
int FilterAmountKey(const QString& text, int key, int at = -1);
// The same for a box: its text without the selected part the key is about to replace, the key
// going in at the caret.
int FilterAmountKey(const QLineEdit* box, int key);
// Lets only digits be typed: digits, Backspace and Delete pass, any other character is dropped
// (0); keys that type nothing (Enter, Tab, Esc) are left as they are.
int FilterDigitKey(int key);

// The digits of a text, in order ("123.456.789-01" gives "12345678901").
QString digitsOf(const QString& text);

// Whether the two check digits of a CPF ("#########-##") are right; false, after a message, also
// when one of the first nine characters is not a digit.
bool CheckCpf(const QString& text);
// The same for a CNPJ "########/####-##".
bool CheckCnpj(const QString& text);
// Whether a CNPJ or CPF given by its digits alone (14 or 11) has the right check digits; any
// other count of digits, or a character that is not a digit, is not one. Shows no message.
bool ValidCpfOrCnpj(const QString& digits);

// A date in a masked date box: its eight digits read as day, month and four-digit year; an
// invalid date when the box does not hold a whole real day (empty or partly typed included).
QDate DateInBox(const QLineEdit* box);
// The date a date box holds; a box that holds no real date is set to today's date, without a
// message, and gives it, so that the box shows the date the caller uses.
QDate DateInBoxOrToday(QLineEdit* box);
// What the program says when a date to be stored is not a real day.
inline constexpr const char* kInvalidDateMessage =
    "Data inválida: digite dia, mês e ano, como 15/03/2026.";

}  // namespace zelvora
