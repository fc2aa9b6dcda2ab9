#pragma once

#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>

namespace zelvora {

// Every window of the program by its name. Asking for a window that is not loaded creates it
// hidden and runs its load; closing it unloads it; showing an open window brings it to the front.
class WindowRegistry {
  public:
    using Factory = std::function<QWidget*()>;
    // Called with the modal window instead of blocking in exec(); tests drive the window there.
    using ModalHook = std::function<void(QDialog*)>;

    static WindowRegistry& instance();

    // The program registers every window's factory once at start-up (src/app/Wiring.cpp).
    void registerWindow(const QString& name, Factory factory);
    bool isRegistered(const QString& name) const;
    // The names of every window built, in name order.
    QStringList names() const;

    // The loaded window, or nullptr.
    QWidget* find(const QString& name) const;
    template <typename T>
    T* find(const QString& name) const {
        return qobject_cast<T*>(find(name));
    }
    bool isLoaded(const QString& name) const { return find(name) != nullptr; }

    // The window, loaded (hidden) first if need be; nullptr when no such window is built.
    QWidget* load(const QString& name);
    template <typename T>
    T* load(const QString& name) {
        return qobject_cast<T*>(load(name));
    }

    // Shows the window modeless (loading it first), or brings it to the front when open.
    QWidget* show(const QString& name);
    // Shows the window modal and returns its result when it closes (QDialog::exec). Windows that
    // are not dialogs are shown modeless. -1 when no such window is built.
    int showModal(const QString& name);
    int showModal(QDialog* dialog);

    // Closes and unloads every loaded window (tests, between cases).
    void unloadAll();

    void setModalHook(ModalHook hook) { modalHook_ = std::move(hook); }
    // The names of the windows asked for through show/showModal, in order (navigation tests).
    const QStringList& requests() const { return requests_; }
    void clearRequests() { requests_.clear(); }

  private:
    std::map<QString, Factory> factories_;
    std::map<QString, QPointer<QWidget>> loaded_;
    ModalHook modalHook_;
    QStringList requests_;
};

// A window with a load step: runs once per loading, after construction, when the registry loads
// it (fill lists, copy values from other windows).
class Loadable {
  public:
    virtual ~Loadable() = default;
    virtual void load() = 0;
};

// Base of the program's windows: a dialog that can be shown modeless or modal, and that unloads
// itself (is deleted) when closed.
class FormWindow : public QDialog, public Loadable {
    Q_OBJECT
  public:
    explicit FormWindow(QWidget* parent = nullptr);
    ~FormWindow() override;
    void load() override {}

    // Ends the window; the focused box's leave work runs first (not work that is a command of
    // its own, such as a search), and then no field work of the window runs again.
    void done(int result) override;
    // Ends the window after a command that has done the window's work (its box was not left, so
    // no leave work runs).
    void unload();

  protected:
    // The program's windows have no default or cancel button: an Enter or Esc that no control
    // took does nothing (a Qt dialog would press its first button or close). A focused button
    // still takes its own Enter. Windows whose Esc cancels them opt in here.
    void keyPressEvent(QKeyEvent* event) override;
    void setClosesOnEscape(bool closes) { closesOnEscape_ = closes; }

  private:
    bool closesOnEscape_ = false;
    bool closing_ = false;
};

}  // namespace zelvora
