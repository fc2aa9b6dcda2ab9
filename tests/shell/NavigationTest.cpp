/*
 * Drives the main window the way an operator would, through menus, hot keys, picture buttons and
 * option windows, and checks which windows get asked for. An entry is a plain description that the
 * fixture turns into a real trigger, click or key press; the window registry then tells what was
 * requested. The guarded entries sit in one table, used both with a login and before any login.
 * Rights are never faked: an operator is saved in the store and logged in through the password
 * box. The remaining tests cover option windows, mouse-over pictures and link pictures.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QEnterEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "shell/MainWindow.h"
#include "core/Settings.h"
#include "shell/common/WindowRegistry.h"
#include "shell/operators/OperatorStore.h"
#include "shell/operators/PermissionLabels.h"
#include "support/ZelvoraTest.h"

using namespace zelvora;
namespace p = zelvora::permission;

namespace {

// A way into a window: a menu item (menu caption, item caption or empty for a menu of the bar), a
// hot key on the password box, a picture button, or an option of an option window.
struct Entry {
    // The kind decides how the other fields are read. Menu takes two captions, Picture takes the
    // button's object name in first, Option takes the window in first and the radio button in
    // second, and Key uses only key and modifiers.
    enum Kind { Menu, Key, Picture, Option } kind;
    QString first;
    QString second;
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;

    // Used as trace text, so that a failure inside a loop tells which entry was in use. A key adds
    // its code in hexadecimal: F4 gives "tecla 1000033". Modifiers are left out, so F1 and
    // Shift+F1 read the same.
    std::string describe() const {
        return (first + " " + second + (kind == Key ? QString::number(int(key), 16) : QString()))
            .toStdString();
    }
};

Entry menu(const QString& bar, const QString& item = {}) {
    return {Entry::Menu, bar, item};
}
// The word in first serves the trace text alone; use() does not read it for a key.
Entry key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    return {Entry::Key, "tecla", {}, k, m};
}
Entry picture(const QString& name) {
    return {Entry::Picture, name, {}};
}
Entry option(const QString& window, const QString& control) {
    return {Entry::Option, window, control};
}

// The padding and the bar belong to the caption and are handed to menuAction() as they stand, so
// they have to follow the captions of the main window.
const QString kCadastros = "Cadastros    |";
const QString kAcesso = "Acesso     |";
const QString kFinanceiro = "Financeiro  |";

// One row of the rights table: the label an operator needs, the entry to use and the name of the
// window that must then be requested.
struct Guarded {
    const char* label;
    Entry entry;
    const char* window;
};

// Every guarded entry with the label it needs. The price tables and agreements are crossed.
const std::vector<Guarded>& guardedEntries() {
    // Built on the first call and shared by the tests that walk it. A window reached in several
    // ways has one row for each way, so every path is checked for the same label. As an example of
    // the crossing, the "Tabelas" item needs "Cadastro de convênios" and opens "conve", while
    // "Convênios" needs "Cadastro de tabelas" and opens "convenio".
    static const std::vector<Guarded> entries = {
        {p::kOperators, menu(kCadastros, "Funcionários"), "funci"},
        {p::kOperators, option("opera3", "Option1"), "funci"},
        {p::kMonthlyCustomers, menu(kCadastros, "Mensalistas"), "CADASTRO"},
        {p::kMonthlyCustomers, option("opera3", "Option11"), "CADASTRO"},
        {"Cadastro de convênios", menu(kCadastros, "Tabelas"), "conve"},
        {"Cadastro de convênios", option("opera3", "Option2"), "conve"},
        {"Cadastro de tabelas", menu(kCadastros, "Convênios"), "convenio"},
        {"Cadastro de tabelas", option("opera3", "Option3"), "convenio"},
        {p::kSuppliers, menu(kCadastros, "Fornecedores"), "FORNE"},
        {p::kSuppliers, option("opera3", "Option4"), "FORNE"},
        {p::kGate, menu(kAcesso, "Entrada e Saída"), "ACESSO"},
        {p::kGate, option("opera5", "Option1"), "ACESSO"},
        {p::kCarWash, menu(kAcesso, "Lava Car"), "servico"},
        {p::kCarWash, option("opera5", "Option11"), "servico"},
        {p::kReceipt, menu(kFinanceiro, "Recibo"), "RECIBO"},
        {p::kReceipt, option("OPERA1", "Option1"), "RECIBO"},
        {p::kCashBook, menu(kFinanceiro, "Caixa"), "CAIXA"},
        {p::kCashBook, option("OPERA1", "Option2"), "CAIXA"},
        {p::kDayMovement, menu(kFinanceiro, "Movimento do dia"), "FECHAMENTO"},
        {p::kDayMovement, option("OPERA1", "Option3"), "FECHAMENTO"},
        {p::kBills, menu(kFinanceiro, "Contas a pagar"), "Contas"},
        {p::kBills, option("OPERA1", "Option5"), "Contas"},
        {p::kDueDates, menu(kFinanceiro, "Vencimento mensalistas"), "mensapes"},
        {p::kDueDates, option("OPERA1", "Option6"), "mensapes"},
        {p::kOperational, menu("Operacional   |"), "opera2"},
        {p::kOperational, key(Qt::Key_F4), "opera2"},
        {p::kOperational, picture("img_menu_6"), "opera2"},
    };
    return entries;
}

class NavigationTest : public test::ZelvoraTest {
  protected:
    // The base fixture has to be set up first, since open() comes from it. A failed assertion here
    // keeps the test body from running, so the tests use main without checking it again.
    void SetUp() override {
        ZelvoraTest::SetUp();
        main = qobject_cast<MainWindow*>(open("ini"));
        ASSERT_NE(main, nullptr);
        // Modal windows are closed at once; the test only records which ones were shown modal.
        WindowRegistry::instance().setModalHook([this](QDialog* dialog) {
            // The name is noted before the dialog is closed. Closing it from the hook matters
            // because nobody is there to answer a modal window, and the test would wait on it.
            shownModal << dialog->objectName();
            dialog->close();
        });
    }

    // Logs in an operator holding exactly these labels.
    void logInWith(const QStringList& granted) {
        // Each call saves the same name with the same password, so a later call replaces the
        // rights of the earlier one. Every label is written, with "Não" for the ones not granted,
        // so a refusal comes from the mark and not from an absent row.
        OperatorRecord record;
        record.name = "CASO";
        for (const QString& label : p::all())
            record.rights << OperatorRight{label, granted.contains(label) ? "Sim" : "Não"};
        ASSERT_EQ(OperatorStore::save(record, "caso"), OperatorStore::SaveResult::Saved);
        test::control<QLineEdit>(main, "A1")->setText("caso");
        main->login();
        // List comparison depends on order, so callers pass their labels in the order of p::all().
        // A failed assertion leaves only this helper, not the calling test.
        ASSERT_EQ(main->grantedLabels(), granted);
    }

    // Uses the entry and gives the windows it asked for.
    QStringList use(const Entry& entry) {
        auto& registry = WindowRegistry::instance();
        // The option window must be there before its button can be used. It is shown ahead of
        // clearRequests(), so its own opening is not counted among the windows the entry asked
        // for.
        if (entry.kind == Entry::Option) registry.show(entry.first);
        registry.clearRequests();
        switch (entry.kind) {
            case Entry::Menu: {
                QAction* action = main->menuAction(entry.first, entry.second);
                EXPECT_NE(action, nullptr);
                // EXPECT_NE does not stop the test, so the null check keeps a wrong caption from
                // ending in a crash.
                if (action) action->trigger();
                break;
            }
            case Entry::Key: {
                auto* box = test::control<QLineEdit>(main, "A1");
                // Hot keys are sent to the password box, which therefore gets the focus first.
                test::focus(box);
                test::press(box, entry.key, entry.modifiers);
                break;
            }
            case Entry::Picture:
                test::control<QPushButton>(main, entry.first)->click();
                break;
            case Entry::Option: {
                QWidget* window = registry.find(entry.first);
                // Choosing the option asks for nothing yet; Command1 is what carries it out.
                test::control<QRadioButton>(window, entry.second)->setChecked(true);
                test::control<QPushButton>(window, "Command1")->click();
                EXPECT_TRUE(registry.isLoaded(entry.first)) << "the option window stays open";
                break;
            }
        }
        // Lets pending events run before the requests are read, so that windows opened later than
        // the click are counted too.
        test::settle();
        return registry.requests();
    }

    // An empty name stands for "no window" and becomes an empty list, which is how the F5 row
    // below expects nothing to open.
    static QStringList only(const QString& window) {
        return window.isEmpty() ? QStringList() : QStringList{window};
    }

    MainWindow* main = nullptr;
    QStringList shownModal;
};

TEST_F(NavigationTest, GuardedEntryOpensItsWindowOnlyForItsExactLabel) {
    // Every entry is tried twice: with its label alone, which shows that the label is enough, and
    // with all the other labels, which shows that no other one can stand in for it.
    for (const Guarded& g : guardedEntries()) {
        SCOPED_TRACE(g.entry.describe() + " / " + g.label);
        logInWith({g.label});
        EXPECT_EQ(use(g.entry), only(g.window));

        QStringList others = p::all();
        others.removeAll(g.label);
        logInWith(others);
        EXPECT_EQ(use(g.entry), QStringList());
    }
    EXPECT_TRUE(shownModal.isEmpty()) << "every guarded entry opens modeless";
}

TEST_F(NavigationTest, BeforeAnyLoginOnlyTheUnguardedEntriesWork) {
    // Shift+F1 and Ctrl+F3 are expected to open the same windows as the bare keys, and F5 is
    // expected to open none.
    const std::vector<std::pair<Entry, QString>> unguarded = {
        {menu("Entrada    |"), "entra"},
        {key(Qt::Key_F1), "opera3"},
        {key(Qt::Key_F2), "opera5"},
        {key(Qt::Key_F3), "OPERA1"},
        {key(Qt::Key_F1, Qt::ShiftModifier), "opera3"},
        {key(Qt::Key_F3, Qt::ControlModifier), "OPERA1"},
        {picture("img_menu_1"), "opera3"},
        {picture("img_menu_3"), "opera5"},
        {picture("img_menu_4"), "OPERA1"},
        {option("opera3", "Option5"), "SERVI"},
        {key(Qt::Key_F5), ""},
    };
    for (const auto& [entry, window] : unguarded) {
        SCOPED_TRACE(entry.describe());
        EXPECT_EQ(use(entry), only(window));
    }
    // The option windows themselves open without a login, so for their rows the refusal comes only
    // when the option is confirmed.
    for (const Guarded& g : guardedEntries()) {
        SCOPED_TRACE(g.entry.describe());
        EXPECT_EQ(use(g.entry), QStringList());
    }
    EXPECT_EQ(main->operatorName(), "");
}

TEST_F(NavigationTest, LabelInOtherLetterCaseOpensNothing) {
    OperatorRecord record;
    record.name = "CASO";
    // Both rights are marked "Sim", so only the spelling of the labels can make the entries
    // refuse.
    record.rights = {{"cadastro de funcionários", "Sim"}, {"CAIXA", "Sim"}};
    ASSERT_EQ(OperatorStore::save(record, "caso"), OperatorStore::SaveResult::Saved);
    test::control<QLineEdit>(main, "A1")->setText("caso");
    main->login();
    EXPECT_EQ(use(menu(kCadastros, "Funcionários")), QStringList());
    EXPECT_EQ(use(menu(kFinanceiro, "Caixa")), QStringList());
}

TEST_F(NavigationTest, OperationalWindowOpensItsFourWindowsModalWithoutAFurtherCheck) {
    logInWith({p::kOperational});
    const std::vector<std::pair<QString, QString>> options = {
        {"Option1", "CADEMPE"}, {"Option4", "AUTO"}, {"Option5", "CONTRA1"}, {"Option3", "REPARA"}};
    for (const auto& [control, window] : options) {
        SCOPED_TRACE(control.toStdString());
        // The hook appends to this list, so it is emptied before each option to hold that option's
        // window alone.
        shownModal.clear();
        EXPECT_EQ(use(option("opera2", control)), only(window));
        // A request is recorded even for a window that is not registered. Such a window is never
        // shown, so there is no modal display to check.
        if (WindowRegistry::instance().isRegistered(window)) {
            EXPECT_EQ(shownModal, only(window));
        }
    }
}

TEST_F(NavigationTest, HiddenFourthOptionOfTheOperationalWindowIsReachedWithTheArrowKeys) {
    logInWith({p::kOperational});
    QWidget* window = open("opera2");
    auto* first = test::control<QRadioButton>(window, "Option1");
    EXPECT_TRUE(first->isChecked());
    EXPECT_TRUE(first->hasFocus());
    auto* fourth = test::control<QRadioButton>(window, "Option3");
    // The option's top left corner lies outside the window's area, so the mouse cannot be relied
    // on to reach it.
    EXPECT_FALSE(window->rect().contains(fourth->mapTo(window, QPoint(0, 0))));
    // Each press moves both focus and choice, so the focused widget is looked up anew every time.
    // Three steps lead from the first option to the fourth.
    for (int i = 0; i < 3; ++i) test::press(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_TRUE(fourth->isChecked());
    test::press(fourth, Qt::Key_Tab);
    auto* advance = test::control<QPushButton>(window, "Command1");
    EXPECT_TRUE(advance->hasFocus());
    // Drops the request left by opening "opera2", so only the one made by Return is compared.
    WindowRegistry::instance().clearRequests();
    test::press(advance, Qt::Key_Return);
    EXPECT_EQ(WindowRegistry::instance().requests(), QStringList({"REPARA"}));
}

TEST_F(NavigationTest, OptionWindowsOpenWithTheirFirstOptionAndComeBackAsLeft) {
    for (const char* name : {"opera3", "opera5", "OPERA1", "opera2"}) {
        QWidget* window = open(name);
        EXPECT_TRUE(test::control<QRadioButton>(window, "Option1")->isChecked()) << name;
    }
    QWidget* registers = WindowRegistry::instance().find("opera3");
    // The choice is changed but not confirmed. Asking for the window again with F1 must give back
    // the same widget with this choice, not a new one set to Option1.
    test::control<QRadioButton>(registers, "Option4")->setChecked(true);
    EXPECT_EQ(use(key(Qt::Key_F1)), QStringList({"opera3"}));
    EXPECT_EQ(WindowRegistry::instance().find("opera3"), registers);
    EXPECT_TRUE(test::control<QRadioButton>(registers, "Option4")->isChecked());
    EXPECT_EQ(registers->windowTitle(), "Menu Cadastros");
    test::press(test::control<QRadioButton>(registers, "Option4"), Qt::Key_Escape);
    test::settle();
    ASSERT_TRUE(WindowRegistry::instance().isLoaded("opera3")) << "Esc does not close it";
    EXPECT_TRUE(registers->isVisible());
    test::control<QPushButton>(registers, "Command11")->click();
    test::settle();
    EXPECT_FALSE(WindowRegistry::instance().isLoaded("opera3"));
}

TEST_F(NavigationTest, PictureButtonKeepsItsMouseOverPictureAndIgnoresAMissingOne) {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(file("servi2.jpg"), "JPG"));
    auto* service = test::control<QPushButton>(main, "img_menu_3");
    auto* registers = test::control<QPushButton>(main, "img_menu_1");
    // Only servi2.jpg was written, so one button finds its picture and the other does not. Both
    // get enter and leave, and the checks come after leave, which shows that the new picture
    // stays.
    for (QPushButton* button : {service, registers}) {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(button, &enter);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(button, &leave);
    }
    EXPECT_EQ(service->property("picture").toString(), "servi2.jpg");
    EXPECT_FALSE(service->icon().isNull());
    EXPECT_TRUE(registers->icon().isNull()) << "cada2.jpg is missing: the button stays as it was";
}

TEST_F(NavigationTest, LinkPicturesOpenOnlyWebAddressesFromTheSettings) {
    auto click = [this](const char* name) {
        QTest::mouseClick(test::control<QLabel>(main, name), Qt::LeftButton);
        test::settle();
    };
    click("Image10");
    // With nothing stored for this link, the default address is the one that opens.
    ASSERT_EQ(desktop.urls.size(), 1);
    EXPECT_EQ(desktop.urls[0], QUrl(Settings::defaultValue(Settings::kLinkVideoLessons)));

    // Only full http and https addresses may reach the desktop. Other schemes, an empty setting
    // and an address without a scheme must open nothing, even though the setting holds them.
    const std::vector<std::pair<QString, bool>> addresses = {{"https://exemplo.com.br/ajuda", true},
                                                             {"http://exemplo.com.br", true},
                                                             {"file:///etc/passwd", false},
                                                             {"javascript:alert(1)", false},
                                                             {"ftp://exemplo.com.br", false},
                                                             {"", false},
                                                             {"exemplo.com.br", false}};
    for (const auto& [address, opens] : addresses) {
        SCOPED_TRACE(address.toStdString());
        Settings::setValue(Settings::kLinkSite, address);
        // Emptied for each address, so the count is 0 or 1 for this click alone.
        desktop.urls.clear();
        click("Image17");
        EXPECT_EQ(desktop.urls.size(), opens ? 1 : 0);
        if (opens && !desktop.urls.isEmpty()) {
            EXPECT_EQ(desktop.urls[0], QUrl(address));
        }
    }
}

}  // namespace
