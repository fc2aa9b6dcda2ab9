#include "shell/common/FieldBehaviour.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include "shell/common/Routines.h"

namespace zelvora {

int keyCodeOf(const QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return kKeyEnter;
        case Qt::Key_Backspace:
            return kKeyBackspace;
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Tab:
            return 9;
        default:
            break;
    }
    const QString text = event->text();
    return text.isEmpty() ? 0 : text.at(0).unicode();
}

namespace {

QLineEdit* editOf(QWidget* field) {
    if (auto* edit = qobject_cast<QLineEdit*>(field)) return edit;
    if (auto* combo = qobject_cast<QComboBox*>(field)) return combo->lineEdit();
    return nullptr;
}

void setBackground(QWidget* field, const QColor& colour) {
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, colour);
    field->setPalette(palette);
}

bool leftForSameWindow(const QFocusEvent* event) {
    return event->reason() != Qt::PopupFocusReason &&
           event->reason() != Qt::ActiveWindowFocusReason;
}

class KeyFilter : public QObject {
  public:
    KeyFilter(QWidget* field, std::function<void(int&)> handler)
        : QObject(field), field_(field), handler_(std::move(handler)) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        const int original = keyCodeOf(keyEvent);
        if (original == 0) return false;
        int key = original;
        handler_(key);
        if (key == original) return false;
        if (key != 0) {
            // The handler turned the key into another character: type that one instead.
            if (QLineEdit* edit = editOf(field_)) edit->insert(QString(QChar(char16_t(key))));
        }
        return true;
    }

  private:
    QWidget* field_;
    std::function<void(int&)> handler_;
};

class FocusFilter : public QObject {
  public:
    FocusFilter(QWidget* field, QEvent::Type type, std::function<void()> work,
                bool anyReason = false)
        : QObject(field), type_(type), work_(std::move(work)), anyReason_(anyReason) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != type_) return false;
        auto* focus = static_cast<QFocusEvent*>(event);
        if (type_ == QEvent::FocusOut && !leftForSameWindow(focus)) return false;
        if (type_ == QEvent::FocusIn && focus->reason() == Qt::ActiveWindowFocusReason)
            return false;
        work_();
        return false;
    }

  private:
    QEvent::Type type_;
    std::function<void()> work_;
    bool anyReason_;
};

}  // namespace

void onLeave(QWidget* field, std::function<void()> work) {
    field->installEventFilter(new FocusFilter(field, QEvent::FocusOut, std::move(work)));
}

void onEnter(QWidget* field, std::function<void()> work) {
    field->installEventFilter(new FocusFilter(field, QEvent::FocusIn, std::move(work)));
}

void onKeyPress(QWidget* field, std::function<void(int&)> handler) {
    // An editable combo has the focus itself and hands keys to its line edit directly (past any
    // filter of the line edit), so the filter goes on the field.
    field->installEventFilter(new KeyFilter(field, std::move(handler)));
}

void installFieldBehaviour(QWidget* field, int flags) {
    if (flags & kHighlight) {
        // The colour follows the focus whatever brought it (the window's first showing included).
        field->installEventFilter(new FocusFilter(
            field, QEvent::FocusIn,
            [field] {
                setBackground(field, kFocusColour);
                if (QLineEdit* edit = editOf(field))
                    QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
            },
            true));
        onLeave(field, [field] { setBackground(field, Qt::white); });
    }
    if (flags & (kEnterAsTab | kAmountKeys | kAutoComplete | kUpperCase)) {
        onKeyPress(field, [field, flags](int& key) {
            if ((flags & kAutoComplete) && key != kKeyEnter)
                if (auto* combo = qobject_cast<QComboBox*>(field)) AutoCompleteCombo(combo, key);
            if ((flags & kEnterAsTab) && key == kKeyEnter) {
                SendTabOnEnter(field->window(), key);
                return;
            }
            if ((flags & kAmountKeys) && key != 0 && key != kKeyEnter && key != 9 && key != 27) {
                const QLineEdit* edit = editOf(field);
                key = FilterAmountKey(edit ? edit->text() : QString(), key);
            }
            if ((flags & kUpperCase) && key > 0) {
                const QChar upper = QChar(char16_t(key)).toUpper();
                key = upper.unicode();
            }
        });
    }
}

}  // namespace zelvora
