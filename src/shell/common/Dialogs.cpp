/*
 * Shows modal message and input boxes and hands the user's choice back as a plain Answer or
 * string. The free functions at the end fix the button set or the masking and forward to whatever
 * Dialogs::current() returns, so a replacement set with install() takes effect from the next call
 * on. Each call builds its box on the stack and blocks until the box closes.
 */
#include "shell/common/Dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace zelvora {

namespace {

class QtDialogs : public Dialogs {
  public:
    Answer message(const QString& text, Buttons buttons, Icon icon,
                   const QString& caption) override {
        // The active window is looked up at each call, so the box belongs to whichever window is
        // in use; with none active the parent is null and the box stands alone.
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(caption.isEmpty() ? QString(kDefaultCaption) : caption);
        box.setText(text);
        switch (icon) {
            case Icon::Information:
                box.setIcon(QMessageBox::Information);
                break;
            case Icon::Question:
                box.setIcon(QMessageBox::Question);
                break;
            case Icon::Warning:
                box.setIcon(QMessageBox::Warning);
                break;
            case Icon::Critical:
                box.setIcon(QMessageBox::Critical);
                break;
            case Icon::None:
                break;
        }
        switch (buttons) {
            case Buttons::Ok:
                box.setStandardButtons(QMessageBox::Ok);
                break;
            case Buttons::YesNo:
                box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
                break;
            case Buttons::OkCancel:
                box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
                break;
            case Buttons::YesNoCancel:
                box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
                break;
        }
        // button() gives null for a button the box was not given, so one set of checks serves all
        // four button sets.
        if (QAbstractButton* yes = box.button(QMessageBox::Yes)) yes->setText("Sim");
        if (QAbstractButton* no = box.button(QMessageBox::No)) no->setText("Não");
        if (QAbstractButton* cancel = box.button(QMessageBox::Cancel)) cancel->setText("Cancelar");
        switch (box.exec()) {
            case QMessageBox::Yes:
                return Answer::Yes;
            case QMessageBox::No:
                return Answer::No;
            case QMessageBox::Cancel:
                return Answer::Cancel;
            // Only Ok is left here. Closing a box by Esc counts as its Cancel button, else its No
            // button, else its sole button, so an Ok-only box always answers Ok.
            default:
                return Answer::Ok;
        }
    }

    QString input(const QString& prompt, const QString& title, const QString& initial,
                  bool masked) override {
        QInputDialog dialog(QApplication::activeWindow());
        dialog.setWindowTitle(title.isEmpty() ? QString(kDefaultCaption) : title);
        dialog.setLabelText(prompt);
        dialog.setTextValue(initial);
        dialog.setTextEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
        dialog.setOkButtonText("OK");
        dialog.setCancelButtonText("Cancelar");
        // A cancelled box and an accepted empty one both return "", so callers cannot tell them
        // apart.
        if (dialog.exec() != QDialog::Accepted) return QString("");
        return dialog.textValue();
    }
};

QtDialogs g_qt;
Dialogs* g_dialogs = &g_qt;

}  // namespace

Dialogs& Dialogs::current() {
    return *g_dialogs;
}
// The pointer is kept as it is: an installed object must outlive its use, or be replaced by
// install(nullptr) before it is destroyed.
void Dialogs::install(Dialogs* dialogs) {
    g_dialogs = dialogs ? dialogs : &g_qt;
}

void showMessage(const QString& text, const QString& caption, Dialogs::Icon icon) {
    Dialogs::current().message(text, Dialogs::Buttons::Ok, icon, caption);
}

bool askYesNo(const QString& text, const QString& caption) {
    // Closing the box without choosing answers No, hence false.
    return Dialogs::current().message(text, Dialogs::Buttons::YesNo, Dialogs::Icon::Question,
                                      caption) == Dialogs::Answer::Yes;
}

QString askInput(const QString& prompt, const QString& title, const QString& initial) {
    return Dialogs::current().input(prompt, title, initial, false);
}

QString askPassword(const QString& prompt, const QString& title) {
    return Dialogs::current().input(prompt, title, QString(), true);
}

}  // namespace zelvora
