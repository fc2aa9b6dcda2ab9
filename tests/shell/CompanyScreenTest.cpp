/*
 * Drives the company screen, opened as "CADEMPE", with keys and clicks and compares what its boxes
 * show, what CompanyRecord::read() returns from c15.mdb, and which dialogs and quits were
 * recorded. SQL run before openScreen() changes what the screen loads; SQL run after it changes
 * what a save meets. A save that succeeds also ends the program, so quitCount separates success
 * (1) from a save that was refused or failed (0). Leaving a box matters as much as typing in it,
 * because the spaces and fee rules show their result only after the focus has moved on.
 */
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

#include "data/Database.h"
#include "shell/company/CompanyRecord.h"
#include "shell/company/CompanyScreen.h"
#include "support/HeldLock.h"
#include "support/OrdinaryUser.h"
#include "support/ZelvoraTest.h"

namespace zelvora::test {
namespace {

class CompanyScreenTest : public ZelvoraTest {
  protected:
    // The cast gives null both when no window opened and when it is of another class, so the tests
    // assert on the result before they use it.
    CompanyScreen* openScreen() { return qobject_cast<CompanyScreen*>(open("CADEMPE")); }
    QLineEdit* box(QWidget* w, const char* name) { return control<QLineEdit>(w, name); }
    // Goes through the button rather than save(), so a disabled button would save nothing here.
    void clickSave(QWidget* w) {
        QTest::mouseClick(control<QPushButton>(w, "Command16"), Qt::LeftButton);
        settle();
    }
    // Types into a box as the operator would: focus, select all, type, then leave for A1.
    void retype(QWidget* w, const char* name, const QString& text) {
        QLineEdit* field = box(w, name);
        focus(field);
        field->selectAll();
        // One character above 127 sends the whole text through insert(), which replaces the
        // selection just as typing does. The "Ã" in "SÃO" is enough.
        bool ascii = true;
        for (QChar c : text) ascii = ascii && c.unicode() < 128;
        // Typing an empty text would leave the selected one in place, so the selection is deleted
        // with a key.
        if (text.isEmpty())
            press(field, Qt::Key_Backspace);
        else if (ascii)
            typeInto(field, text);
        else
            field->insert(text);  // the test keyboard types ASCII only
        // When the box is A1 itself the focus stays where it is, so A1 is left only once a later
        // step moves on.
        focus(box(w, "A1"));
    }
};

// Nothing is written first: the expected texts are those of the company file the fixture supplies,
// and a change to that data has to be made here too.
TEST_F(CompanyScreenTest, LoadsTheRecordUnscrambledWithTheFocusInTheName) {
    CompanyScreen* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->windowTitle(), "Cadastro do Zelvora");
    EXPECT_EQ(box(screen, "A1")->text(), QString("ESTACIONAMENTO E LAVA-RÁPIDO MODELO"));
    EXPECT_EQ(box(screen, "A12")->text(), "(11) 3456-7890");
    EXPECT_EQ(box(screen, "A23")->text(), "12.345.678/0001-95");
    EXPECT_EQ(box(screen, "A9")->text(), QString("Rua das Acácias, 100 - Centro - São Paulo/SP"));
    EXPECT_EQ(control<QComboBox>(screen, "x1")->currentText(), "TRABALHA COM MENSALISTA");
    EXPECT_EQ(control<QComboBox>(screen, "Combo1")->currentText(), "USB");
    EXPECT_EQ(box(screen, "A5")->text(), "0,00");
    EXPECT_EQ(control<QTabWidget>(screen, "SSTab1")->currentIndex(), 0);
    EXPECT_TRUE(box(screen, "A1")->hasFocus());
}

TEST_F(CompanyScreenTest, SaveWritesEveryFieldScrambledAndEndsTheProgram) {
    CompanyScreen* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    retype(screen, "A1", "ESTACIONAMENTO SÃO JOÃO");
    retype(screen, "A12", "(21) 9876-5432");
    retype(screen, "A23", "Ñ-CNPJ çá");
    retype(screen, "A4", "24 horas");
    retype(screen, "A15", "LINHA DOIS");
    control<QComboBox>(screen, "x1")->setCurrentIndex(1);
    QComboBox* channel = control<QComboBox>(screen, "Combo1");
    focus(channel);
    // The typed channel has to replace "USB", not be added to it.
    channel->lineEdit()->selectAll();
    typeInto(channel, "lpt1");
    retype(screen, "x5", "123");
    clickSave(screen);

    EXPECT_EQ(dialogs.lastText(), "Operação realizada. O software será fechado.");
    EXPECT_EQ(desktop.quitCount, 1);
    const CompanyRecord saved = CompanyRecord::read();
    EXPECT_EQ(saved.name, QString("ESTACIONAMENTO SÃO JOÃO"));
    EXPECT_EQ(saved.phone, "(21) 9876-5432");
    EXPECT_EQ(saved.cnpj, QString("Ñ-CNPJ çá"));
    EXPECT_EQ(saved.openingHours, "24 horas");
    EXPECT_EQ(saved.noteLine2, "LINHA DOIS");
    EXPECT_EQ(saved.monthlySwitch, QString("NÃO TRABALHA COM MENSALISTA"));
    EXPECT_EQ(saved.printerChannel, "lpt1");  // as typed
    EXPECT_EQ(saved.fontSize, "12");          // two characters at most
    // This box was never touched, so the save must write back what was loaded.
    EXPECT_EQ(saved.address, QString("Rua das Acácias, 100 - Centro - São Paulo/SP"));
    // The identity fields are not stored in clear.
    EXPECT_NE(Database::open("c15.mdb").scalar("SELECT nome FROM c15").toString(), saved.name);
}

// The message gathers the refused characters of both boxes in one list: "Ł" and "ź" from A1, then
// the car from A4, shown whole although it takes two UTF-16 units. The "ó" of "Łódź" exists in
// Windows-1252 and is not named.
TEST_F(CompanyScreenTest, TextsWindows1252CannotHoldAreRefusedByName) {
    const CompanyRecord before = CompanyRecord::read();
    CompanyScreen* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    retype(screen, "A1", "Estacionamento Łódź");
    retype(screen, "A4", "24h 🚗");
    clickSave(screen);
    EXPECT_EQ(dialogs.lastText(),
              "Gravação não realizada: o cadastro não pode guardar os caracteres \"Ł\", \"ź\", "
              "\"🚗\". Troque-os e grave novamente.");
    EXPECT_EQ(desktop.quitCount, 0);
    EXPECT_TRUE(screen->isVisible());
    // One bad character stops the whole save. The stored name is unchanged, while the box keeps
    // the typed text so that it can be corrected.
    EXPECT_EQ(CompanyRecord::read().name, before.name);
    EXPECT_EQ(box(screen, "A1")->text(), QString("Estacionamento Łódź"));

    // Everything Windows-1252 holds is stored, a letter and its combining accent as one letter.
    retype(screen, "A1", QString("Caf") + QChar('e') + QChar(0x0301) + " € Ñ");
    // The car is still in A4 after the refusal, so this box has to be retyped as well or the
    // second save would be refused too.
    retype(screen, "A4", "24h");
    clickSave(screen);
    EXPECT_EQ(desktop.quitCount, 1);
    // Typed as "e" followed by U+0301, the letter comes back as the single character "é".
    EXPECT_EQ(CompanyRecord::read().name, QString("Café € Ñ"));
}

TEST_F(CompanyScreenTest, SpacesBoxTakesDigitsAndTurnsALoneZeroIntoTen) {
    struct Case {
        QString typed;
        QString stored;
    };
    // Only a text that is exactly "0" becomes "10": "00" and an empty box stay as they are. From
    // "4a.-5" the letter and the signs are dropped, which leaves "45".
    const Case cases[] = {
        {"0", "10"},
        {"00", "00"},
        {"", ""},
        {"4a.-5", "45"},
    };
    for (const Case& c : cases) {
        CompanyScreen* screen = openScreen();
        ASSERT_NE(screen, nullptr);
        retype(screen, "A10", c.typed);
        EXPECT_EQ(box(screen, "A10")->text(), c.stored) << c.typed.toStdString();
        EXPECT_EQ(screen->record().spaces, c.stored) << c.typed.toStdString();
        // Nothing was saved, so the next case opens a new screen on the same stored record.
        screen->close();
        settle();
    }
}

// The change from "0" to "10" belongs to entering and leaving the box. Loading a stored "0" and
// saving it must not trigger it, or a save made for another field would alter the spaces.
TEST_F(CompanyScreenTest, StoredZeroSpacesNeverEnteredStaysZero) {
    Database::open("c15.mdb").execute("UPDATE c15 SET COMP = '0'");
    CompanyScreen* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    clickSave(screen);
    EXPECT_EQ(CompanyRecord::read().spaces, "0");
}

TEST_F(CompanyScreenTest, FeeIsSavedAsTypedAndShownWithTwoDecimals) {
    CompanyScreen* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    retype(screen, "A5", "5");
    EXPECT_EQ(box(screen, "A5")->text(), "5,00");
    // The box and the record differ on purpose: the box shows "5,00" while the record holds the
    // "5" that was typed.
    EXPECT_EQ(screen->record().entryFee, "5");
    retype(screen, "A5", "");
    EXPECT_EQ(box(screen, "A5")->text(), "0,00");
    // The dot is taken as the decimal comma, then "x" and the second separator are dropped, which
    // gives "1234,57". The thousands dot is added for display only and is not in the stored value.
    retype(screen, "A5", "1234.5x,7");
    EXPECT_EQ(box(screen, "A5")->text(), "1.234,57");
    clickSave(screen);
    EXPECT_EQ(CompanyRecord::read().entryFee, "1234,57");
}

// A4 is on the first page and IE on the second, so Enter has to turn the page as well as move the
// focus. The last part closes the circle, from the second page back to A1 on the first.
TEST_F(CompanyScreenTest, EnterFollowsTheFocusOrderOntoTheSecondPage) {
    CompanyScreen* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    focus(box(screen, "A4"));
    press(box(screen, "A4"), Qt::Key_Return);
    EXPECT_TRUE(box(screen, "IE")->hasFocus());
    EXPECT_EQ(control<QTabWidget>(screen, "SSTab1")->currentIndex(), 1);
    focus(box(screen, "A11"));
    press(box(screen, "A11"), Qt::Key_Return);
    EXPECT_TRUE(control<QComboBox>(screen, "x1")->hasFocus());
    // Past the fee: the back button, the save button, the tabs, then the name again.
    focus(box(screen, "A5"));
    press(box(screen, "A5"), Qt::Key_Return);
    EXPECT_TRUE(control<QPushButton>(screen, "Command7")->hasFocus());
    press(control<QPushButton>(screen, "Command7"), Qt::Key_Tab);
    press(control<QPushButton>(screen, "Command16"), Qt::Key_Tab);
    // The tabs are reached through whatever widget holds the focus, since the test has no name for
    // that stop.
    press(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(box(screen, "A1")->hasFocus());
    EXPECT_EQ(control<QTabWidget>(screen, "SSTab1")->currentIndex(), 0);
}

TEST_F(CompanyScreenTest, EnterInTheBoxesThatIgnoreItNeitherSavesNorCloses) {
    CompanyScreen* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    for (const char* name : {"x1", "Combo1", "x5"}) {
        QWidget* field = control<QWidget>(screen, name);
        focus(field);
        press(field, Qt::Key_Return);
        EXPECT_TRUE(field->hasFocus()) << name;
    }
    // A save leaves a dialog behind and a close hides the window, so these three checks rule out
    // both.
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(desktop.quitCount, 0);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// Going back with a changed name neither saves it nor asks about it.
TEST_F(CompanyScreenTest, BackLeavesTheRecordAsItWas) {
    const CompanyRecord before = CompanyRecord::read();
    CompanyScreen* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    retype(screen, "A1", "OUTRO NOME");
    QTest::mouseClick(control<QPushButton>(screen, "Command7"), Qt::LeftButton);
    settle();
    EXPECT_EQ(CompanyRecord::read().name, before.name);
    EXPECT_EQ(desktop.quitCount, 0);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// "TALVEZ" matches no entry of the list, so the index is -1. Saving in that state has to keep the
// stored text instead of writing an empty choice.
TEST_F(CompanyScreenTest, UnknownMonthlySwitchIsKeptUnlessChosen) {
    Database::open("c15.mdb").execute("UPDATE c15 SET X1 = 'TALVEZ'");
    CompanyScreen* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(control<QComboBox>(screen, "x1")->currentIndex(), -1);
    clickSave(screen);
    EXPECT_EQ(CompanyRecord::read().monthlySwitch, "TALVEZ");
}

// A company file that lost its row (a repair kept what it could) is typed in again: the save
// makes the record the file's one row, scrambled as usual, and the next start reads it.
TEST_F(CompanyScreenTest, SaveOnAFileWithoutTheRowWritesTheRecordAsItsOneRow) {
    // Only the row goes; the table stays, so the screen opens with empty boxes and can still save.
    Database::open("c15.mdb").execute("DELETE FROM c15");
    CompanyScreen* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(box(screen, "A1")->text(), "");
    retype(screen, "A1", "ESTACIONAMENTO SÃO JOÃO");
    retype(screen, "A12", "(21) 9876-5432");
    retype(screen, "A23", "12.345.678/0001-95");
    retype(screen, "A9", "Rua Nova, 1");
    clickSave(screen);

    EXPECT_EQ(dialogs.lastText(), "Operação realizada. O software será fechado.");
    EXPECT_EQ(desktop.quitCount, 1);
    Database db = Database::open("c15.mdb");
    EXPECT_EQ(db.scalar("SELECT count(*) FROM c15").toInt(), 1);
    EXPECT_NE(db.scalar("SELECT nome FROM c15").toString(), QString("ESTACIONAMENTO SÃO JOÃO"));
    const CompanyRecord saved = CompanyRecord::read();
    EXPECT_EQ(saved.name, QString("ESTACIONAMENTO SÃO JOÃO"));
    EXPECT_EQ(saved.phone, "(21) 9876-5432");
    EXPECT_EQ(saved.cnpj, "12.345.678/0001-95");
    EXPECT_EQ(saved.address, "Rua Nova, 1");

    // Saved again, the one row is changed, not doubled.
    CompanyRecord again = saved;
    again.name = "OUTRO NOME";
    // Writes without the screen, from a record read after the first save. The row now exists, so
    // the count must stay at 1.
    again.write();
    EXPECT_EQ(db.scalar("SELECT count(*) FROM c15").toInt(), 1);
    EXPECT_EQ(CompanyRecord::read().name, "OUTRO NOME");
}

TEST_F(CompanyScreenTest, FailedSaveSaysSoAndKeepsTheProgramRunning) {
    CompanyScreen* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    // Dropped after the screen has loaded, so that the failure meets the save and not the reading.
    Database::open("c15.mdb").execute("DROP TABLE c15");
    clickSave(screen);
    EXPECT_TRUE(dialogs.lastText().startsWith("Operação não realizada."));
    EXPECT_EQ(desktop.quitCount, 0);
}

// A save the file refuses says why in one sentence, as every screen says it, naming the file: the
// system keeps it read-only, or another station holds it (its repair, a backup).
TEST_F(CompanyScreenTest, ARefusedSaveSaysWhyNamingTheFile) {
    struct Case {
        const char* what;
        bool asOrdinaryUser;
        bool held;
        const char* said;
    };
    const Case cases[] = {
        {"the system keeps the file read-only", true, false,
         "Operação não realizada: o sistema não permite gravar o arquivo c15.mdb. Peça essa "
         "permissão a quem administra este computador."},
        {"another station holds the file", false, true,
         "Operação não realizada: o arquivo c15.mdb está em uso por outra estação (um reparo ou "
         "uma cópia de segurança, por exemplo). Tente de novo em instantes."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CompanyScreen* screen = openScreen();
        ASSERT_NE(screen, nullptr);
        dialogs.clear();
        // Read-only permissions do not stop a superuser, so this case saves as an ordinary user.
        // The folder is opened to all first, so that the read-only bits set afterwards on c15.mdb
        // are the ones in force.
        if (c.asOrdinaryUser) {
            OrdinaryUser::openToAll(folder());
            QFile::setPermissions(file("c15.mdb"),
                                  QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
            OrdinaryUser user;
            if (!user.available()) continue;
            clickSave(screen);
        } else {
            // Lives until the end of this block, so it spans the click.
            HeldLock other(file("c15.mdb"), HeldLock::Hold::Writes);
            clickSave(screen);
        }
        // The texts are joined so that a second dialog would fail the comparison too.
        EXPECT_EQ(dialogs.texts().join(" | ").toStdString(), std::string(c.said));
        EXPECT_EQ(desktop.quitCount, 0);
        QFile::setPermissions(file("c15.mdb"), QFile::ReadOwner | QFile::WriteOwner);
        screen->close();
        settle();
    }
}

TEST_F(CompanyScreenTest, UnreadableRecordCannotBeOverwrittenWithEmptyBoxes) {
    ASSERT_TRUE(QFile::rename(file("c15.mdb"), file("c15.bak")));
    CompanyScreen* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(dialogs.lastText().startsWith("Não foi possível ler o cadastro da empresa."));
    EXPECT_FALSE(control<QPushButton>(screen, "Command16")->isEnabled());
    // Called directly because the button is disabled: the method itself must also refuse, or the
    // empty boxes would replace a record that could not be read.
    screen->save();
    EXPECT_EQ(desktop.quitCount, 0);
}

// Another station saved the company record after this screen read it: the save writes nothing,
// says so, keeps the program running and shows the record as stored, what was typed over it
// dropped; saved again from there, the record is this screen's and the program ends.
TEST_F(CompanyScreenTest, ARecordAnotherStationSavedMeanwhileIsNotOverwritten) {
    // A QPointer turns null if the save destroys the window, so the check after it fails cleanly
    // instead of using a deleted screen.
    QPointer<CompanyScreen> screen = openScreen();
    ASSERT_NE(screen, nullptr);
    const QString hours = CompanyRecord::read().openingHours;
    retype(screen, "A4", "24 horas");
    // The other station changes the font size and the address, not the opening hours typed here.
    // The save is refused all the same: a change anywhere in these columns counts, not just one in
    // the same field. "end" is quoted because it is an SQL keyword.
    exec("c15.mdb", "UPDATE c15 SET X5 = '12', \"end\" = 'Rua Nova, 1'");
    clickSave(screen);

    EXPECT_EQ(
        dialogs.texts(),
        QStringList{"O cadastro da empresa foi alterado em outra estação; nada foi gravado."});
    EXPECT_EQ(desktop.quitCount, 0);
    ASSERT_TRUE(screen && screen->isVisible());
    CompanyRecord stored = CompanyRecord::read();
    EXPECT_EQ(stored.openingHours, hours);
    EXPECT_EQ(stored.fontSize, "12");
    EXPECT_EQ(box(screen, "A4")->text(), hours);
    EXPECT_EQ(box(screen, "x5")->text(), "12");
    EXPECT_EQ(box(screen, "A9")->text(), "Rua Nova, 1");

    // The refusal reloaded the record, so this save starts from the other station's values and
    // keeps its "12" and "Rua Nova, 1" beside the new hours.
    retype(screen, "A4", "24 horas");
    clickSave(screen);
    EXPECT_EQ(dialogs.lastText(), "Operação realizada. O software será fechado.");
    EXPECT_EQ(desktop.quitCount, 1);
    stored = CompanyRecord::read();
    EXPECT_EQ(stored.openingHours, "24 horas");
    EXPECT_EQ(stored.fontSize, "12");
    EXPECT_EQ(stored.address, "Rua Nova, 1");
}

}  // namespace
}  // namespace zelvora::test
