#include <QLabel>
#include <QMainWindow>

#include "shell/common/FormBuilder.h"
#include "shell/common/WindowRegistry.h"
#include "support/ZelvoraTest.h"

namespace zelvora::test {
namespace {

class LayoutTest : public ZelvoraTest {};

// Every window's size in its description is its client area: the controls' area below the menu
// bar, with the title bar and borders around it.
TEST_F(LayoutTest, WindowSizesAreTheirClientAreas) {
    const struct {
        const char* window;
        int width;
        int height;
    } cases[] = {
        {"ini", 15645, 10575},  {"CADEMPE", 7095, 5715}, {"funci", 8325, 6120},
        {"REPARA", 6540, 3945}, {"AUTO", 6060, 3840},    {"CONTRA1", 9180, 9165},
        {"Cale", 2250, 1980},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        QWidget* window = WindowRegistry::instance().load(c.window);
        ASSERT_NE(window, nullptr);
        auto* client = window->findChild<QWidget*>("client");
        ASSERT_NE(client, nullptr);
        if (!qobject_cast<QMainWindow*>(window)) {  // the main window is sizable
            EXPECT_EQ(client->size(), QSize(twips::px(c.width), twips::px(c.height)));
        }
        window->close();
        settle();
    }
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

TEST_F(LayoutTest, MainWindowBottomBannerSits1340TwipsAboveTheOuterBottomEdge) {
    QWidget* main = open("ini");
    ASSERT_NE(main, nullptr);
    auto* banner = control<QWidget>(main, "Image2");
    EXPECT_EQ(banner->y(), main->frameGeometry().height() - twips::px(1340));
    EXPECT_EQ(banner->width(), main->frameGeometry().width());
}

}  // namespace
}  // namespace zelvora::test
