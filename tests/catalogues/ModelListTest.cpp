/*
 * Checks the list of vehicle model names, both in VehicleModels and through the window "CDFUN"
 * that adds and deletes them. The window also keeps the model box of "ACESSO", called the desk
 * here, in step, but only while that window is loaded. The tests therefore control when the desk
 * is loaded, change the list through the buttons, and compare both boxes with the stored names.
 */
#include <QComboBox>
#include <QPushButton>

#include "catalogues/VehicleModels.h"
#include "data/Database.h"
#include "shell/common/WindowRegistry.h"
#include "support/ZelvoraTest.h"

namespace zelvora {
namespace {

using namespace test;

// Keeps the order of the box, so comparisons also tell an appended name from a sorted list.
QStringList items(QComboBox* combo) {
    QStringList result;
    for (int i = 0; i < combo->count(); ++i) result << combo->itemText(i);
    return result;
}

class ModelListTest : public ZelvoraTest {
  protected:
    // Writes past the window, so no box is refreshed; call it before opening the window or desk
    // that should show the names. The result of add is ignored, so an empty or repeated name is
    // skipped silently.
    void store(const QStringList& names) {
        for (const QString& name : names) VehicleModels::add(name);
    }
    // Also sets box, which is null until this has run.
    QWidget* openModels() {
        QWidget* window = open("CDFUN");
        box = control<QComboBox>(window, "A1");
        return window;
    }
    void click(QWidget* window, const char* button) {
        control<QPushButton>(window, button)->click();
        settle();
    }
    // Loads the desk when it is not loaded yet. A test that needs it absent must ask isLoaded()
    // instead, since calling this would bring it in.
    QComboBox* deskModels() {
        QWidget* desk = WindowRegistry::instance().load("ACESSO");
        return desk ? desk->findChild<QComboBox*>("A10") : nullptr;
    }

    QComboBox* box = nullptr;
};

TEST_F(ModelListTest, NamesAreUniqueInAnyLetterCase) {
    EXPECT_EQ(VehicleModels::add("Gol"), VehicleModels::AddResult::Added);
    EXPECT_EQ(VehicleModels::add("GOL"), VehicleModels::AddResult::AlreadyStored);
    EXPECT_EQ(VehicleModels::add("gol"), VehicleModels::AddResult::AlreadyStored);
    EXPECT_EQ(VehicleModels::add(""), VehicleModels::AddResult::Empty);
    // The first spelling stays: adding "GOL" and "gol" was refused, so a lookup in any case
    // returns "Gol".
    EXPECT_EQ(VehicleModels::find("gOL"), QString("Gol"));
    EXPECT_TRUE(VehicleModels::remove("GOL"));
    EXPECT_FALSE(VehicleModels::remove("Gol"));
    EXPECT_TRUE(VehicleModels::names().isEmpty());
}

TEST_F(ModelListTest, AddingAStoredNameIsRefusedAndLeavingTheBoxTakesTheStoredForm) {
    store({"FIESTA", "Uno"});
    QWidget* window = openModels();
    EXPECT_EQ(items(box), (QStringList{"FIESTA", "Uno"}));
    focus(box);
    typeInto(box, "fiesta");
    // Moving the focus is what swaps in the stored spelling; click() alone would not take the
    // focus from the box.
    focus(control<QPushButton>(window, "Command1"));
    EXPECT_EQ(box->currentText(), "FIESTA");
    click(window, "Command1");
    EXPECT_EQ(dialogs.lastText(), "Este nome já está cadastrado [Verifique].");
    EXPECT_EQ(VehicleModels::names().size(), 2);
}

TEST_F(ModelListTest, AdditionsAppendToTheWindowAndTheLoadedDeskAndDeletionRefills) {
    store({"Uno"});
    // Loaded before the additions, so that they have to reach a desk already on screen.
    QComboBox* desk = deskModels();
    ASSERT_NE(desk, nullptr);
    EXPECT_EQ(items(desk), QStringList{"Uno"});

    QWidget* window = openModels();
    for (const char* name : {"Palio", "Corsa"}) {
        box->setEditText(name);
        click(window, "Command1");
        EXPECT_EQ(dialogs.lastText(), "Inclusão realizada.");
    }
    EXPECT_EQ(items(box), (QStringList{"Uno", "Palio", "Corsa"}));
    EXPECT_EQ(items(desk), (QStringList{"Uno", "Palio", "Corsa"}));

    // A deletion empties the desk's box, the model typed in it too, and lists in name order.
    desk->setEditText("Uno");
    // Lower case on purpose: the deletion has to find "Palio". The lists then change from Uno,
    // Palio, Corsa to Corsa, Uno.
    box->setEditText("palio");
    click(window, "Command3");
    EXPECT_EQ(dialogs.lastText(), "Operação realizada com sucesso.");
    EXPECT_EQ(box->currentText(), "");
    EXPECT_EQ(items(box), (QStringList{"Corsa", "Uno"}));
    EXPECT_EQ(items(desk), (QStringList{"Corsa", "Uno"}));
    EXPECT_EQ(desk->currentText(), "");
}

// A desk that was closed takes no more additions or deletions; one opened again lists them all.
TEST_F(ModelListTest, AClosedDeskIsNoLongerRefreshed) {
    QComboBox* desk = deskModels();
    ASSERT_NE(desk, nullptr);
    // The desk pointer is not used after this; the last check fetches the box of a newly loaded
    // desk.
    static_cast<FormWindow*>(desk->window())->unload();
    settle();
    ASSERT_FALSE(WindowRegistry::instance().isLoaded("ACESSO"));

    QWidget* window = openModels();
    box->setEditText("Kombi");
    click(window, "Command1");
    box->setEditText("Kombi");
    click(window, "Command3");
    box->setEditText("Gol");
    click(window, "Command1");
    // Must come before the next line, whose deskModels() loads the desk again. Kombi was added and
    // deleted meanwhile, so only Gol is left to show.
    EXPECT_FALSE(WindowRegistry::instance().isLoaded("ACESSO"));
    EXPECT_EQ(items(deskModels()), QStringList{"Gol"});
}

TEST_F(ModelListTest, WithoutTheDeskLoadedNothingIsRefreshedNorLoaded) {
    QWidget* window = openModels();
    EXPECT_EQ(box->count(), 0);
    box->setEditText("Kombi");
    click(window, "Command1");
    EXPECT_EQ(VehicleModels::names(), QStringList{"Kombi"});
    EXPECT_FALSE(WindowRegistry::instance().isLoaded("ACESSO"));

    // Deleting a name that is not stored says nothing; an empty box does nothing.
    dialogs.clear();
    box->setEditText("Fusca");
    click(window, "Command3");
    box->setEditText("");
    click(window, "Command1");
    click(window, "Command3");
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(VehicleModels::names(), QStringList{"Kombi"});

    // LIMPA empties the box and keeps the list.
    box->setEditText("Kombi");
    click(window, "Command2");
    EXPECT_EQ(box->currentText(), "");
    EXPECT_EQ(box->count(), 1);
}

}  // namespace
}  // namespace zelvora
