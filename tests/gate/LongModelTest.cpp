#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>

#include "gate/GateDesk.h"
#include "gate/TicketStore.h"
#include "shell/common/Dialogs.h"
#include "support/ZelvoraTest.h"

namespace zelvora::test {
namespace {

const QString kLongModel = "VW CONSTELLATION 24.280 CAMINHAO BASCULANTE TRACAO 6X4 AZUL";

// Where a window's controls lie: the window's width and each named control's box, in the
// window's coordinates.
struct Layout {
    int width = 0;
    QMap<QString, QRect> boxes;
    bool operator==(const Layout&) const = default;
};

Layout layoutOf(QWidget* window, const QStringList& names) {
    Layout layout;
    layout.width = window->width();
    for (const QString& name : names)
        if (auto* w = control<QWidget>(window, name))
            layout.boxes[name] = QRect(w->mapTo(window, QPoint()), w->size());
    return layout;
}

std::string describe(const Layout& layout) {
    QString text = QString("width %1").arg(layout.width);
    for (auto it = layout.boxes.cbegin(); it != layout.boxes.cend(); ++it)
        text += QString(", %1 at %2,%3 %4 wide")
                    .arg(it.key())
                    .arg(it.value().x())
                    .arg(it.value().y())
                    .arg(it.value().width());
    return text.toStdString();
}

// A box shown runs its own event loop, as Qt's do: what the window posted before it (the relayout
// after the new ticket's number shows) is done while it is shown. The answers are the scripted
// ones.
class ModalDialogs : public test::BoxesAround {
  public:
    using BoxesAround::BoxesAround;

  protected:
    void shown(bool) override { settle(); }
};

class LongModelTest : public ZelvoraTest {
  protected:
    void SetUp() override {
        ZelvoraTest::SetUp();
        Dialogs::install(&modal_);
        exec("CADA.mdb", "INSERT INTO FUN (A1) VALUES ('GOL'), ('CIVIC')");
    }
    static void putLongModelOnFile() {
        exec("CADA.mdb", "INSERT INTO FUN (A1) VALUES (?)", {kLongModel});
    }
    static void choose(QWidget* window) {
        auto* models = control<QComboBox>(window, "A10");
        models->setCurrentIndex(models->findText(kLongModel));
        settle();
    }

  private:
    ModalDialogs modal_{dialogs};
};

// The gate's windows keep their size and their controls' places whatever the models on file or
// typed: a model name of 59 characters on file, chosen, or recorded in an entry leaves the window
// as wide as without it, the model box as wide as drawn, and the exit's plate box and ticket number
// (or the model register's button) where they were. The model box's list shows the long model
// whole.
TEST_F(LongModelTest, WindowsKeepTheirSizeWhateverTheModels) {
    struct Case {
        const char* name;
        const char* window;
        bool onFile;                        // the long model is on file when it opens
        std::function<void(QWidget*)> act;  // then done on the window shown
        QStringList watched;                // controls that must stay where they are
    };
    const QStringList desk{"A10", "Command3", "A3", "N", "Command6"};
    const QStringList entry{"A10", "Command3", "Command5"};
    auto recordAtTheDesk = [&](QWidget* window) {
        auto* gate = qobject_cast<GateDesk*>(window);
        ASSERT_NE(gate, nullptr);
        gate->setFieldText("A1", "ABC1234");
        gate->setFieldText("A10", kLongModel);
        gate->setFieldText("A9", "Azul");
        dialogs.answerYes();  // register the entry
        dialogs.answerNo();   // no ticket
        gate->onRecordEntry();
        settle();
    };
    const Case cases[] = {
        {"desk, long model on file", "ACESSO", true, nullptr, desk},
        {"desk, long model chosen", "ACESSO", true, choose, desk},
        {"desk, entry of a long model", "ACESSO", false, recordAtTheDesk, desk},
        {"entry screen, long model on file", "entra", true, nullptr, entry},
        {"entry screen, long model chosen", "entra", true, choose, entry},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("CADA.mdb", "DELETE FROM FUN WHERE A1 = ?", {kLongModel});
        exec("CADA.mdb", "DELETE FROM PEDIDO");
        QWidget* window = open(c.window);
        ASSERT_NE(window, nullptr);
        settle();
        const Layout designed = layoutOf(window, c.watched);
        window->close();
        settle();

        if (c.onFile) putLongModelOnFile();
        window = open(c.window);
        ASSERT_NE(window, nullptr);
        settle();
        if (c.act) c.act(window);
        const Layout shown = layoutOf(window, c.watched);
        EXPECT_EQ(shown, designed)
            << "shown: " << describe(shown) << "\ndesigned: " << describe(designed);
        if (!c.onFile) {
            const auto ticket = TicketStore::load("00001");
            ASSERT_TRUE(ticket);
            EXPECT_EQ(ticket->model, kLongModel);
        }

        auto* models = control<QComboBox>(window, "A10");
        if (c.onFile) {
            EXPECT_EQ(models->currentText(), c.act ? kLongModel : QString());
            models->showPopup();
            settle();
            QAbstractItemView* list = models->view();
            ASSERT_TRUE(list->isVisible());
            // The list draws its items in the box's font.
            const int text = models->fontMetrics().horizontalAdvance(kLongModel);
            EXPECT_GE(list->viewport()->width(), text);
            models->hidePopup();
            settle();
        }
        window->close();
        settle();
    }
}

}  // namespace
}  // namespace zelvora::test
