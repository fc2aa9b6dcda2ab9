#include "shell/common/WindowRegistry.h"

#include <QDialog>

#include "shell/common/FieldBehaviour.h"

namespace zelvora {

FormWindow::FormWindow(QWidget* parent) : QDialog(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    // Windows live beside the main window (not inside it) and keep the usual title-bar buttons.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
}

FormWindow::~FormWindow() {
    // Deleted without closing (unloaded with the program, or by its owner): its boxes lose their
    // focus while they are destroyed, which is no leaving.
    endFieldWork(this);
}

void FormWindow::done(int result) {
    // Closing (close box, Volta, Esc where it closes, a command that ends the window) is leaving
    // the focused box: its leave work runs first, so a value typed and not left is kept. A box
    // whose leave work is a command (a search, a load) does not run it.
    if (!closing_ && isVisible()) {
        closing_ = true;
        QPointer<FormWindow> self(this);
        if (QWidget* focused = focusHeldIn(this)) runLeaveRules(focused);
        if (!self) return;
        closing_ = false;
        if (!isVisible()) return;  // the leave work closed the window itself
    }
    // From here on the window is torn down: no leave work, message or data read of its boxes.
    endFieldWork(this);
    QDialog::done(result);
}

void FormWindow::unload() {
    closing_ = true;
    endFieldWork(this);
    close();
}

void FormWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        (event->key() == Qt::Key_Escape && !closesOnEscape_)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

WindowRegistry& WindowRegistry::instance() {
    static WindowRegistry registry;
    return registry;
}

void WindowRegistry::registerWindow(const QString& name, Factory factory) {
    factories_[name] = std::move(factory);
}

bool WindowRegistry::isRegistered(const QString& name) const {
    return factories_.count(name) > 0;
}

QStringList WindowRegistry::names() const {
    QStringList names;
    for (const auto& [name, factory] : factories_) names << name;
    return names;
}

QWidget* WindowRegistry::find(const QString& name) const {
    const auto it = loaded_.find(name);
    return it == loaded_.end() ? nullptr : it->second.data();
}

QWidget* WindowRegistry::load(const QString& name) {
    if (QWidget* existing = find(name)) return existing;
    const auto it = factories_.find(name);
    if (it == factories_.end()) return nullptr;
    QWidget* window = it->second();
    if (!window) return nullptr;
    if (window->objectName().isEmpty()) window->setObjectName(name);
    loaded_[name] = window;
    if (auto* loadable = dynamic_cast<Loadable*>(window)) loadable->load();
    return window;
}

QWidget* WindowRegistry::show(const QString& name) {
    requests_ << name;
    QWidget* window = load(name);
    if (!window) return nullptr;
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

int WindowRegistry::showModal(const QString& name) {
    requests_ << name;
    QWidget* window = load(name);
    if (!window) return -1;
    if (auto* dialog = qobject_cast<QDialog*>(window)) return showModal(dialog);
    window->show();
    window->raise();
    return 0;
}

int WindowRegistry::showModal(QDialog* dialog) {
    dialog->setModal(true);
    QPointer<QDialog> guard(dialog);
    int result = QDialog::Rejected;
    if (modalHook_) {
        // The window may be closed (and deleted) inside the hook: keep its result as it finishes.
        QObject::connect(dialog, &QDialog::finished, dialog, [&result](int r) { result = r; });
        dialog->show();
        modalHook_(dialog);
        // A modal window is closed by the time its caller goes on.
        if (guard && guard->isVisible()) guard->reject();
    } else {
        result = dialog->exec();
    }
    // A closed modal window is unloaded: the next showing builds it afresh. Deletion waits for the
    // event loop, so the caller can still read it right after this returns.
    if (guard && guard->testAttribute(Qt::WA_DeleteOnClose)) {
        for (auto it = loaded_.begin(); it != loaded_.end(); ++it)
            if (it->second == guard) {
                loaded_.erase(it);
                break;
            }
        guard->deleteLater();
    }
    return result;
}

void WindowRegistry::unloadAll() {
    for (auto& [name, window] : loaded_) {
        if (window) {
            window->close();
            delete window.data();
        }
    }
    loaded_.clear();
}

}  // namespace zelvora
