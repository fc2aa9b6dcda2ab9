#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

#include "shell/common/FormBuilder.h"
#include "shell/common/WindowRegistry.h"
#include "support/ZelvoraTest.h"

namespace zelvora::test {
namespace {

class LayoutTest : public ZelvoraTest {};

// The size a window is built with is its client area: the controls' area below the menu bar, with
// the menu bar (and the title bar and borders) on top of it, whether the window is a dialog or
// the main window.
TEST_F(LayoutTest, TheBuiltSizeIsTheClientAreaBelowTheMenuBar) {
    QDialog dialog;
    QMainWindow main;
    for (QWidget* window : {static_cast<QWidget*>(&dialog), static_cast<QWidget*>(&main)}) {
        SCOPED_TRACE(window->metaObject()->className());
        FormBuilder b(window, 6000, 3000, "Janela");
        QMenuBar* menu = b.menuBar();
        b.menuCommand("mnuSair", "Sair", [] {});
        window->show();
        settle();
        EXPECT_EQ(b.client()->size(), QSize(twips::px(6000), twips::px(3000)));
        EXPECT_GE(b.client()->y(), menu->geometry().bottom() + 1);
        EXPECT_TRUE(window->rect().contains(b.client()->geometry()));
    }
}

// Every window shows its whole client area below its menu bar; the dialogs are no larger than it.
TEST_F(LayoutTest, EveryWindowShowsItsWholeClientArea) {
    forEveryWindow([&](QWidget* window) {
        auto* client = window->findChild<QWidget*>("client");
        ASSERT_NE(client, nullptr);
        EXPECT_TRUE(window->rect().contains(client->geometry()));
        const QMenuBar* menu = window->findChild<QMenuBar*>();
        if (menu && menu->isVisible()) EXPECT_GE(client->y(), menu->geometry().bottom() + 1);
        if (!qobject_cast<QMainWindow*>(window)) {  // the main window is sizable
            const int menuHeight = menu && menu->isVisible() ? menu->height() : 0;
            EXPECT_EQ(window->size(), client->size() + QSize(0, menuHeight));
        }
    });
}

TEST_F(LayoutTest, CompanyCaptionsAreShownWhole) {
    QWidget* screen = open("CADEMPE");
    ASSERT_NE(screen, nullptr);
    for (QLabel* label : screen->findChildren<QLabel*>()) {
        if (!label->objectName().startsWith("Label_")) continue;
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_GE(label->width(), label->sizeHint().width());
    }
}

// The main window's bottom banner spans the window and sits 1340 twips above its outer bottom
// edge, when it opens and after every resize.
TEST_F(LayoutTest, MainWindowBottomBannerFollowsTheWindowsSize) {
    QWidget* main = open("ini");
    ASSERT_NE(main, nullptr);
    auto* banner = control<QWidget>(main, "Image2");
    const QSize opened = main->size();
    for (const QSize size : {opened, opened + QSize(120, 80), opened - QSize(200, 150)}) {
        SCOPED_TRACE(QString("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        main->resize(size);
        settle();
        ASSERT_EQ(main->size(), size);
        EXPECT_EQ(banner->y(), main->frameGeometry().height() - twips::px(1340));
        EXPECT_EQ(banner->width(), main->frameGeometry().width());
    }
}

}  // namespace
}  // namespace zelvora::test
