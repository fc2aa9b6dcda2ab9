/*
 * Exercises the small helpers behind the forms: key filters, document and date checks, the guard
 * around a piece of work, grid stripes and combo completion. A key filter answers with the key to
 * let it through or with 0 to swallow it, while the handlers that take the key by reference set it
 * to 0 once they have dealt with it. Tests on the RoutinesTest fixture also look at the messages
 * gathered in `dialogs`, or work on the data files found through `file()`; the plain ones call a
 * helper and look only at its result or its widget.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTableWidget>
#include <functional>

#include "core/Money.h"
#include "data/DbError.h"
#include "shell/common/Guard.h"
#include "shell/common/Routines.h"
#include "support/DamagedPage.h"
#include "support/OrdinaryUser.h"
#include "support/ZelvoraTest.h"

using namespace zelvora;

namespace {

class RoutinesTest : public test::ZelvoraTest {};

TEST(FilterAmountKey, AdmitsOnlyAnAmountAsPeopleWriteIt) {
    struct Case {
        const char* text;
        int key;
        int expected;
        // Rows that give no caret position pass -1, which is answered as a caret at the end of the
        // text.
        int at = -1;
    };
    // The last three rows put the key inside "1250,00": a dot at 1 makes "1.250,00", a dot at 5
    // would make "1250,.00", and a comma at 2 would make "12,50,00" with two commas.
    const Case cases[] = {
        {"", '5', '5'},
        {"", 'a', 0},
        {"", '-', 0},
        {"", ' ', 0},
        {"", kKeyEnter, 0},
        {"1,", kKeyBackspace, kKeyBackspace},
        {"12,50", kKeyDelete, kKeyDelete},
        {",", '9', '9'},
        // One decimal comma, after a plain or a grouped integer part.
        {"12", ',', ','},
        {"12,5", ',', 0},
        {"1.250", ',', ','},
        {"1.250.000", ',', ','},
        {"1.25", ',', 0},
        {"12.5", ',', 0},
        // A full stop stays a full stop: a thousands dot or the keypad's decimal point.
        {"12", '.', '.'},
        {"1.250", '.', '.'},
        {"", '.', '.'},
        {"12,5", '.', 0},
        {"12.5", '.', 0},
        {"1.2500", '.', 0},
        // Where the caret is counts: a dot into "1250,00" after the 1 groups the thousands.
        {"1250,00", '.', '.', 1},
        {"1250,00", '.', 0, 5},
        {"1250,00", ',', 0, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FilterAmountKey(c.text, c.key, c.at), c.expected)
            << c.text << " key " << c.key << " at " << c.at;
}

// Typed key by key from an empty box, as the box's key handler filters them.
TEST(FilterAmountKey, AnAmountTypedKeyByKeyIsReadWhole) {
    // A dot before exactly three digits groups thousands, so "1.000" is 100000 cents. After a lone
    // zero it is a decimal point instead: "0.500" is 50 cents.
    const std::pair<const char*, qint64> cases[] = {
        {"1.250,00", 125000}, {"1.250.000,50", 125000050},
        {"35.5", 3550},       {"18.35", 1835},
        {"1.000", 100000},    {"0.500", 50},
        {"12,5", 1250},       {"1250", 125000},
    };
    for (const auto& [typed, cents] : cases) {
        QString text;
        for (QChar c : QString(typed)) {
            const int key = FilterAmountKey(text, c.unicode());
            if (key) text += QChar(char16_t(key));
        }
        // A swallowed key is missing from the text, so this catches it even where the shortened
        // text would still parse as an amount.
        EXPECT_EQ(text, typed);
        EXPECT_EQ(Money::parse(text), Money::fromCents(cents)) << typed;
    }
}

// The overload that takes the box judges the key against the text that would remain, at the box's
// own caret. With all of "12,50" selected nothing remains and a comma may start afresh; with only
// "12" selected ",50" remains, and a dot before it is refused.
TEST(FilterAmountKey, TheSelectionAboutToBeReplacedIsNotLookedAt) {
    QLineEdit box("12,50");
    box.selectAll();
    EXPECT_EQ(FilterAmountKey(&box, ','), ',');
    box.setSelection(0, 2);  // "12" selected, the comma stays
    EXPECT_EQ(FilterAmountKey(&box, '.'), 0);
    box.deselect();
    EXPECT_EQ(FilterAmountKey(&box, ','), 0);
    box.setText("1250,00");
    box.setCursorPosition(1);
    EXPECT_EQ(FilterAmountKey(&box, '.'), '.');
}

TEST(FilterDigitKey, AdmitsDigitsAndTheEditingKeys) {
    // Enter passes here, although FilterAmountKey swallows it.
    const std::pair<int, int> cases[] = {
        {'7', '7'},
        {'a', 0},
        {',', 0},
        {'-', 0},
        {' ', 0},
        {kKeyBackspace, kKeyBackspace},
        {kKeyDelete, kKeyDelete},
        {kKeyEnter, kKeyEnter},
        {9, 9},
    };
    for (const auto& [key, expected] : cases) EXPECT_EQ(FilterDigitKey(key), expected) << key;
    EXPECT_EQ(digitsOf("123.456.789-01"), "12345678901");
    EXPECT_EQ(digitsOf("__/__/____"), "");
}

TEST_F(RoutinesTest, CpfAndCnpjCheckDigits) {
    struct Case {
        bool (*check)(const QString&);
        const char* text;
        bool expected;
    };
    // The first number worked through: 5, 2, 9, 9, 8, 2, 2, 4, 7 times the weights 10 down to 2
    // add up to 295, which leaves 9 modulo 11, so the first check digit is 11 - 9 = 2. With that
    // digit added and weights 11 down to 2 the sum is 347, which leaves 6 and gives 5.
    const Case cases[] = {
        {CheckCpf, "529982247-25", true},      {CheckCpf, "529982247-26", false},
        {CheckCpf, "111444777-35", true},      {CheckCpf, "529982247-2X", false},
        {CheckCnpj, "11222333/0001-81", true}, {CheckCnpj, "11222333/0001-80", false},
        {CheckCnpj, "12345678/0001-95", true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.check(c.text), c.expected) << c.text;
    // The "2X" row fails as a plain mismatch: a letter among the check digits raises no message,
    // unlike a gap in the digits before them.
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(RoutinesTest, CpfWithPlaceholderShowsTheConversionErrorAndGivesNothing) {
    EXPECT_FALSE(CheckCpf("5299 2247-25"));
    EXPECT_FALSE(CheckCnpj("1122233_/0001-81"));
    // An assertion rather than an expectation, because the next line indexes the list. Each of the
    // two calls shows its own message.
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown()[0].text, "Tipo incompatível");
}

TEST_F(RoutinesTest, ADocumentByItsDigitsIsACpfOrACnpjWithRightCheckDigits) {
    // The length must be 11 or 14 and punctuation is not stripped. The row ending in an
    // Arabic-Indic five has the right length and value, and QChar::isDigit would accept that
    // character, so the check has to insist on ASCII digits.
    const std::pair<const char*, bool> cases[] = {
        {"52998224725", true},     {"52998224724", false},    {"11222333000181", true},
        {"11222333000180", false}, {"5299822472", false},     {"", false},
        {"5299822472٥", false},    {"529.982.247-25", false},
    };
    for (const auto& [digits, valid] : cases)
        EXPECT_EQ(ValidCpfOrCnpj(QString::fromUtf8(digits)), valid) << digits;
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(RoutinesTest, ADateBoxHoldsAWholeRealDayOrNone) {
    QLineEdit box;
    // With this mask setText fills the digits in around the slashes, so "15032026" becomes
    // "15/03/2026", and "1503" leaves the year blank. QDate() in the table stands for no valid
    // day, as for 31 February.
    box.setInputMask("99/99/9999;_");
    const std::pair<const char*, QDate> cases[] = {
        {"15032026", QDate(2026, 3, 15)},
        {"29022028", QDate(2028, 2, 29)},
        {"31022026", QDate()},
        {"1503", QDate()},
        {"", QDate()},
    };
    for (const auto& [typed, date] : cases) {
        box.setText(typed);
        EXPECT_EQ(DateInBox(&box), date) << typed;
    }
    QLineEdit plain;
    plain.setText("15/03/2026");
    EXPECT_EQ(DateInBox(&plain), QDate(2026, 3, 15));
    plain.setText("١٥/٠٣/٢٠٢٦");  // digits of another script are not a date
    EXPECT_FALSE(DateInBox(&plain).isValid());
}

TEST_F(RoutinesTest, TheGuardReportsFailuresAndRefusals) {
    QWidget window;
    QLineEdit* box = new QLineEdit(&window);
    // The refusal thrown below carries this name, and the guard finds the box to focus by it among
    // the window's children.
    box->setObjectName("D3");
    test::activate(&window);
    EXPECT_TRUE(guarded([] {}));
    EXPECT_FALSE(guarded([] { throw DbError(DbError::Kind::Other, "falha"); }, "Contas"));
    EXPECT_FALSE(guarded([] { throw Refused(kInvalidDateMessage, "D3"); }, {}, &window));
    // The quiet form returns false without a message, which is why three failures and a refusal
    // leave only two dialogs.
    EXPECT_FALSE(guardedQuietly([] { throw DbError(DbError::Kind::Other, "falha"); }));
    ASSERT_EQ(dialogs.shown().size(), 2);
    // The error's own text, "falha", is not shown to the operator; the general sentence takes its
    // place, under the caption given to the guard.
    EXPECT_EQ(dialogs.shown()[0].text, "Operação não realizada.");
    EXPECT_EQ(dialogs.shown()[0].caption, "Contas");
    EXPECT_EQ(dialogs.shown()[1].text, kInvalidDateMessage);
    EXPECT_EQ(QApplication::focusWidget(), box);
}

// A data file that fails a screen is named with what to do: one found damaged (repaired from
// "Manutenção"), the very file of several a statement went through; one the system does not let
// be written.
TEST_F(RoutinesTest, TheGuardNamesADamagedFileAndOneTheSystemDoesNotLetBeWritten) {
    const QString damagedCash =
        "Operação não realizada: o arquivo Caixa.Mdb está danificado. Repare-o em \"Manutenção "
        "nos dados\", a opção 04 do \"Menu Operacional\": o reparo guarda os registros que ainda "
        "podem ser lidos.";
    struct Case {
        const char* what;
        const char* damaged;  // the file whose top page of `page` is overwritten ("": none)
        const char* page;
        std::function<void()> work;
        QString said;
    };
    const Case cases[] = {
        {"the cash book read on its own", "Caixa.Mdb", "Cada",
         [] { Database::open("Caixa.Mdb").select("SELECT * FROM Cada"); }, damagedCash},
        {"the cash book read through the tickets' connection", "Caixa.Mdb", "Cada",
         [] {
             // The connection belongs to CADA.mdb and reads it without trouble first, so naming
             // the file that was opened would be wrong here. The next case turns this round: the
             // attached file is sound and the opened one is damaged.
             Database db = Database::open("CADA.mdb");
             db.attach("Caixa.Mdb", "cx");
             db.select("SELECT * FROM PEDIDO");
             db.select("SELECT * FROM cx.Cada");
         },
         damagedCash},
        {"the tickets read with the cash book attached", "CADA.mdb", "PEDIDO",
         [] {
             Database db = Database::open("CADA.mdb");
             db.attach("Caixa.Mdb", "cx");
             db.select("SELECT * FROM PEDIDO");
         },
         QString(damagedCash).replace("Caixa.Mdb", "CADA.mdb")},
        {"a file the engine cannot read, named by nobody", "", "",
         [] { throw DbError(DbError::Kind::Damaged, "malformed"); }, kNotDoneMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file's bytes before the damage, written back at the end of the round so that the
        // next case meets only its own damaged file.
        QByteArray sound;
        if (*c.damaged) {
            QFile in(file(c.damaged));
            ASSERT_TRUE(in.open(QIODevice::ReadOnly));
            sound = in.readAll();
            in.close();
            ASSERT_TRUE(test::damageTopPage(file(c.damaged), c.page));
        }
        dialogs.clear();
        EXPECT_FALSE(guarded(c.work));
        // Joining all the texts makes a second, unexpected message fail the comparison too.
        EXPECT_EQ(dialogs.texts().join(" | ").toStdString(), c.said.toStdString());
        if (*c.damaged) {
            QFile out(file(c.damaged));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(sound);
        }
    }

    // A book the system lets be read but not written.
    test::OrdinaryUser::openToAll(folder());
    QFile::setPermissions(file("Caixa.Mdb"),
                          QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    // Root is not held back by permission bits, so the write is tried as an ordinary user. Where
    // there is none, only this last part is skipped; the cases above have already run.
    test::OrdinaryUser user;
    if (!user.available()) GTEST_SKIP() << "no ordinary user to run as";
    dialogs.clear();
    EXPECT_FALSE(guarded([] { Database::open("Caixa.Mdb").execute("DELETE FROM Cada"); }));
    EXPECT_EQ(dialogs.texts().join(" | ").toStdString(),
              "Operação não realizada: o sistema não permite gravar o arquivo Caixa.Mdb. Peça "
              "essa permissão a quem administra este computador.");
}

TEST(StripeGrid, ColoursEverySecondDataRow) {
    // A new QTableWidget has no items, and item() gives null for a cell never set, so StripeGrid
    // must create them before it can colour them.
    QTableWidget grid(5, 2);
    StripeGrid(&grid);
    for (int r = 0; r < 5; ++r) {
        const bool coloured = grid.item(r, 0)->background().color() == kStripeColour;
        EXPECT_EQ(coloured, r % 2 == 1) << "row " << r;
        EXPECT_EQ(grid.item(r, 1)->background().color() == kStripeColour, coloured);
    }
    // Rows removed since: the next call recolours what is left.
    grid.removeRow(0);
    // The old row 1 is now row 0 and must lose its colour, and the old row 2 is now row 1 and must
    // gain it. Setting the colour without clearing it elsewhere would fail here.
    StripeGrid(&grid);
    EXPECT_NE(grid.item(0, 0)->background().color(), kStripeColour);
    EXPECT_EQ(grid.item(1, 0)->background().color(), kStripeColour);
    QTableWidget empty(0, 3);
    StripeGrid(&empty);
    EXPECT_EQ(empty.rowCount(), 0);
}

TEST(AutoCompleteCombo, CompletesFromTheListAndLetsOtherKeysThrough) {
    QComboBox combo;
    combo.setEditable(true);
    combo.addItems({"GOL", "FIESTA", "FIAT UNO", "PALIO"});
    // Adding items to an empty combo makes the first one current, so "GOL" has to be cleared
    // before the first key.
    combo.lineEdit()->clear();

    // FIESTA and FIAT UNO both begin with "F"; the earlier in the list wins. The completed part is
    // left selected, so only what stands before the selection counts as typed.
    int key = 'f';
    AutoCompleteCombo(&combo, key);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(combo.currentText(), "FIESTA");
    EXPECT_EQ(combo.lineEdit()->selectionStart(), 1);
    EXPECT_EQ(combo.lineEdit()->selectedText(), "IESTA");

    key = 'a';  // "fa" begins "FIAT UNO"? no: "FA" begins nothing
    AutoCompleteCombo(&combo, key);
    EXPECT_EQ(key, 'a');

    // The unmatched 'a' was handed back and never inserted, so the typed part is still "F". This
    // key makes it "FI", which finds FIESTA again, and the next makes it "FIA".
    key = 'i';
    AutoCompleteCombo(&combo, key);
    key = 'a';  // "fia" switches to FIAT UNO
    AutoCompleteCombo(&combo, key);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(combo.currentText(), "FIAT UNO");
    EXPECT_EQ(combo.lineEdit()->selectedText(), "T UNO");

    key = kKeyBackspace;
    AutoCompleteCombo(&combo, key);
    EXPECT_EQ(key, kKeyBackspace);
}

TEST(SendTabOnEnter, OnlyEnterMovesOn) {
    int key = 'x';
    SendTabOnEnter(nullptr, key);
    EXPECT_EQ(key, 'x');
    // Enter is used up even with no window in which to move the focus.
    key = kKeyEnter;
    SendTabOnEnter(nullptr, key);
    EXPECT_EQ(key, 0);
}

TEST_F(RoutinesTest, EnterInAFieldMovesTheFocusToTheNext) {
    QWidget window;
    auto* first = new QLineEdit(&window);
    auto* second = new QLineEdit(&window);
    QWidget::setTabOrder(first, second);
    window.show();
    // The move starts from whichever box holds the focus, so the first one must have it before
    // Enter is sent.
    test::focus(first);
    int key = kKeyEnter;
    SendTabOnEnter(&window, key);
    test::settle();
    EXPECT_TRUE(second->hasFocus());
}

}  // namespace
