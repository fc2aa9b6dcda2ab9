/*
 * Shared form routines: placing windows, striping lists, filtering keys, and checking documents
 * and dates. The key routines work on character codes, either changing key in place or returning
 * the code to use, with 0 for a consumed key. The document checks share digitsAt, checkDigit and
 * compareLastTwo, and the date routines reduce the box's text with digitsOf before parsing it.
 */
#include "shell/common/Routines.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QTableWidget>

#include "core/Clock.h"
#include "core/Money.h"
#include "core/PtBr.h"
#include "shell/common/Dialogs.h"

namespace zelvora {

void CenterForm(QWidget* window) {
    QScreen* screen = window->screen() ? window->screen() : QApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->geometry();
    const QRect frame = window->frameGeometry();
    // The screen's own origin counts: on a screen that starts at x 1920 and is 1920 wide, a frame
    // of 800 goes to 1920 + 560 = 2480.
    window->move(area.left() + (area.width() - frame.width()) / 2,
                 area.top() + (area.height() - frame.height()) / 2);
}

void StripeGrid(QTableWidget* grid, const QColor& colour, int fixedRows) {
    // Comparing with the header's parity keeps the first data row plain for any header count: with
    // one header row, row 0 is grid row 1 and parity is 1; with two, it is 2 and parity is 0.
    const int parity = fixedRows % 2;
    grid->setUpdatesEnabled(false);
    const QBrush plain = grid->palette().base();
    for (int r = 0; r < grid->rowCount(); ++r) {
        const int gridRow = r + fixedRows;
        for (int c = 0; c < grid->columnCount(); ++c) {
            QTableWidgetItem* item = grid->item(r, c);
            // A cell without an item has nothing to hold a background, so an empty item is put
            // there.
            if (!item) {
                item = new QTableWidgetItem;
                grid->setItem(r, c, item);
            }
            item->setBackground(gridRow % 2 == parity ? plain : QBrush(colour));
        }
    }
    grid->setUpdatesEnabled(true);
}

void AutoCompleteCombo(QComboBox* combo, int& key) {
    if (key < 32 || key == kKeyDelete || !combo->isEditable() || !combo->lineEdit()) return;
    QLineEdit* edit = combo->lineEdit();
    // A selection is taken as the completion left by the previous key, so the typed part ends
    // where it starts.
    const int caret = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    const QString typed = edit->text().left(caret) + QChar(char16_t(key));
    const int index = combo->findText(typed, Qt::MatchStartsWith);
    if (index < 0) return;
    combo->setCurrentIndex(index);
    const QString item = combo->itemText(index);
    edit->setText(item);
    // The negative length selects backwards and leaves the caret after the typed part: "Mari"
    // completed to "Maria" selects from 5 by -1, so the caret stands at 4 and the next key
    // continues from there.
    edit->setSelection(int(item.size()), int(typed.size()) - int(item.size()));
    key = 0;
}

void SendTabOnEnter(QWidget* window, int& key) {
    if (key != kKeyEnter) return;
    key = 0;
    QWidget* focus = window ? window->focusWidget() : QApplication::focusWidget();
    if (!focus) focus = QApplication::focusWidget();
    // The event queue takes ownership of the posted event, so it is not deleted here.
    if (focus)
        QApplication::postEvent(focus,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
}

int FilterAmountKey(const QString& text, int key, int at) {
    if (key >= '0' && key <= '9') return key;
    if (key == kKeyBackspace || key == kKeyDelete) return key;
    // Enter (13) is dropped here as well, unlike in FilterDigitKey, so a handler that acts on
    // Enter must do so before filtering.
    if (key != '.' && key != ',') return 0;
    QString typed = text;
    typed.insert(at < 0 || at > typed.size() ? typed.size() : at, QChar(char16_t(key)));
    return Money::beginsAnAmount(typed) ? key : 0;
}

int FilterAmountKey(const QLineEdit* box, int key) {
    QString staying = box->text();
    int at = box->cursorPosition();
    if (box->hasSelectedText()) {
        at = box->selectionStart();
        // With ",50" selected in "12,50", a typed comma is judged against "12" at position 2, and
        // not against a text that already has a comma.
        staying.remove(at, box->selectedText().size());
    }
    return FilterAmountKey(staying, key, at);
}

int FilterDigitKey(int key) {
    if (key >= '0' && key <= '9') return key;
    if (key == kKeyBackspace || key == kKeyDelete) return key;
    return key < 32 ? key : 0;
}

QString digitsOf(const QString& text) {
    QString digits;
    for (QChar c : text)
        if (c >= '0' && c <= '9') digits += c;
    return digits;
}

namespace {

// Weighs the digits at the given positions; false (after the conversion message) when one is not a
// digit.
bool digitsAt(const QString& text, std::initializer_list<int> positions, QList<int>& out) {
    for (int p : positions) {
        // A text that is too short reads as blanks, so it fails like one with a wrong character.
        const QChar c = p < text.size() ? text.at(p) : QChar(' ');
        if (c.unicode() < '0' || c.unicode() > '9') {
            showMessage("Tipo incompatível", QString(), Dialogs::Icon::Critical);
            return false;
        }
        out << c.digitValue();
    }
    return true;
}

// Modulo 11 check digit; weights needs at least as many entries as digits. For the CPF base
// 123456789 the first sum is 210, remainder 1, which gives 0; with that 0 appended the second sum
// is 255, remainder 2, which gives 9, so the CPF ends in "09".
int checkDigit(const QList<int>& digits, const QList<int>& weights) {
    int sum = 0;
    for (int i = 0; i < digits.size(); ++i) sum += digits[i] * weights[i];
    const int r = sum % 11;
    return r < 2 ? 0 : 11 - r;
}

bool compareLastTwo(const QString& text, int c1, int c2) {
    return text.right(2) == QString::number(c1) + QString::number(c2);
}

}  // namespace

bool CheckCpf(const QString& text) {
    QList<int> d;
    if (!digitsAt(text, {0, 1, 2, 3, 4, 5, 6, 7, 8}, d)) return false;
    const int c1 = checkDigit(d, {10, 9, 8, 7, 6, 5, 4, 3, 2});
    d << c1;
    const int c2 = checkDigit(d, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2});
    return compareLastTwo(text, c1, c2);
}

bool CheckCnpj(const QString& text) {
    QList<int> d;
    // Position 8 is skipped because the slash stands there.
    if (!digitsAt(text, {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12}, d)) return false;
    const int c1 = checkDigit(d, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
    d << c1;
    const int c2 = checkDigit(d, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
    return compareLastTwo(text, c1, c2);
}

bool ValidCpfOrCnpj(const QString& digits) {
    // Testing for digits and length first keeps digitsAt from showing its message. Eleven bare
    // digits suit CheckCpf as they are, but a CNPJ needs its slash back so that the positions
    // match.
    if (digitsOf(digits) != digits) return false;
    if (digits.size() == 11) return CheckCpf(digits);
    if (digits.size() == 14)
        return CheckCnpj(digits.left(8) + '/' + digits.mid(8, 4) + '-' + digits.right(2));
    return false;
}

QDate DateInBox(const QLineEdit* box) {
    const QString digits = digitsOf(box->text());
    return digits.size() == 8 ? ptbr::parseDate(digits) : QDate();
}

QDate DateInBoxOrToday(QLineEdit* box) {
    QDate date = DateInBox(box);
    if (!date.isValid()) {
        // A partly typed date is overwritten in the box here.
        date = Clock::current().today();
        box->setText(ptbr::formatDate(date));
    }
    return date;
}

}  // namespace zelvora
