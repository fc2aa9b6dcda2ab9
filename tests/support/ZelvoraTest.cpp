#include "support/ZelvoraTest.h"

#include <QDir>

#include "app/Installation.h"
#include "data/ProgramFolder.h"
#include "shell/common/WindowRegistry.h"

namespace zelvora::test {

void ZelvoraTest::SetUp() {
    ASSERT_TRUE(dir_.isValid());
    Installation::install(dir_.path(), InstallOptions{kAdminPassword, kDeletionPassword});
    ProgramFolder::set(dir_.path());
    clock.set(2026, 3, 15, 10, 30);
    Clock::install(&clock);
    Dialogs::install(&dialogs);
    RawPort::install(&port);
    PagePrinter::install(&printer);
    Desktop::install(&desktop);
}

void ZelvoraTest::TearDown() {
    WindowRegistry::instance().setModalHook({});
    WindowRegistry::instance().unloadAll();
    WindowRegistry::instance().clearRequests();
    settle();
    Clock::install(nullptr);
    Dialogs::install(nullptr);
    RawPort::install(nullptr);
    PagePrinter::install(nullptr);
    Desktop::install(nullptr);
    ProgramFolder::set(QString());
}

QString ZelvoraTest::file(const QString& name) const {
    return QDir(dir_.path()).filePath(name);
}

QWidget* ZelvoraTest::open(const QString& name) {
    QWidget* window = WindowRegistry::instance().show(name);
    EXPECT_NE(window, nullptr) << "window " << name.toStdString() << " is not built";
    if (window) {
        QApplication::setActiveWindow(window);
        settle();
    }
    return window;
}

void ZelvoraTest::onModal(std::function<void(QDialog*)> fn) {
    WindowRegistry::instance().setModalHook([fn](QDialog* dialog) {
        QApplication::setActiveWindow(dialog);
        settle();
        fn(dialog);
        settle();
    });
}

void focus(QWidget* widget, Qt::FocusReason reason) {
    QApplication::setActiveWindow(widget->window());
    widget->setFocus(reason);
    settle();
}

void typeInto(QWidget* widget, const QString& text) {
    QTest::keyClicks(widget, text);
    settle();
}

void press(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(widget, key, modifiers);
    settle();
}

void settle() {
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace zelvora::test
