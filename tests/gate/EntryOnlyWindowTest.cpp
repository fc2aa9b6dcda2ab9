#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "data/Database.h"
#include "gate/EntryOnlyWindow.h"
#include "gate/TicketStore.h"
#include "support/ZelvoraTest.h"

namespace zelvora::test {
namespace {

constexpr const char* kAskPrint = "Imprimir o controle de entrada agora?";

class EntryOnlyWindowTest : public ZelvoraTest {
  protected:
    void SetUp() override {
        ZelvoraTest::SetUp();
        // Inserted out of alphabetical order, so the first test can see that the window sorts its
        // models. The base SetUp has to run before this, as the databases come from it.
        Database::open("CADA.mdb").execute("INSERT INTO FUN (A1) VALUES ('GOL'), ('CIVIC')");
    }
    // The company's printer channel, font size and entry fee, as the screen reads them at load.
    void company(const QVariant& channel, const QVariant& fontSize, const QVariant& fee) {
        Database::open("c15.mdb").execute("UPDATE c15 SET X2 = ?, X5 = ?, A5 = ?",
                                          {channel, fontSize, fee});
    }
    // A function that returns a value cannot use the ASSERT macros, so a failed opening is
    // recorded here and the caller still receives a null pointer.
    EntryOnlyWindow* openScreen() {
        auto* screen = qobject_cast<EntryOnlyWindow*>(open(EntryOnlyWindow::kName));
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    // Types the plate and leaves the box for the model, then model and colour.
    void typeEntry(EntryOnlyWindow* w, const QString& plate, const QString& model = "GOL",
                   const QString& colour = "Preto") {
        auto* a1 = control<QLineEdit>(w, "A1");
        focus(a1);
        typeInto(a1, plate);
        // Leaving the box runs the plate check, which may fill in the model and colour. Both are
        // therefore set afterwards; set earlier, they could be overwritten by the check.
        press(a1, Qt::Key_Return);
        control<QComboBox>(w, "A10")->setEditText(model);
        control<QComboBox>(w, "A9")->setEditText(colour);
    }
    // Clicks "Grava Entrada" as the mouse does: the button takes the focus first.
    void grava(EntryOnlyWindow* w) { mouseClick(control<QPushButton>(w, "Command5")); }
    // A failed ASSERT leaves this helper but not the test that called it.
    static void menu(EntryOnlyWindow* w, const char* item) {
        QAction* action = w->findChild<QAction*>(item);
        ASSERT_NE(action, nullptr) << item;
        action->trigger();
        settle();
    }
    static QString text(EntryOnlyWindow* w, const char* box) {
        // Looks for a combo box first, so that A1, a line edit, and A9 and A10, both combos, can
        // be read through the same call.
        if (auto* combo = w->findChild<QComboBox*>(box)) return combo->currentText();
        return control<QLineEdit>(w, box)->text();
    }
    static int tickets() {
        return Database::open("CADA.mdb").scalar("SELECT count(*) FROM PEDIDO").toInt();
    }
};

TEST_F(EntryOnlyWindowTest, OpensWithItsListsAndCopiesTheCompanyFieldsOnce) {
    company("LPT1", "12", "5,00");
    EntryOnlyWindow* w = openScreen();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName(), "entra");
    EXPECT_EQ(w->windowTitle(), "Entrada de Veículos");
    EXPECT_EQ(QApplication::focusWidget(), control<QLineEdit>(w, "A1"));
    EXPECT_EQ(control<QLineEdit>(w, "A1")->maxLength(), 64);

    auto items = [](QComboBox* combo) {
        QStringList list;
        for (int i = 0; i < combo->count(); ++i) list << combo->itemText(i);
        return list;
    };
    EXPECT_EQ(items(control<QComboBox>(w, "A10")), (QStringList{"CIVIC", "GOL"}));
    // Unlike the models, the colours are expected in a fixed order that is not alphabetical.
    EXPECT_EQ(items(control<QComboBox>(w, "A9")),
              (QStringList{"Branco", "Azul", "Preto", "Verde", "Amarelo", "Marrom", "Cinza", "Beje",
                           "Vermelho", "Bordo", "Prata"}));
    // The lists are filled but nothing is preselected, so an entry does not take the first model
    // or colour by accident.
    EXPECT_EQ(text(w, "A10"), "");
    EXPECT_EQ(text(w, "A9"), "");
    EXPECT_EQ(control<QPushButton>(w, "Command5")->text(), "Grava Entrada");
    EXPECT_EQ(control<QPushButton>(w, "Command3")->toolTip(),
              "Clique aqui para cadastrar novos veículos.");
    auto* options = control<QMenu>(w, "cvb");
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->title(), "Opções");
    EXPECT_EQ(control<QAction>(w, "sdfsd")->text(), "Imprimir em laser");
    EXPECT_EQ(control<QAction>(w, "sdsd")->text(), "Relatório veículos no pátio");
    auto* timer = control<QTimer>(w, "Timer1");
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 500);

    const GatePrintContext c = w->printContext();
    EXPECT_EQ(c.companyName, "ESTACIONAMENTO E LAVA-RÁPIDO MODELO");
    EXPECT_EQ(c.phoneLine, "Tel: (11) 3456-7890");
    EXPECT_EQ(c.address, "Rua das Acácias, 100 - Centro - São Paulo/SP");
    EXPECT_EQ(c.note4, "OBRIGADO PELA PREFERENCIA");
    EXPECT_EQ(c.channel, "LPT1");
    EXPECT_EQ(c.fontSize, "12");
    EXPECT_EQ(c.entryFee, "5,00");
    EXPECT_EQ(c.operatorName, "");

    // Neither the company values nor the models are refreshed while the screen is open.
    company("USB", "9", "");
    Database::open("CADA.mdb").execute("INSERT INTO FUN (A1) VALUES ('UNO')");
    // The table now says USB with no fee, yet the context keeps LPT1 and 5,00, and the model list
    // keeps its two entries although a third was added.
    EXPECT_EQ(w->printContext().channel, "LPT1");
    EXPECT_EQ(w->printContext().entryFee, "5,00");
    EXPECT_EQ(control<QComboBox>(w, "A10")->count(), 2);
}

// The whole entry by keys: a lower-case plate, Enter along the boxes, the combos completing
// themselves, Enter on "Grava Entrada", Yes to the print question.
TEST_F(EntryOnlyWindowTest, EntryByKeysWritesPrintsAndClearsTheScreen) {
    company("LPT1", "9", "5,00");
    EntryOnlyWindow* w = openScreen();
    auto* a1 = control<QLineEdit>(w, "A1");
    auto* a10 = control<QComboBox>(w, "A10");
    auto* a9 = control<QComboBox>(w, "A9");
    auto* command5 = control<QPushButton>(w, "Command5");

    focus(a1);
    typeInto(a1, "abc-1234");
    press(a1, Qt::Key_Return);
    // Return moves the focus on, and leaving the box turns "abc-1234" into the form that is
    // stored.
    EXPECT_EQ(a1->text(), "ABC1234");
    ASSERT_EQ(QApplication::focusWidget(), a10);
    // One letter is enough, since GOL is the only model that starts with it; case does not matter.
    typeInto(a10, "g");
    EXPECT_EQ(a10->currentText(), "GOL");
    press(a10, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), a9);
    // Three letters are needed here: "pr" would fit both Preto and Prata.
    typeInto(a9, "pre");
    EXPECT_EQ(a9->currentText(), "Preto");
    press(a9, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), command5);
    // The answer has to be ready before the key, because the question opens and closes while the
    // key press is being handled.
    dialogs.answerYes();
    press(command5, Qt::Key_Return);

    EXPECT_EQ(dialogs.texts(), (QStringList{"Pagamento na entrada R$ :  5,00", kAskPrint}));
    const auto row = TicketStore::load("00001");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->plate, "ABC1234");
    EXPECT_EQ(row->model, "GOL");
    EXPECT_EQ(row->colour, "Preto");
    EXPECT_EQ(row->entryTime, "10:30");
    EXPECT_EQ(row->type, "0");
    EXPECT_EQ(row->amount, "5,00");
    EXPECT_EQ(row->operatorName, "");
    ASSERT_EQ(port.jobs.size(), 1);
    // The port receives raw bytes, so the control codes at the start of a line are part of the
    // comparison. The plate is stored as ABC1234 but printed as ABC-1234.
    EXPECT_TRUE(port.jobs[0].contains("\x1b\x12    NR: 00001\r\n"));
    EXPECT_TRUE(port.jobs[0].contains("\x1b\x12    PLACA: ABC-1234\r\n"));
    EXPECT_TRUE(port.jobs[0].contains("\x1b\x0f    COR........  Preto\r\n"));
    // Counts the line ends of the whole ticket, blank lines included, so a line added or lost
    // shows up even if its text is not compared.
    EXPECT_EQ(port.jobs[0].count("\r\n"), 32);
    // Cleared for the next vehicle.
    EXPECT_EQ(a1->text(), "");
    EXPECT_EQ(a10->currentText(), "");
    EXPECT_EQ(a9->currentText(), "");
    EXPECT_EQ(w->ticketNumber(), "");
    EXPECT_EQ(w->entryTime(), "");
    EXPECT_EQ(QApplication::focusWidget(), a1);
}

// After No the entry stays: a second press writes nothing and offers the print again, the laser
// ticket prints it whatever the channel; F1 or F3 start the next vehicle.
TEST_F(EntryOnlyWindowTest, EntryLeftShownIsWrittenOnceUntilTheNextVehicle) {
    company("LPT1", "", "5,00");
    EntryOnlyWindow* w = openScreen();
    typeEntry(w, "ABC1234");
    grava(w);
    EXPECT_EQ(w->ticketNumber(), "00001");
    EXPECT_EQ(w->entryTime(), "10:30");
    EXPECT_EQ(text(w, "A1"), "ABC1234");
    EXPECT_EQ(QApplication::focusWidget(), control<QPushButton>(w, "Command5"));

    dialogs.clear();
    // Two minutes pass so that a second recording would show itself by a time of 10:32. The time
    // must stay 10:30, with one ticket and one cash row.
    clock.advanceMinutes(2);
    grava(w);
    EXPECT_EQ(dialogs.texts(), QStringList{kAskPrint});
    EXPECT_EQ(tickets(), 1);
    EXPECT_EQ(Database::open("Caixa.Mdb").scalar("SELECT count(*) FROM Cada").toInt(), 1);
    EXPECT_EQ(w->entryTime(), "10:30");

    // The channel is LPT1, yet this menu item prints through the printer and leaves the port
    // unused.
    menu(w, "sdfsd");
    EXPECT_TRUE(port.jobs.isEmpty());
    ASSERT_EQ(printer.documents.size(), 1);
    EXPECT_TRUE(printer.lines().contains("    NR: 00001"));
    EXPECT_TRUE(printer.lines().contains("    RECEBEMOS R$: 5,00"));
    // The company's font size is empty, so the laser ticket falls back to 9 points.
    EXPECT_EQ(printer.documents[0].pages[0][0].points, 9);
    EXPECT_EQ(w->printContext().fontSize, "9");  // set once and kept
    EXPECT_EQ(w->ticketNumber(), "00001");       // the laser ticket clears nothing

    // After F1 or F3 the same plate is the next vehicle.
    for (const Qt::Key key : {Qt::Key_F1, Qt::Key_F3}) {
        SCOPED_TRACE(key == Qt::Key_F1 ? "F1" : "F3");
        auto* a9 = control<QComboBox>(w, "A9");
        // The key is pressed in the colour box, which shows that it works away from the plate box
        // and brings the focus back there.
        focus(a9);
        press(a9, key);
        EXPECT_EQ(text(w, "A1"), "");
        EXPECT_EQ(text(w, "A10"), "");
        EXPECT_EQ(text(w, "A9"), "");
        EXPECT_EQ(w->ticketNumber(), "");
        EXPECT_EQ(w->entryTime(), "");
        EXPECT_EQ(QApplication::focusWidget(), control<QLineEdit>(w, "A1"));
        // The plate equals the one just recorded. Had the key not cleared the shown entry, this
        // press would count as a repeat and write nothing.
        typeEntry(w, "ABC1234");
        grava(w);
    }
    // One ticket from the start and one after each of the two keys.
    EXPECT_EQ(tickets(), 3);
    EXPECT_EQ(w->ticketNumber(), "00003");
    press(control<QPushButton>(w, "Command5"), Qt::Key_F1);
    // Nothing on the screen: the laser ticket prints nothing.
    menu(w, "sdfsd");
    // Still the single document printed before the loop.
    EXPECT_EQ(printer.documents.size(), 1);
}

TEST_F(EntryOnlyWindowTest, AChangedPlateIsTheNextVehicle) {
    EntryOnlyWindow* w = openScreen();
    typeEntry(w, "ABC1234");
    grava(w);
    // The first entry is still shown and nothing clears it. The different plate alone makes the
    // next press write a second ticket.
    typeEntry(w, "XYZ9876");
    grava(w);
    EXPECT_EQ(tickets(), 2);
    EXPECT_EQ(w->ticketNumber(), "00002");
}

// A ticket that did not print keeps the entry on the screen; the next press prints it.
TEST_F(EntryOnlyWindowTest, FailedTicketKeepsTheEntryToBePrintedAgain) {
    company("LPT1", "9", "");
    EntryOnlyWindow* w = openScreen();
    typeEntry(w, "ABC1234");
    port.fail = true;
    dialogs.answerYes();
    grava(w);
    // The failure comes after the recording: the ticket has its number and stays on the screen, so
    // only the printing remains to be repeated.
    EXPECT_EQ(dialogs.texts(), (QStringList{kAskPrint, kPrintFailedMessage}));
    EXPECT_EQ(w->ticketNumber(), "00001");
    EXPECT_EQ(text(w, "A1"), "ABC1234");

    port.fail = false;
    dialogs.clear();
    dialogs.answerYes();
    grava(w);
    EXPECT_EQ(dialogs.texts(), QStringList{kAskPrint});
    EXPECT_EQ(tickets(), 1);
    ASSERT_EQ(port.jobs.size(), 1);
    EXPECT_TRUE(port.jobs[0].contains("    NR: 00001\r\n"));
    // Once the print has succeeded the screen is cleared, as after an entry that printed the first
    // time.
    EXPECT_EQ(w->ticketNumber(), "");
}

TEST_F(EntryOnlyWindowTest, TicketGoesToTheChannelCopiedAtTheOpening) {
    struct Case {
        QVariant channel;
        QVariant fontSize;
        int portJobs;
        int documents;
        QString fontAfter;
    };
    // LPT1 gives one port job and leaves the font size empty, since the default is filled in only
    // when a document is printed. USB gives one document, in 9 points without a size and in 11
    // when the company says 11. With an empty or NULL channel nothing is printed, even though the
    // answer was Yes.
    for (const Case& c : {Case{"LPT1", QVariant(), 1, 0, ""}, Case{"USB", QVariant(), 0, 1, "9"},
                          Case{"USB", "11", 0, 1, "11"}, Case{"", QVariant(), 0, 0, ""},
                          Case{QVariant(), QVariant(), 0, 0, ""}}) {
        SCOPED_TRACE(c.channel.toString().toStdString() + "/" +
                     c.fontSize.toString().toStdString());
        company(c.channel, c.fontSize, "");
        // Jobs and documents pile up in the fixture, so they are emptied for the counts to belong
        // to one case.
        port.jobs.clear();
        printer.documents.clear();
        EntryOnlyWindow* w = openScreen();
        typeEntry(w, "ABC1234");
        dialogs.answerYes();
        grava(w);
        EXPECT_EQ(port.jobs.size(), c.portJobs);
        EXPECT_EQ(printer.documents.size(), c.documents);
        if (c.documents > 0) {
            EXPECT_EQ(printer.documents[0].pages[0][0].points, c.fontAfter.toInt());
            EXPECT_TRUE(printer.lines().contains("    COR......  Preto"));
        }
        EXPECT_EQ(w->printContext().fontSize, c.fontAfter);
        // Printed or not, the screen is cleared for the next vehicle.
        EXPECT_EQ(w->ticketNumber(), "");
        EXPECT_EQ(text(w, "A1"), "");
        EXPECT_EQ(QApplication::focusWidget(), control<QLineEdit>(w, "A1"));
        // The channel is copied at the opening, so the window must be gone before the next case
        // for its own company values to be read.
        w->close();
        settle();
    }
}

TEST_F(EntryOnlyWindowTest, LeavingThePlateFillsModelAndColourAndAnnouncesMonthlyCustomers) {
    // Model and colour come from different places: the customer's CIVIC takes precedence over the
    // remembered Gol, while Azul is known from this row alone.
    Database::open("PLACAx.MDB").execute("INSERT INTO A1 VALUES ('ABC1234', 'Gol', 'Azul')");
    Database::open("PLACA.MDB")
        .execute("INSERT INTO PLACA (A1, A2, A3) VALUES ('JOÃO', 'ABC1234', 'CIVIC')");
    Database::open("CADA.mdb").execute("INSERT INTO CADA (A1, a13) VALUES ('JOÃO', 'Vaga 12')");
    const QStringList notices{"Aviso: Placa do mensalista: JOÃO", "Aviso: Obs.: Vaga 12"};
    EntryOnlyWindow* w = openScreen();
    auto* a1 = control<QLineEdit>(w, "A1");
    focus(a1);
    typeInto(a1, "abc1234");
    press(a1, Qt::Key_Tab);
    EXPECT_EQ(a1->text(), "ABC1234");
    EXPECT_EQ(text(w, "A10"), "CIVIC");
    EXPECT_EQ(text(w, "A9"), "Azul");
    EXPECT_EQ(dialogs.texts(), notices);

    // The check belongs to the plate typed: leaving the box again with the same plate repeats no
    // notice and keeps the model the operator chose since.
    control<QComboBox>(w, "A10")->setEditText("UNO");
    focus(a1);
    press(a1, Qt::Key_Tab);
    EXPECT_EQ(text(w, "A10"), "UNO");
    EXPECT_EQ(dialogs.texts(), notices);

    // Leaving the plate by clicking "Grava Entrada" checks it before the recording; the monthly
    // customer's vehicle is written as an hourly one.
    dialogs.clear();
    // Clearing the screen also forgets which plate was checked; without it the same plate could
    // pass without its notices.
    w->limpa();
    focus(a1);
    typeInto(a1, "abc1234");
    grava(w);
    // The notices stand before the print question because the click takes the focus from the plate
    // box, and so runs the check, before the button acts.
    EXPECT_EQ(dialogs.texts(), notices + QStringList{kAskPrint});
    const auto row = TicketStore::load("00001");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->model, "CIVIC");
    EXPECT_EQ(row->colour, "Azul");
    // The type is that of an hourly entry, and the monthly table checked below stays empty.
    EXPECT_EQ(row->type, "0");
    EXPECT_EQ(Database::open("mensa.MDB").scalar("SELECT count(*) FROM cada").toInt(), 0);
}

// What the operator does on the entry-only screen, one step of a sequence.
enum class EntryStep {
    TypeJoao,     // the plate box emptied and JOÃO's plate typed (the focus must be there)
    TypeMaria,    // MARIA's plate typed the same way
    LeaveByTab,   // Tab in the plate box
    BackByClick,  // a click on the plate box
    F1,           // the screen cleared for the next vehicle
    Grava,        // a click on "Grava Entrada", the ticket not printed
};

struct EntryNoticeCase {
    const char* name;
    // Run in order on one open window, so each step starts from the focus and texts that the step
    // before it left.
    std::vector<EntryStep> steps;
    QStringList notices;  // the monthly notices and notes shown, in order
};

// Lets GoogleTest name the case in its messages instead of dumping the struct's bytes.
void PrintTo(const EntryNoticeCase& c, std::ostream* os) {
    *os << c.name;
}

class EntryOnlyNoticeTest : public EntryOnlyWindowTest,
                            public ::testing::WithParamInterface<EntryNoticeCase> {};

TEST_P(EntryOnlyNoticeTest, TheNoticeBelongsToThePlateTyped) {
    Database::open("PLACA.MDB")
        .execute(
            "INSERT INTO PLACA (A1, A2, A3) VALUES ('JOÃO', 'ABC1234', 'CIVIC'), "
            "('MARIA', 'XYZ9876', 'UNO')");
    Database::open("CADA.mdb").execute("INSERT INTO CADA (A1, a13) VALUES ('JOÃO', 'Vaga 12')");
    EntryOnlyWindow* w = openScreen();
    auto* a1 = control<QLineEdit>(w, "A1");
    focus(a1);
    for (const EntryStep step : GetParam().steps) {
        // A scoped enum has no stream output, so the trace shows the step's position in the enum:
        // 0 for TypeJoao, 5 for Grava.
        SCOPED_TRACE(int(step));
        switch (step) {
            case EntryStep::TypeJoao:
            case EntryStep::TypeMaria:
                ASSERT_EQ(QApplication::focusWidget(), a1);
                // The box is emptied by keys, as an operator would do it, so that typing the same
                // plate again is a real edit. This is what separates RetypeTheSamePlate, with its
                // notices shown twice, from merely leaving the box again.
                press(a1, Qt::Key_A, Qt::ControlModifier);
                press(a1, Qt::Key_Delete);
                typeInto(a1, step == EntryStep::TypeJoao ? "abc1234" : "xyz9876");
                break;
            case EntryStep::LeaveByTab:
                ASSERT_EQ(QApplication::focusWidget(), a1);
                press(a1, Qt::Key_Tab);
                break;
            case EntryStep::BackByClick:
                mouseClick(a1);
                break;
            case EntryStep::F1:
                // Sent to whichever control has the focus, since the steps before may have left
                // the plate box.
                press(QApplication::focusWidget(), Qt::Key_F1);
                break;
            case EntryStep::Grava:
                grava(w);
                break;
        }
    }
    // Recording also brings up the print question. Only texts that start with "Aviso: " are kept,
    // so that question does not disturb the comparison.
    QStringList notices;
    for (const QString& shown : dialogs.texts())
        if (shown.startsWith("Aviso: ")) notices << shown;
    // Joined into one standard string, so that a mismatch is printed as readable text.
    EXPECT_EQ(notices.join(" | ").toStdString(), GetParam().notices.join(" | ").toStdString());
}

const QString kJoao = "Aviso: Placa do mensalista: JOÃO";
const QString kJoaoNote = "Aviso: Obs.: Vaga 12";
const QString kMaria = "Aviso: Placa do mensalista: MARIA";
using E = EntryStep;

// What counts is whether the plate was edited or cleared since its last check, not whether the
// text differs. Going back by a click and leaving again adds nothing, even after a recording.
// Typing the same plate again, or F1 and then the same plate, shows both JOÃO texts a second time.
// MARIA has no note in CADA, so her plate adds a single text.
INSTANTIATE_TEST_SUITE_P(
    Sequences, EntryOnlyNoticeTest,
    ::testing::Values(
        EntryNoticeCase{"LeaveTheSamePlateAgain",
                        {E::TypeJoao, E::LeaveByTab, E::BackByClick, E::LeaveByTab},
                        {kJoao, kJoaoNote}},
        EntryNoticeCase{"RecordedThenLeaveTheSamePlateAgain",
                        {E::TypeJoao, E::LeaveByTab, E::Grava, E::BackByClick, E::LeaveByTab},
                        {kJoao, kJoaoNote}},
        EntryNoticeCase{"RetypeTheSamePlate",
                        {E::TypeJoao, E::LeaveByTab, E::BackByClick, E::TypeJoao, E::LeaveByTab},
                        {kJoao, kJoaoNote, kJoao, kJoaoNote}},
        EntryNoticeCase{"ClearedThenTheSamePlate",
                        {E::TypeJoao, E::LeaveByTab, E::F1, E::TypeJoao, E::LeaveByTab},
                        {kJoao, kJoaoNote, kJoao, kJoaoNote}},
        EntryNoticeCase{"AnotherPlate",
                        {E::TypeJoao, E::LeaveByTab, E::BackByClick, E::TypeMaria, E::LeaveByTab},
                        {kJoao, kJoaoNote, kMaria}}),
    [](const ::testing::TestParamInfo<EntryNoticeCase>& info) { return info.param.name; });

TEST_F(EntryOnlyWindowTest, F7HandsTheVehicleToTheCarWashAndCloses) {
    EntryOnlyWindow* w = openScreen();
    typeEntry(w, "ABC1234", "GOL");
    QString plate;
    QString model;
    // Registered before F7 is pressed, because a modal dialog keeps control until it closes and
    // its boxes can be read only while it is open.
    onModal([&](QDialog* order) {
        EXPECT_EQ(order->objectName(), "servico");
        plate = control<QLineEdit>(order, "R5")->text();
        model = control<QComboBox>(order, "R6")->currentText();
    });
    // A QPointer turns null when its object is destroyed, so this shows that the window was
    // deleted and not merely hidden.
    QPointer<EntryOnlyWindow> alive(w);
    auto* a9 = control<QComboBox>(w, "A9");
    focus(a9);
    press(a9, Qt::Key_F7);
    settle();
    EXPECT_EQ(plate, "ABC1234");
    EXPECT_EQ(model, "GOL");
    EXPECT_TRUE(alive.isNull());
    // Handing the vehicle over is not an entry: no ticket is written.
    EXPECT_EQ(tickets(), 0);

    // F7 from the plate box of a monthly customer: the window closes without the plate check's
    // notices (the box was never left).
    Database::open("PLACA.MDB")
        .execute("INSERT INTO PLACA (A1, A2, A3) VALUES ('JOÃO', 'XYZ9876', 'CIVIC')");
    dialogs.clear();
    w = openScreen();
    alive = w;
    auto* a1 = control<QLineEdit>(w, "A1");
    focus(a1);
    typeInto(a1, "XYZ9876");
    // The handler set above serves this dialog too and overwrites the plate it read earlier. The
    // key is pressed while the focus is still in the plate box, so the typed text must reach the
    // order without the check having run.
    press(a1, Qt::Key_F7);
    settle();
    EXPECT_EQ(plate, "XYZ9876");
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(dialogs.texts(), QStringList());
}

TEST_F(EntryOnlyWindowTest, F5DoesNothingAndTheModelButtonShowsTheRegisterModal) {
    EntryOnlyWindow* w = openScreen();
    typeEntry(w, "ABC1234");
    auto* a10 = control<QComboBox>(w, "A10");
    focus(a10);
    press(a10, Qt::Key_F5);
    // Neither the focus nor the plate moves, so the key has no visible effect here.
    EXPECT_EQ(QApplication::focusWidget(), a10);
    EXPECT_EQ(text(w, "A1"), "ABC1234");

    QStringList shown;
    onModal([&](QDialog* dialog) { shown << dialog->objectName(); });
    control<QPushButton>(w, "Command3")->click();
    settle();
    EXPECT_EQ(shown, QStringList{"CDFUN"});
    // Already open beside the screen, the register is brought forward instead.
    QWidget* models = WindowRegistry::instance().show("CDFUN");
    ASSERT_NE(models, nullptr);
    control<QPushButton>(w, "Command3")->click();
    settle();
    EXPECT_EQ(shown, QStringList{"CDFUN"});
    EXPECT_TRUE(models->isVisible());
}

TEST_F(EntryOnlyWindowTest, ClockDatesTheEntryWrittenAfterMidnight) {
    clock.set(2026, 3, 15, 23, 59);
    EntryOnlyWindow* w = openScreen();
    EXPECT_EQ(w->today(), QDate(2026, 3, 15));
    clock.set(2026, 3, 16, 0, 1);
    // Called directly instead of waiting for the 500 ms timer. The window holds its date between
    // ticks, so without this call it would still have the 15th.
    w->tick();
    EXPECT_EQ(w->today(), QDate(2026, 3, 16));
    typeEntry(w, "ABC1234");
    grava(w);
    const auto row = TicketStore::load("00001");
    ASSERT_TRUE(row);
    // Date and time must both belong to the new day: 16/03/2026 goes with 00:01.
    EXPECT_EQ(row->date, "16/03/2026");
    EXPECT_EQ(row->entryTime, "00:01");
}

// The main window's "Entrada    |" opens the screen with nobody logged in; the entry then carries
// no operator.
TEST_F(EntryOnlyWindowTest, OpensFromTheMainWindowWithoutALogin) {
    company("USB", "9", "5,00");
    QWidget* main = WindowRegistry::instance().show("ini");
    ASSERT_NE(main, nullptr);
    control<QAction>(main, "Entrada")->trigger();
    settle();
    auto* w = WindowRegistry::instance().find<EntryOnlyWindow>(EntryOnlyWindow::kName);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    // The window was opened by a menu action and not by openScreen, so it is made active before
    // keys are sent to it.
    activate(w);
    typeEntry(w, "ABC1234");
    grava(w);
    EXPECT_EQ(Database::open("CADA.mdb").scalar("SELECT ope FROM PEDIDO").toString(), "");
    const auto cash = Database::open("Caixa.Mdb").first("SELECT X1 FROM Cada");
    ASSERT_TRUE(cash);
    EXPECT_EQ(cash->value("X1"), "");
    // The text comparison alone could not tell an empty operator from a missing one; the column
    // has to hold an empty text and not NULL.
    EXPECT_FALSE(cash->isNull("X1"));
}

}  // namespace
}  // namespace zelvora::test
