#include "shell/common/FieldBehaviour.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QValidator>
#include <optional>

#include "core/Money.h"
#include "shell/common/AmountBox.h"
#include "shell/common/Dialogs.h"
#include "shell/common/Routines.h"

namespace zelvora {

bool movesWithinWindow(const QFocusEvent* event) {
    switch (event->reason()) {
        case Qt::PopupFocusReason:
        case Qt::MenuBarFocusReason:
        case Qt::ActiveWindowFocusReason:
            return false;
        default:
            return true;
    }
}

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
    // Delete (an X display sends it as the character 0x7f) and the control characters of Ctrl
    // shortcuts (Ctrl+V pastes) type nothing: the field handles them itself.
    const QString text = event->text();
    if (text.isEmpty()) return 0;
    const int code = text.at(0).unicode();
    return code < 32 || code == kKeyDelete ? 0 : code;
}

namespace {

// Which control the menu bar taken with the keyboard holds the window's focus for: the control it
// took the focus from, until the focus moves on from the bar to another control of the window.
// The focus going from the bar to another window (a message box) and back keeps it.
class MenuBarHold : public QObject {
  public:
    static void watch() {
        if (!hold_ && qApp) hold_ = new MenuBarHold(qApp);
    }
    static QWidget* heldFor(const QWidget* bar) {
        return hold_ && bar && hold_->bar_ == bar ? hold_->held_ : nullptr;
    }

  private:
    explicit MenuBarHold(QObject* parent) : QObject(parent) {
        connect(qApp, &QApplication::focusChanged, this, &MenuBarHold::moved);
    }
    void moved(QWidget* old, QWidget* now) {
        const bool sameWindow = old && now && old->window() == now->window();
        if (now && (now == bar_ || qobject_cast<QMenuBar*>(now))) {
            if (now != bar_) held_ = nullptr;
            bar_ = now;
            if (sameWindow) held_ = old;
        } else if (old && old == bar_ && sameWindow) {
            bar_ = nullptr;
            held_ = nullptr;
        }
    }

    static inline QPointer<MenuBarHold> hold_;
    QPointer<QWidget> bar_;
    QPointer<QWidget> held_;
};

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

// Whether the control that took the focus was chosen itself (clicked, or its shortcut key
// pressed), rather than reached by moving along the tab order (Tab, Backtab, Enter sent as Tab).
bool chosenDirectly(Qt::FocusReason reason) {
    return reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason;
}

// Base of the filters a field gets: their work ends for good once the window's teardown begins.
class FieldFilter : public QObject {
  public:
    explicit FieldFilter(QObject* parent) : QObject(parent) { MenuBarHold::watch(); }
    void end() { ended_ = true; }

  protected:
    bool ended() const { return ended_; }

  private:
    bool ended_ = false;
};

// What reaches an amount box other than through its keys (a paste, a drop, a text set): an
// amount as people copy it ("R$ 1.250,00", blanks around) is taken as that amount, written as it
// would be typed; any other text is let in as it is, so that leaving the box refuses it and says
// why (kNotAnAmountMessage) instead of dropping it without a word. Control characters never get
// in (this takes the place of the builder's plain-text check).
class AmountValidator : public QValidator {
  public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override {
        QString text = input;
        text.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
        text = Money::typedForm(text);
        if (text != input) {
            input = text;
            pos = int(text.size());
        }
        return Acceptable;
    }
};

class DigitValidator : public QValidator {
  public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        for (QChar c : input)
            if (!(c >= '0' && c <= '9')) return Invalid;
        return Acceptable;
    }
};

class KeyFilter : public FieldFilter {
  public:
    KeyFilter(QWidget* field, std::function<void(int&)> handler)
        : FieldFilter(field), field_(field), handler_(std::move(handler)) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (ended() || event->type() != QEvent::KeyPress) return false;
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

// The text a field holds, to tell whether it was edited since its leave work last ran.
QString textOf(QWidget* field) {
    if (auto* combo = qobject_cast<QComboBox*>(field)) return combo->currentText();
    if (QLineEdit* edit = editOf(field)) return edit->text();
    return QString();
}

// Set on an amount box once it has the rule that refuses a text that is no amount.
constexpr const char* kAmountRuleProperty = "zelvoraAmountRule";
// Set on a box while its leave work refuses what was typed (refuseLeave).
constexpr const char* kRefusedProperty = "zelvoraLeaveRefused";
// Set on a command that ends its window (markClosingCommand).
constexpr const char* kClosingProperty = "zelvoraClosingCommand";
// Set on a box while its leave work runs for a click on its window's closing command.
constexpr const char* kLeftForClosingProperty = "zelvoraLeftForClosing";

// Eats the press of a click on a button whose box refused what was typed when the press gave the
// button the focus: a button that is never pressed down is not clicked by the release.
class RefusedClick : public QObject {
  public:
    explicit RefusedClick(QAbstractButton* button) : QObject(button) {
        button->installEventFilter(this);
        // The press is delivered right after the focus moved, before the event loop runs again.
        deleteLater();
    }
    bool eventFilter(QObject*, QEvent* event) override {
        return event->type() == QEvent::MouseButtonPress ||
               event->type() == QEvent::MouseButtonDblClick;
    }
};

class FocusFilter : public FieldFilter {
  public:
    enum Kind { Enter, Keep, Command };

    FocusFilter(QWidget* field, Kind kind, std::function<void()> work)
        : FieldFilter(field), field_(field), kind_(kind), work_(std::move(work)) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (ended()) return false;
        const bool in = event->type() == QEvent::FocusIn;
        if (!in && event->type() != QEvent::FocusOut) return false;
        auto* focus = static_cast<QFocusEvent*>(event);
        if (in) {
            delete waiting_;  // back in the box before it was left for good
            // Back from a menu, a popup or another window the box was left for: no entering.
            const bool cameBack = !movesWithinWindow(focus) &&
                                  (awayFor_ || focus->reason() == Qt::ActiveWindowFocusReason);
            awayFor_ = false;
            if (cameBack) return false;
            ranWith_.reset();  // a new entry
            if (kind_ == Enter) work_();
            return false;
        }
        if (!movesWithinWindow(focus)) {
            awayFor_ = true;
            // The menu bar taken with the keyboard (Alt, or Esc out of one of its menus) holds
            // the window's focus for a while: the box is left only when the focus moves on from
            // the menu bar to another control.
            QWidget* bar = QApplication::focusWidget();
            if (kind_ != Enter && focus->reason() == Qt::MenuBarFocusReason && bar &&
                bar != field_ && bar->window() == field_->window())
                waitOn(bar);
            return false;
        }
        awayFor_ = false;
        if (kind_ != Enter) leftFor(focus->reason());
        return false;
    }

    bool isLeaveRule() const { return kind_ != Enter; }
    bool isCommand() const { return kind_ == Command; }
    // Runs the leave work without the focus moving; work that is a command is not run so. True
    // when the work refused what was typed.
    bool run() {
        if (ended() || kind_ == Command) return false;
        if (ranWith_ && *ranWith_ == textOf(field_)) return false;  // already run for this text
        QPointer<QWidget> field(field_);
        const bool refused = runWork();
        // Work that refused what was typed runs again for the same text: the box still holds
        // what it refused.
        if (field && !ended() && !refused) ranWith_ = textOf(field_);
        return refused;
    }

    // The focus moved on from the control the box was left for (the closing command, or the menu
    // bar taken with the keyboard), the window still up.
    void leaveWaited(const QWidget* waitedOn, Qt::FocusReason reason) {
        if (ended()) return;
        QWidget* next = QApplication::focusWidget();
        if (next && (next == field_ || field_->isAncestorOf(next))) return;  // back in the box
        awayFor_ = false;
        if (isClosingCommand(waitedOn))
            leave(reason);
        else
            leftFor(reason);
    }

  private:
    // The box was left for another control of its window.
    void leftFor(Qt::FocusReason reason) {
        // Already run for this text by a command or a closing, with the focus kept meanwhile.
        const bool alreadyRun = ranWith_ && *ranWith_ == textOf(field_);
        ranWith_.reset();
        if (alreadyRun) return;
        QWidget* next = QApplication::focusWidget();
        if (kind_ == Command && chosenDirectly(reason) && next && isClosingCommand(next) &&
            next->window() == field_->window()) {
            waitOn(next);
            return;
        }
        leave(reason);
    }

    // Runs the work; true when it refused what was typed.
    bool runWork() {
        QPointer<QWidget> field(field_);
        field_->setProperty(kRefusedProperty, false);
        work_();
        if (!field) return false;
        const bool refused = field->property(kRefusedProperty).toBool();
        field->setProperty(kRefusedProperty, QVariant());
        return refused;
    }

    void leave(Qt::FocusReason reason) {
        if (reason == Qt::MouseFocusReason)
            leaveForClick();
        else
            runWork();
    }

    // The box is left by a click on a button: its leave work runs first. A message the work
    // shows takes the mouse's release, so the button would stay pressed and its command be lost:
    // then the button is released, and clicked unless the work kept the focus elsewhere. Work
    // that refuses what was typed takes the click away: the button's command does not run, but
    // for the window's closing command (the window ends, whatever the box holds; the focus stays
    // on the command, so the closing does not run the box's work a second time).
    void leaveForClick() {
        QPointer<QAbstractButton> button =
            qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        QPointer<QWidget> field(field_);
        if (button && isClosingCommand(button)) field_->setProperty(kLeftForClosingProperty, true);
        const bool refused = runWork();
        if (field) field->setProperty(kLeftForClosingProperty, QVariant());
        if (!button) return;
        const bool stopped = refused && !isClosingCommand(button);
        const bool held = QGuiApplication::mouseButtons() & Qt::LeftButton;
        if (stopped && held) {
            new RefusedClick(button);
            return;
        }
        if (held) return;
        const bool clicked = !stopped && button->window()->focusWidget() == button;
        QTimer::singleShot(0, button, [button, clicked] {
            button->setDown(false);
            if (clicked && button->isEnabled() && button->isVisible()) button->click();
        });
    }

    void waitOn(QWidget* control);

    QWidget* field_;
    Kind kind_;
    std::function<void()> work_;
    std::optional<QString> ranWith_;
    QPointer<QObject> waiting_;
    // Whether the box holds the window's focus while a menu, a popup or another window has it.
    bool awayFor_ = false;
};

// Watches the control a box was left for without its leave work (the window's closing command,
// the menu bar taken with the keyboard), until the focus moves on from it.
class LeftForWait : public QObject {
  public:
    LeftForWait(FocusFilter* box, QWidget* control) : QObject(box), box_(box) {
        control->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::FocusOut) return false;
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (!movesWithinWindow(static_cast<QFocusEvent*>(event))) return false;
        watched->removeEventFilter(this);
        deleteLater();
        box_->leaveWaited(static_cast<QWidget*>(watched), reason);
        return false;
    }

  private:
    FocusFilter* box_;
};

void FocusFilter::waitOn(QWidget* control) {
    delete waiting_;
    waiting_ = new LeftForWait(this, control);
}

// The focus colour: the box that holds its window's focus is light yellow, whatever gave it the
// focus (a click, Tab, a handler's setFocus, the window shown or re-activated after a message
// box); every other highlighted box of the window is white.
class HighlightFilter : public FieldFilter {
  public:
    HighlightFilter(QWidget* field, bool selects)
        : FieldFilter(field), field_(field), selects_(selects) {
        field->setProperty(kHighlighted, true);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (ended()) return false;
        if (event->type() == QEvent::FocusIn) {
            const auto* focus = static_cast<QFocusEvent*>(event);
            for (QWidget* other : field_->window()->findChildren<QWidget*>())
                if (other != field_ && other->property(kHighlighted).toBool())
                    setBackground(other, Qt::white);
            setBackground(field_, kFocusColour);
            // Coming back from a menu, a popup or another window to the box that had the focus,
            // as it was, is no new entry: its selection stays (a "Colar" of the context menu
            // replaces it). A box given the focus while a message box was up (a screen cleared
            // after "Inclusão realizada com sucesso.") is entered as by Tab.
            const bool cameBack =
                !movesWithinWindow(focus) && heldWhenLeft_ && textWhenLeft_ == textOf(field_);
            heldWhenLeft_ = false;
            // The line edit drops its selection when the menu bar takes the focus: it comes back.
            if (cameBack && selectionWhenLeft_.length > 0)
                if (QLineEdit* edit = editOf(field_); edit && !edit->hasSelectedText())
                    edit->setSelection(selectionWhenLeft_.start, selectionWhenLeft_.length);
            // A box that only takes the colour is entered with its text as it is (a line edit
            // entered by Tab would select it all).
            if (!cameBack)
                if (QLineEdit* edit = editOf(field_))
                    QTimer::singleShot(0, edit, [edit, selects = selects_] {
                        if (selects)
                            edit->selectAll();
                        else
                            edit->deselect();
                    });
        } else if (event->type() == QEvent::FocusOut) {
            // A message box, a menu or a popup takes the focus for a while: the box keeps its
            // colour.
            if (movesWithinWindow(static_cast<QFocusEvent*>(event))) {
                setBackground(field_, Qt::white);
            } else {
                heldWhenLeft_ = true;
                textWhenLeft_ = textOf(field_);
                const QLineEdit* edit = editOf(field_);
                selectionWhenLeft_ =
                    edit ? Selection{edit->selectionStart(), edit->selectionLength()} : Selection{};
            }
        }
        return false;
    }

  private:
    static constexpr const char* kHighlighted = "zelvoraHighlight";
    QWidget* field_;
    bool selects_;
    // Whether the box had the focus when its window last lost it, its text and selection then.
    struct Selection {
        int start = -1;
        int length = 0;
    };
    bool heldWhenLeft_ = false;
    QString textWhenLeft_;
    Selection selectionWhenLeft_;
};

}  // namespace

void onLeave(QWidget* field, std::function<void()> work) {
    field->installEventFilter(new FocusFilter(field, FocusFilter::Keep, std::move(work)));
}

void onLeaveCommand(QWidget* field, std::function<void()> work) {
    field->installEventFilter(new FocusFilter(field, FocusFilter::Command, std::move(work)));
}

namespace {

// The leave rules of the focused control, or of the nearest box around it that has some (the
// line edit of a combo box belongs to the combo box), in the order the focus-out event would run
// them: the last installed first.
QList<FocusFilter*> leaveRulesOf(const QWidget* focused) {
    for (const QWidget* field = focused; field && !field->isWindow();
         field = field->parentWidget()) {
        QList<FocusFilter*> rules;
        for (QObject* child : field->children())
            if (auto* rule = dynamic_cast<FocusFilter*>(child); rule && rule->isLeaveRule())
                rules.prepend(rule);
        if (!rules.isEmpty()) return rules;
    }
    return {};
}

}  // namespace

bool runLeaveRules(QWidget* focused) {
    QList<QPointer<FocusFilter>> rules;
    for (FocusFilter* rule : leaveRulesOf(focused)) rules << rule;
    bool kept = true;
    for (const QPointer<FocusFilter>& rule : rules)
        if (rule && rule->run()) kept = false;
    return kept;
}

void refuseLeave(QWidget* field) {
    field->setProperty(kRefusedProperty, true);
    // Left by a click on the window's closing command: the window ends, and the refusal said
    // once is enough; the box does not take the focus back.
    if (field->property(kLeftForClosingProperty).toBool()) return;
    // After the focus has arrived where the leaving sent it. The box has its text selected, as
    // when it is entered (also when it kept the focus: a command that took none ran its work),
    // so that what is typed next replaces it.
    QPointer<QWidget> box(field);
    QTimer::singleShot(0, field, [box] {
        if (!box || !box->isVisible() || !box->isEnabled()) return;
        if (!box->hasFocus()) box->setFocus(Qt::OtherFocusReason);
        if (QLineEdit* edit = editOf(box)) edit->selectAll();
    });
}

void markClosingCommand(QWidget* command) {
    command->setProperty(kClosingProperty, true);
}

bool isClosingCommand(const QWidget* widget) {
    return widget->property(kClosingProperty).toBool();
}

bool hasLeaveWork(const QWidget* field) {
    return !leaveRulesOf(field).isEmpty();
}

bool hasLeaveCommand(const QWidget* field) {
    for (const FocusFilter* rule : leaveRulesOf(field))
        if (rule->isCommand()) return true;
    return false;
}

QWidget* focusHeldIn(QWidget* window) {
    if (!window) return nullptr;
    QWidget* focused = window->window()->focusWidget();
    QWidget* held = MenuBarHold::heldFor(focused);
    return held && held->window() == window->window() ? held : focused;
}

bool leaveFocusedBox(QWidget* window) {
    QWidget* focused = focusHeldIn(window);
    return !focused || runLeaveRules(focused);
}

void endFieldWork(QWidget* window) {
    for (QObject* object : window->findChildren<QObject*>()) {
        if (auto* filter = dynamic_cast<FieldFilter*>(object)) {
            filter->end();
        } else if (auto* amount = dynamic_cast<AmountBox*>(object)) {
            amount->end();
        }
    }
}

void onEnter(QWidget* field, std::function<void()> work) {
    field->installEventFilter(new FocusFilter(field, FocusFilter::Enter, std::move(work)));
}

void onKeyPress(QWidget* field, std::function<void(int&)> handler) {
    // An editable combo has the focus itself and hands keys to its line edit directly (past any
    // filter of the line edit), so the filter goes on the field.
    field->installEventFilter(new KeyFilter(field, std::move(handler)));
}

void installFieldBehaviour(QWidget* field, int flags) {
    if (flags & (kHighlight | kColourOnFocus))
        field->installEventFilter(new HighlightFilter(field, flags & kHighlight));
    if (flags & (kAmountKeys | kAmountPaste | kDigitKeys)) {
        QLineEdit* edit = editOf(field);
        const QValidator* current = edit ? edit->validator() : nullptr;
        if (edit && (!current || current->objectName() == kPlainTextCheck) &&
            edit->inputMask().isEmpty()) {
            if (flags & (kAmountKeys | kAmountPaste))
                edit->setValidator(new AmountValidator(edit));
            else
                edit->setValidator(new DigitValidator(edit));
            delete current;
        }
    }
    if ((flags & kAmountKeys) && !field->property(kAmountRuleProperty).toBool()) {
        // What the box shows once left is the amount the window reads: a text that is no amount
        // (an amount typed halfway, "1.250.", or pasted) is refused and said so, never read as
        // zero or as part of what was meant.
        field->setProperty(kAmountRuleProperty, true);
        onLeave(field, [field] {
            const QLineEdit* edit = editOf(field);
            const QString text = edit ? edit->text().trimmed() : QString();
            if (text.isEmpty() || Money::parseNonNegative(text)) return;
            showMessage(kNotAnAmountMessage);
            refuseLeave(field);
        });
    }
    if (flags & (kEnterAsTab | kAmountKeys | kDigitKeys | kAutoComplete | kUpperCase)) {
        onKeyPress(field, [field, flags](int& key) {
            if ((flags & kAutoComplete) && key != kKeyEnter)
                if (auto* combo = qobject_cast<QComboBox*>(field)) AutoCompleteCombo(combo, key);
            if ((flags & kEnterAsTab) && key == kKeyEnter) {
                SendTabOnEnter(field->window(), key);
                return;
            }
            if ((flags & kAmountKeys) && key != 0 && key != kKeyEnter && key != 9 && key != 27) {
                const QLineEdit* edit = editOf(field);
                key = edit ? FilterAmountKey(edit, key) : FilterAmountKey(QString(), key);
            }
            if (flags & kDigitKeys) key = FilterDigitKey(key);
            if ((flags & kUpperCase) && key > 0) {
                const QChar upper = QChar(char16_t(key)).toUpper();
                key = upper.unicode();
            }
        });
    }
}

}  // namespace zelvora
