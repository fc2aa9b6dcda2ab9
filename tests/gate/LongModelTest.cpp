#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>

#include "checkout/CheckoutDialog.h"
#include "checkout/CheckoutHandover.h"
#include "gate/GateDesk.h"
#include "gate/TicketStore.h"
#include "shell/common/DataLabel.h"
#include "shell/common/Dialogs.h"
#include "support/WindowLayout.h"
#include "support/ZelvoraTest.h"

namespace zelvora::test {
namespace {

const QString kLongModel = "VW CONSTELLATION 24.280 CAMINHAO BASCULANTE TRACAO 6X4 AZUL";
const QString kLongestModel =
    "MERCEDES-BENZ SPRINTER 416 CDI FURGÃO TETO ALTO EXTRALONGO 2024 EDIÇÃO";
const QString kLongColour = "AZUL PERÓLA METÁLICO FOSCO COM FAIXAS LATERAIS PRATA";
const QString kLongName = "JOSÉ CARLOS DE ALBUQUERQUE MARANHÃO FERREIRA DOS SANTOS FILHO";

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

// The gate's windows and the checkout keep their size and their controls' places whatever the
// texts on file or typed: a model name of 59 or 70 characters on file, chosen, recorded in an
// entry or checked out, a monthly customer's long name, a long text for the yard's spaces leave
// the window as large as without them, the model box as wide as drawn, and the exit's plate box
// and ticket number (or the model register's button) where they were. A label showing such a text
// shows it cut within its box, the whole text in its tooltip. The model box's list shows the long
// model whole.
TEST_F(LongModelTest, WindowsKeepTheirSizeWhateverTheModels) {
    struct Case {
        const char* name;
        const char* window;
        bool onFile;                        // the long model is on file when it opens
        std::function<void(QWidget*)> act;  // then done on the window shown
        QStringList watched;                // controls that must stay where they are
        QMap<QString, QString> cut = {};    // labels showing a long text, and the text
        // Done on the window first opened, the layout it is measured against.
        std::function<void(QWidget*)> designedAct = nullptr;
    };
    const QStringList desk{"A10", "Command3", "A3", "N", "Command6"};
    const QStringList entry{"A10", "Command3", "Command5"};
    const QStringList checkout{"A10", "A9", "A2", "A4", "Text2", "TT", "Command2"};
    const QStringList panel{"Frame1", "m1", "m2", "m3", "Command11", "Grid3"};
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
        const auto ticket = TicketStore::load("00001");
        ASSERT_TRUE(ticket);
        EXPECT_EQ(ticket->model, kLongModel);
    };
    auto checkOut = [](const QString& model, const QString& colour) {
        return [model, colour](QWidget* window) {
            auto* dialog = qobject_cast<CheckoutDialog*>(window);
            ASSERT_NE(dialog, nullptr);
            CheckoutHandover h;
            h.ticket = "00007";
            h.storedPlate = "ABC1234";
            h.plate = "ABC-1234";
            h.model = model;
            h.colour = colour;
            h.entryTime = "08:15";
            h.exitTime = "10:30";
            h.stay = "02:15";
            h.entryDate = h.exitDate = "15/03/2026";
            h.days = "0";
            h.price = "12,50";
            h.dailyRate = "20,00";
            ASSERT_TRUE(dialog->fill(h));
            settle();
        };
    };
    auto monthlyCustomer = [](const QString& name) {
        return [name](QWidget* window) {
            exec("PLACA.MDB", "DELETE FROM PLACA");
            exec("CADA.mdb", "DELETE FROM CADA");
            exec("PLACA.MDB", "INSERT INTO PLACA (A1, A2, A3) VALUES (?, 'ABC1234', 'GOL')",
                 {name});
            exec("CADA.mdb", "INSERT INTO CADA (A1, a10, a17, a13) VALUES (?, '10', '150', '')",
                 {name});
            auto* plate = control<QLineEdit>(window, "A1");
            focus(plate);
            typeInto(plate, "ABC1234");
            press(plate, Qt::Key_Return);
            settle();
            ASSERT_TRUE(control<QWidget>(window, "Frame1")->isVisible());
        };
    };
    const QString longSpaces = "120 VAGAS COBERTAS, 40 DESCOBERTAS E 12 PARA MOTOS NO SUBSOLO";
    auto companySpaces = [&](QWidget* window) {
        exec("c15.mdb", "UPDATE c15 SET COMP = ?", {longSpaces});
        auto* gate = qobject_cast<GateDesk*>(window);
        ASSERT_NE(gate, nullptr);
        gate->load();
        settle();
    };
    const Case cases[] = {
        {"desk, long model on file", "ACESSO", true, nullptr, desk},
        {"desk, long model chosen", "ACESSO", true, choose, desk},
        {"desk, entry of a long model", "ACESSO", false, recordAtTheDesk, desk},
        {"desk, monthly customer of a long name",
         "ACESSO",
         false,
         monthlyCustomer(kLongName),
         desk + panel,
         {{"m1", kLongName}},
         monthlyCustomer("ANA")},
        {"desk, long text for the spaces",
         "ACESSO",
         false,
         companySpaces,
         desk + QStringList{"g1"},
         {{"g1", longSpaces}}},
        {"entry screen, long model on file", "entra", true, nullptr, entry},
        {"entry screen, long model chosen", "entra", true, choose, entry},
        {"checkout of a long model",
         "FEFE",
         false,
         checkOut(kLongestModel, kLongColour),
         checkout,
         {{"A10", kLongestModel}, {"A9", kLongColour}},
         checkOut("GOL", "Prata")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("CADA.mdb", "DELETE FROM FUN WHERE A1 = ?", {kLongModel});
        exec("CADA.mdb", "DELETE FROM PEDIDO");
        QWidget* window = open(c.window);
        ASSERT_NE(window, nullptr);
        settle();
        if (c.designedAct) c.designedAct(window);
        const WindowLayout designed = layoutOf(window, c.watched);
        window->close();
        settle();

        if (c.onFile) putLongModelOnFile();
        window = open(c.window);
        ASSERT_NE(window, nullptr);
        settle();
        if (c.act) c.act(window);
        const WindowLayout shown = layoutOf(window, c.watched);
        EXPECT_EQ(shown, designed)
            << "shown: " << describe(shown) << "\ndesigned: " << describe(designed);
        expectCutWithWholeTip(window, c.cut);

        if (c.onFile) {
            auto* models = control<QComboBox>(window, "A10");
            EXPECT_EQ(models->currentText(), c.act ? kLongModel : QString());
            models->showPopup();
            settle();
            expectListShowsItemsWhole(models);
            models->hidePopup();
            settle();
        }
        window->close();
        settle();
    }
}

}  // namespace
}  // namespace zelvora::test
