/*
 * Tests saving a cash entry from the screen, from the button and from the menu. A test fills the
 * boxes, queues the answer to the confirmation, starts the save, and then compares the stored row,
 * the line in the list, the totals, the boxes and the focus. The book starts with one credit of
 * 10,00, so one row and totals of 0,00, 10,00 and 10,00 mean that nothing was written. The later
 * tests make the file itself refuse the save, by its permissions, by damage or by a full disk, and
 * check the reason given.
 */
#include <QClipboard>
#include <QFile>
#include <functional>
#include <optional>

#include "cashbook/CashScreenFixture.h"
#include "shell/common/Guard.h"
#include "support/DamagedPage.h"
#include "support/OrdinaryUser.h"
#include "support/SmallDisk.h"
#include "support/StoredRows.h"

namespace zelvora {
namespace {

using namespace test;

const QDate kToday(2026, 3, 15);

class CashEntryTest : public CashScreenTest {
  public:
    void SetUp() override {
        CashScreenTest::SetUp();
        post(kToday, "Crédito", "10,00", "manhã");
        openScreen();
    }

  protected:
    // Saves a credit of 7,00 the operator confirms; what the screen said, " | " between boxes.
    QString saidSavingAnEntry() {
        fill("Crédito", "7,00", "recusado");
        // Messages from earlier steps are dropped, so the result holds this save alone, for
        // example the question followed by the reason for the refusal.
        dialogs.clear();
        dialogs.answerYes();
        click("Command16");
        return dialogs.texts().join(" | ");
    }
};

TEST_F(CashEntryTest, ChecksComeInOrderAndEachLeavesTheFocusInTheOperation) {
    fill("Crédito", "5,00", "");
    // The focus starts in another box, so finding it in the operation proves that the refusal
    // moved it there.
    focus(box("A3"));
    menu("mnuGrava");
    EXPECT_EQ(dialogs.texts(), QStringList{"O campo [Histórico], não pode ficar em branco."});
    EXPECT_EQ(focused(), box<QComboBox>("A2"));

    dialogs.clear();
    box<QComboBox>("A6")->setEditText("troco");
    box<QComboBox>("A2")->setCurrentIndex(-1);
    focus(box("A3"));
    menu("mnuGrava");
    EXPECT_EQ(dialogs.texts(), QStringList{"O campo [Operação], não pode ficar em branco."});
    EXPECT_EQ(focused(), box<QComboBox>("A2"));
    EXPECT_EQ(rows(), 1);
}

TEST_F(CashEntryTest, NoWritesNothingAndChangesNoField) {
    // The operator who answers No can correct the entry and save again, so what was typed has to
    // stay.
    fill("Débito", "5,00", "troco");
    dialogs.answerNo();
    click("Command16");
    EXPECT_EQ(dialogs.texts(), QStringList{"Confirma lançamento?"});
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(grid()->rowCount(), 1);
    EXPECT_EQ(box<QComboBox>("A6")->currentText(), "troco");
    EXPECT_EQ(box("A5")->text(), "5,00");
    EXPECT_EQ(totals(), (QStringList{"0,00", "10,00", "10,00"}));
}

// The totals shown add what the book stores: an amount is kept in cents from the moment it is read.
TEST_F(CashEntryTest, TheTotalsAddTheAmountsAsStored) {
    // Each 0,125 becomes 0,13 when read, so the credits are 10,00 + 0,13 + 0,13 = 10,26. Adding
    // first and rounding later would give 10,25.
    for (int i = 0; i < 2; ++i) {
        fill("Crédito", "0,125", "troco");
        dialogs.answerYes();
        click("Command16");
    }
    Database db = Database::open(CashBook::kFile);
    EXPECT_EQ(db.scalar("SELECT group_concat(A5, ' ') FROM Cada WHERE A6 = 'troco'").toString(),
              "0,13 0,13");
    EXPECT_EQ(totals(), (QStringList{"0,00", "10,26", "10,26"}));
    // The first line is the entry posted by SetUp.
    EXPECT_EQ(column(4).mid(1), (QStringList{"0,13", "0,13"}));
    // Listing the day again gives the same totals.
    leaveDateWith("15/03/2026");
    EXPECT_EQ(totals(), (QStringList{"0,00", "10,26", "10,26"}));
}

// "Grava" from the menu with the focus still in the date box: the date is checked and its day
// listed first, and the entry takes the date as checked.
TEST_F(CashEntryTest, TheMenuSaveChecksTheDateLeftInTheDateBox) {
    struct Case {
        const char* typed;
        const char* shown;
        const char* stored;
    };
    // A date that does not exist and an empty box both fall back to 15/03/2026. The first case has
    // moved the screen to 14/03, so the second also shows that the fallback is not the date shown
    // before.
    const Case cases[] = {{"14/03/2026", "14/03/2026", "2026-03-14"},
                          {"31/02/2026", "15/03/2026", "2026-03-15"},
                          {"", "15/03/2026", "2026-03-15"}};
    // SetUp used number 0000001, so the first save here gets 0000002.
    int n = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        fill("Crédito", "1,00", "troco");
        focus(box("A1"));
        box("A1")->setText(c.typed);
        dialogs.answerYes();
        menu("mnuGrava");
        ++n;
        const QString number = QString::number(n).rightJustified(7, '0');
        EXPECT_EQ(box("A1")->text(), c.shown);
        EXPECT_EQ(Database::open(CashBook::kFile)
                      .scalar("SELECT A1 FROM Cada WHERE codigo = ?", {number})
                      .toString(),
                  c.stored);
        EXPECT_EQ(column(6).last(), number);
    }
}

TEST_F(CashEntryTest, YesAppendsTheRowTheLineAndMovesTheTotals) {
    // The list is empty for this day, because the only entry so far is dated 15/03.
    leaveDateWith("14/03/2026");
    fill("Débito", "0,5", "troco");
    dialogs.answerYes();
    click("Command16");
    EXPECT_EQ(dialogs.texts(), QStringList{"Confirma lançamento?"});

    Database db = Database::open(CashBook::kFile);
    const auto row = db.first("SELECT * FROM Cada WHERE codigo = '0000002'");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->value("A1"), "2026-03-14");
    EXPECT_EQ(row->value("A2"), "Débito");
    EXPECT_EQ(row->value("A3"), "D1");
    EXPECT_EQ(row->value("A4"), "PIX");
    EXPECT_EQ(row->value("A5"), "0,50");
    EXPECT_EQ(row->value("A6"), "troco");
    EXPECT_EQ(row->value("PLANO"), "VENDAS");
    // The screen fills in this column, so it is not NULL here.
    EXPECT_FALSE(row->isNull("NOME"));
    EXPECT_TRUE(row->isNull("X1"));

    // The line goes under the listed day (yesterday: empty) whatever its date.
    EXPECT_EQ(lineAt(grid()->rowCount() - 1), (QStringList{"14/03/2026", "Débito", "D1", "PIX",
                                                           "0,50", "troco", "0000002", "VENDAS"}));
    // Debit and credit cover the chosen day, but the balance does not stop there: 10,00 from the
    // entry of 15/03 less 0,50 gives 9,50.
    EXPECT_EQ(totals(), (QStringList{"0,50", "0,00", "9,50"}));
    EXPECT_EQ(box("NN")->text(), "0000002");
    // Date and operation stay for the next entry, the amount goes back to 0,00, and the other
    // entry boxes are emptied.
    EXPECT_EQ(box("A1")->text(), "14/03/2026");
    EXPECT_EQ(box<QComboBox>("A2")->currentText(), "Débito");
    EXPECT_EQ(box("A5")->text(), "0,00");
    for (const char* name : {"A4", "A6", "Combo1"})
        EXPECT_EQ(box<QComboBox>(name)->currentText(), "") << name;
    EXPECT_EQ(box("A3")->text(), "");
    EXPECT_EQ(focused(), box<QComboBox>("A2"));
}

TEST_F(CashEntryTest, APickedEntrySavedAgainGivesASecondEntry) {
    grid()->setCurrentCell(0, 0);
    emit grid()->cellDoubleClicked(0, 0);
    settle();
    // Picking moves the line out of the list and into the boxes. The row stays in the book, so the
    // totals do not change.
    EXPECT_EQ(grid()->rowCount(), 0);
    EXPECT_EQ(box("NN")->text(), "0000001");
    EXPECT_EQ(box<QComboBox>("A6")->currentText(), "manhã");
    EXPECT_EQ(box<QComboBox>("A2")->currentText(), "Crédito");
    EXPECT_EQ(box("A5")->text(), "10,00");
    EXPECT_EQ(totals(), (QStringList{"0,00", "10,00", "10,00"}));

    dialogs.answerYes();
    click("Command16");
    // Saving a picked entry does not overwrite it: a new row gets the next number and its amount
    // counts again, so 10,00 becomes 20,00.
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(box("NN")->text(), "0000002");
    EXPECT_EQ(column(5), QStringList{"manhã"});
    EXPECT_EQ(totals(), (QStringList{"0,00", "20,00", "20,00"}));

    // Taking the saved line back empties the list; a double click on the empty list then
    // changes nothing.
    emit grid()->cellDoubleClicked(0, 0);
    settle();
    EXPECT_EQ(grid()->rowCount(), 0);
    // A number the screen did not put there shows whether the double click with no row (-1)
    // rewrites the box.
    box("NN")->setText("0000009");
    emit grid()->cellDoubleClicked(-1, 0);
    settle();
    EXPECT_EQ(box("NN")->text(), "0000009");
}

TEST_F(CashEntryTest, AFailingFileMovesNothing) {
    Database::setBusyTimeoutMs(50);
    Database other = Database::open(CashBook::kFile);
    // The second connection keeps the file busy during the save, and the short timeout set above
    // makes the save give up soon.
    other.begin();
    fill("Crédito", "7,00", "troco");
    dialogs.answerYes();
    click("Command16");
    other.rollback();
    Database::setBusyTimeoutMs(5000);
    EXPECT_EQ(dialogs.texts(),
              (QStringList{"Confirma lançamento?", busyFileText(CashBook::kFile)}));
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(grid()->rowCount(), 1);
    // The number box is filled by a successful save, so it is still empty, and the typed history
    // is kept for another try.
    EXPECT_EQ(box("NN")->text(), "");
    EXPECT_EQ(box<QComboBox>("A6")->currentText(), "troco");
    EXPECT_EQ(totals(), (QStringList{"0,00", "10,00", "10,00"}));
}

TEST_F(CashEntryTest, TheMenuSaveAppliesTheLeaveRulesAndRefusesANonAmount) {
    struct Case {
        const char* name;
        const char* amount;
        const char* date;
        bool written;
        QString storedAmount;
        QString storedDate;
        // Compared only when nothing is written; a case that names no text of its own takes this
        // one.
        QString refusal = "Operação não realizada.";
    };
    // An empty amount is booked as 0,00, and thousands dots and a leading "R$" are dropped.
    // Letters and a negative amount are refused. A wrong date does not stop the save: it is
    // replaced by 15/03/2026.
    const Case cases[] = {
        {"empty amount", "", "15/03/2026", true, "0,00", "2026-03-15"},
        {"thousands dots", "1.250,00", "15/03/2026", true, "1250,00", "2026-03-15"},
        {"a date that does not exist", "2,00", "31/02/2026", true, "2,00", "2026-03-15"},
        {"pasted text", "abc", "15/03/2026", false, "", "", kNotAnAmountMessage},
        {"pasted negative", "-3,00", "15/03/2026", false, "", "", kNotAnAmountMessage},
        {"pasted as copied", "R$ 1.250,00", "15/03/2026", true, "1250,00", "2026-03-15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        // Counted anew in each case, because the cases before may have added rows.
        const int before = rows();
        fill("Crédito", c.amount, "pago");
        focus(box("A1"));
        box("A1")->setText(c.date);
        // The focus goes from the date box to the amount box, so the date is checked on leaving,
        // while the amount is still being edited when the menu saves.
        if (QString(c.amount).isEmpty())
            focus(box("A5"));
        else
            box("A5")->setFocus();
        settle();
        dialogs.answerYes();
        menu("mnuGrava");
        EXPECT_EQ(rows(), before + (c.written ? 1 : 0));
        if (c.written) {
            Database db = Database::open(CashBook::kFile);
            // The highest rowid comes first, which is the row just inserted.
            const auto row = db.first("SELECT A1, A5 FROM Cada ORDER BY rowid DESC");
            EXPECT_EQ(row->value("A5"), c.storedAmount);
            EXPECT_EQ(row->value("A1"), c.storedDate);
        } else {
            EXPECT_EQ(dialogs.lastText(), c.refusal);
            EXPECT_EQ(box<QComboBox>("A6")->currentText(), "pago");
        }
    }
}

// An amount pasted into the value box as people copy it is the amount booked; a paste that is no
// amount is refused with the box's sentence, and nothing is booked.
TEST_F(CashEntryTest, APastedAmountIsBookedAsCopied) {
    struct Case {
        const char* pasted;
        const char* stored;  // empty: refused
    };
    // A dot with nothing after it is not taken as a thousands dot, so "R$ 1.250." is refused
    // rather than booked as 1250,00.
    const Case cases[] = {{"R$ 1.250,00", "1250,00"}, {" 1.250,00 ", "1250,00"}, {"R$ 1.250.", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pasted);
        dialogs.clear();
        const int before = rows();
        fill("Crédito", "0,00", "colado");
        focus(box("A5"));
        QApplication::clipboard()->setText(c.pasted);
        // The text goes in by Ctrl+V and not by setText, so the way the box handles a paste is
        // tested as well.
        pressWithText(box("A5"), Qt::Key_V, QString(QChar(0x16)), Qt::ControlModifier);
        dialogs.answerYes();
        menu("mnuGrava");
        if (*c.stored) {
            ASSERT_EQ(rows(), before + 1);
            Database db = Database::open(CashBook::kFile);
            EXPECT_EQ(db.first("SELECT A5 FROM Cada ORDER BY rowid DESC")->value("A5"), c.stored);
        } else {
            EXPECT_EQ(rows(), before);
            // The refusal is the first thing shown, ahead of the confirmation. value(0) gives an
            // empty string when nothing was shown, so the check fails instead of reading past the
            // end.
            EXPECT_EQ(dialogs.texts().value(0), kNotAnAmountMessage);
            // The refused text stays in the box as pasted, to be corrected.
            EXPECT_EQ(box("A5")->text(), c.pasted);
        }
    }
}

TEST_F(CashEntryTest, EnterMovesThroughTheEntryFields) {
    struct Case {
        const char* from;
        const char* to;
    };
    // Return leads around a ring that leaves out the operation: from the last box it goes to the
    // date, and from there straight to A3.
    const Case cases[] = {{"A1", "A3"}, {"A2", "A3"},     {"A3", "A4"},    {"A4", "A5"},
                          {"A5", "A6"}, {"A6", "Combo1"}, {"Combo1", "A1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        // Looked up as a plain QWidget because the boxes are of different classes.
        QWidget* from = window->findChild<QWidget*>(c.from);
        focus(from);
        press(from, Qt::Key_Return);
        settle();
        EXPECT_EQ(focused() ? focused()->objectName() : QString(), QString(c.to).prepend(""))
            << "focus went to " << (focused() ? focused()->objectName().toStdString() : "none");
    }
}

// A save that the book's file refuses says why, naming the file, and stores nothing: a book the
// system lets be read but not written (its mode, the program run by an ordinary user), and a
// damaged page met by the save, which "Manutenção" repairs.
TEST_F(CashEntryTest, ASaveTheFileRefusesSaysWhyNamingTheFile) {
    struct Case {
        const char* what;
        std::function<bool()> refuse;  // false: the case could not be set up
        // File modes do not stop a privileged user, so this case has to run as an ordinary one for
        // the save to be refused.
        bool asOrdinaryUser;           // the system's modes stop the program
        const char* said;
    };
    const Case cases[] = {
        {"the system does not let the book be written",
         [&] {
             // The folder is opened to everyone first, so that the book's own read-only mode is
             // what stops the save.
             OrdinaryUser::openToAll(folder());
             return QFile::setPermissions(file(CashBook::kFile),
                                          QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
         },
         true,
         "Operação não realizada: o sistema não permite gravar o arquivo Caixa.Mdb. Peça essa "
         "permissão a quem administra este computador."},
        {"a page of the book is damaged",
         [&] { return damageTopPage(file(CashBook::kFile), "Cada_placa"); }, false,
         "Operação não realizada: o arquivo Caixa.Mdb está danificado. Repare-o em \"Manutenção "
         "nos dados\", a opção 04 do \"Menu Operacional\": o reparo guarda os registros que "
         "ainda podem ser lidos."},
    };
    // The good bytes are read before the first case spoils the file, and are written back after
    // each one. Were they empty, restoring would wipe the book.
    const QByteArray sound = fileBytes(file(CashBook::kFile));
    ASSERT_FALSE(sound.isEmpty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.refuse());
        {
            // The user lives in its own block, which ends before the file is put back, so the
            // restoring is not done as the ordinary user.
            std::optional<OrdinaryUser> user;
            if (c.asOrdinaryUser && !user.emplace().available())
                GTEST_SKIP() << "no ordinary user to run as";
            // Compared as std::string so that a failure prints readable text.
            EXPECT_EQ(saidSavingAnEntry().toStdString(),
                      QString("Confirma lançamento? | %1").arg(c.said).toStdString());
        }
        // Write permission has to come back before the file can be opened for writing. Truncate
        // removes whatever lies beyond the saved length.
        QFile::setPermissions(file(CashBook::kFile), QFile::ReadOwner | QFile::WriteOwner);
        QFile restore(file(CashBook::kFile));
        ASSERT_TRUE(restore.open(QIODevice::WriteOnly | QIODevice::Truncate));
        restore.write(sound);
        restore.close();
        EXPECT_EQ(rows(), 1);
    }
}

// A save met by a full disk, or by a book whose beginning was overwritten as the screen works,
// says what stopped it, naming the file, and stores nothing.
TEST_F(CashEntryTest, ASaveOnAFullDiskOrABookOverwrittenAtItsBeginningSaysWhy) {
    struct Case {
        const char* what;
        bool fullDisk;  // else the book's first bytes are overwritten
        QString said;
    };
    const Case cases[] = {
        {"the disk is full", true,
         "Operação não realizada: o arquivo Caixa.Mdb não pôde ser gravado (não há espaço livre "
         "no disco)."},
        {"the book's beginning is overwritten", false, damagedFileText(CashBook::kFile)},
    };
    const QByteArray sound = fileBytes(file(CashBook::kFile));
    ASSERT_FALSE(sound.isEmpty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared inside the loop, so the disk stays full through the checks of its case and is
        // released before the next one.
        std::optional<FullFolder> full;
        if (c.fullDisk) {
            // Where such a disk cannot be mounted, this case is passed over and the other still
            // runs.
            if (!full.emplace(folder()).mounted()) continue;
        } else {
            // The screen is already open when the bytes are overwritten, so the damage is met by
            // the save. ReadWrite keeps the rest of the file as it is.
            QFile book(file(CashBook::kFile));
            ASSERT_TRUE(book.open(QIODevice::ReadWrite));
            ASSERT_EQ(book.write(QByteArray(16, '\0')), 16);
        }
        EXPECT_EQ(saidSavingAnEntry().toStdString(),
                  QString("Confirma lançamento? | %1").arg(c.said).toStdString());
        // A failed save adds no line to the list and gives no number.
        EXPECT_EQ(grid()->rowCount(), 1);
        EXPECT_EQ(box("NN")->text(), "");
        // A full disk stops writing but not reading, so the rows can be counted at once and
        // nothing has to be restored. The overwritten book must be put back before it can be
        // counted.
        if (c.fullDisk) {
            EXPECT_EQ(rows(), 1);
            continue;
        }
        QFile restore(file(CashBook::kFile));
        ASSERT_TRUE(restore.open(QIODevice::WriteOnly | QIODevice::Truncate));
        restore.write(sound);
        restore.close();
        EXPECT_EQ(rows(), 1);
    }
}

TEST_F(CashEntryTest, TheAmountBoxTakesOnlyAnAmount) {
    focus(box("A5"));
    box("A5")->selectAll();
    // Typing replaces the selected text. The letter and the second comma are swallowed, which
    // leaves "12,53".
    typeInto(box("A5"), "12a,5,3");
    EXPECT_EQ(box("A5")->text(), "12,53");
    box("A5")->selectAll();
    // Dots are taken before the comma but not after it, so the last one is dropped.
    typeInto(box("A5"), "1.250,0.0");
    EXPECT_EQ(box("A5")->text(), "1.250,00");
}

}  // namespace
}  // namespace zelvora
