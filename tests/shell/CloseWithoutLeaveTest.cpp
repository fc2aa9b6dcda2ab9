#include <QAction>
#include <QLineEdit>
#include <QPushButton>

#include "catalogues/TariffLookup.h"
#include "shell/CompanyRecord.h"
#include "shell/common/FieldBehaviour.h"
#include "shell/common/WindowRegistry.h"
#include "support/ZelvoraTest.h"

namespace zelvora::test {
namespace {

// A value typed in a box and never left is not lost when its window ends: the box's leave work
// runs before the window closes, however it is closed.
class CloseWithoutLeaveTest : public ZelvoraTest {
  protected:
    QLineEdit* typeWithoutLeaving(QWidget* window, const char* name, const QString& text) {
        auto* box = control<QLineEdit>(window, name);
        focus(box);
        box->selectAll();
        typeInto(box, text);
        return box;
    }
};

TEST_F(CloseWithoutLeaveTest, DailyRateTypedAndClosedIsStored) {
    QWidget* window = open("conve");
    ASSERT_NE(window, nullptr);
    typeWithoutLeaving(window, "ddd", "42,00");
    EXPECT_EQ(DailyRate::read(), Money());
    window->close();
    settle();
    EXPECT_FALSE(WindowRegistry::instance().isLoaded("conve"));
    EXPECT_EQ(DailyRate::read(), Money::fromReais(42));
}

TEST_F(CloseWithoutLeaveTest, CompanySavedFromTheMenuRunsTheFocusedBoxsLeaveWorkFirst) {
    const struct {
        const char* box;
        const char* typed;
        QString CompanyRecord::*field;
        const char* stored;
    } cases[] = {
        {"A10", "0", &CompanyRecord::spaces, "10"},
        {"A5", "", &CompanyRecord::entryFee, "0,00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        QWidget* window = open("CADEMPE");
        ASSERT_NE(window, nullptr);
        auto* box = control<QLineEdit>(window, c.box);
        focus(box);
        box->selectAll();
        if (QString(c.typed).isEmpty())
            press(box, Qt::Key_Delete);
        else
            typeInto(box, c.typed);
        window->findChild<QAction*>("Grava")->trigger();
        settle();
        EXPECT_EQ(CompanyRecord::read().*(c.field), c.stored);
    }
}

}  // namespace
}  // namespace zelvora::test
