#include "shell/common/WindowRegistry.h"
#include "shell/navigation/Navigation.h"
#include "shell/navigation/OptionWindow.h"
#include "support/ZelvoraTest.h"

namespace zelvora::test {
namespace {

class WiringTest : public ZelvoraTest {};

// Every window a menu offers or another window asks for by name is built by the start-up wiring,
// and the window built under a name is the one that carries it.
TEST_F(WiringTest, EveryWindowAskedForByNameIsBuiltUnderThatName) {
    QStringList names = {"ini",  "entra",    "ACESSO", "FEFE",   "pesqui", "CDFUN",
                         "Cale", "BUSCAIXA", "Impecx", "BUSCON", "bxx"};
    for (const OptionWindow::Layout& menu : OptionWindow::menus()) {
        names << menu.name;
        for (const OptionWindow::Option& option : menu.options) names << option.window;
    }
    auto& registry = WindowRegistry::instance();
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(registry.isRegistered(name));
        QWidget* window = registry.load(name);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->objectName(), name);
        window->close();
        settle();
    }
}

}  // namespace
}  // namespace zelvora::test
