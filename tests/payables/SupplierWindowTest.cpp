#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <optional>

#include "data/Database.h"
#include "payables/PayablesTestHelpers.h"
#include "payables/SupplierStore.h"
#include "payables/SupplierWindow.h"
#include "shell/common/Guard.h"
#include "shell/common/Routines.h"
#include "support/ZelvoraTest.h"

namespace zelvora {
namespace {

using namespace test;

class SupplierWindowTest : public ZelvoraTest {
  protected:
    QWidget* window() {
        if (!window_) window_ = open("FORNE");
        return window_;
    }
    QLineEdit* edit(const char* name) { return control<QLineEdit>(window(), name); }
    QComboBox* combo(const char* name) { return control<QComboBox>(window(), name); }
    QTableWidget* grid(const char* name) { return control<QTableWidget>(window(), name); }
    void click(const char* name) { control<QPushButton>(window(), name)->click(), settle(); }
    void menu(const char* name) { control<QAction>(window(), name)->trigger(), settle(); }
    // Types into a box that has just got the focus, then leaves it for another box.
    void typeAndLeave(QWidget* box, const QString& text, QWidget* next) {
        focus(box);
        typeInto(box, text);
        focus(next);
    }
    QStringList column(QTableWidget* g, int c) {
        QStringList cells;
        for (int r = 0; r < g->rowCount(); ++r)
            cells << (g->item(r, c) ? g->item(r, c)->text() : "");
        return cells;
    }
    static void store(const QString& code, const QString& name, const QString& document = {},
                      std::vector<SupplierContact> contacts = {}) {
        SupplierRecord r;
        r.code = code;
        r.name = name;
        r.document = document;
        SupplierStore::save(r, contacts);
    }

    QWidget* window_ = nullptr;
};

TEST_F(SupplierWindowTest, OpensOnTheRegisterTabReadyForANewSupplier) {
    store("000002", "Beta");
    store("000001", "Alfa");
    EXPECT_EQ(window()->windowTitle(), "Cadastro de Fornecedores");
    EXPECT_EQ(control<QTabWidget>(window(), "SSTab1")->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), combo("A2"));
    EXPECT_EQ(edit("A4")->text(), "15/03/2026");
    EXPECT_EQ(combo("A2")->count(), 2);
    EXPECT_EQ(combo("A2")->itemText(0), "Alfa");
    EXPECT_EQ(column(grid("Grid2"), 0), (QStringList{"000001", "000002"}));
    EXPECT_EQ(shownHeading(grid("Grid1"), 0).toStdString(), "CONTATO");
    EXPECT_EQ(shownHeading(grid("Grid2"), 1).toStdString(), "Fornecedor");
    EXPECT_EQ(control<QPushButton>(window(), "Command12")->toolTip(), "Último");
}

// Left with a right CPF or CNPJ, the box shows it in its layout and the focus goes on; any other
// document (a count of digits other than 11 and 14, wrong check digits) is refused in one
// sentence, kept in the box as typed, with the focus back in it.
TEST_F(SupplierWindowTest, CnpjCpfBoxChecksTheDigitsWhenLeft) {
    const QString cpf = cpfOf("529982247");
    const QString cnpj = cnpjOf("112223330001");
    const QString wrongCount = "CNPJ / CPF inválido: digite os 11 números do CPF ou os 14 do CNPJ.";
    struct Case {
        QString typed;
        QString shown;
        QString message;  // "" when the document is accepted
    };
    const QList<Case> cases = {
        {"1234567890", "1234567890", wrongCount},
        {cpf, cpf.left(9) + "-" + cpf.right(2), ""},
        {withWrongCheckDigit(cpf), withWrongCheckDigit(cpf), "CPF inválido."},
        {cnpj, cnpj.left(8) + "/" + cnpj.mid(8, 4) + "-" + cnpj.right(2), ""},
        {withWrongCheckDigit(cnpj), withWrongCheckDigit(cnpj), "CNPJ inválido."},
        {cnpj.left(13), cnpj.left(13), wrongCount},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        menu("c2");
        dialogs.clear();
        typeAndLeave(edit("A8"), c.typed, edit("A9"));
        EXPECT_EQ(edit("A8")->text(), c.shown);
        EXPECT_EQ(dialogs.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(QApplication::focusWidget(), c.message.isEmpty() ? edit("A9") : edit("A8"));
    }
}

// Saved from the menu, which takes no focus, with the CNPJ/CPF box still being typed in: its
// check runs first, as when the box is left, so wrong check digits are never stored; a box that
// refuses what was typed stops the save (nothing is written).
TEST_F(SupplierWindowTest, TheMenuSaveChecksTheDocumentBeingTyped) {
    const QString cpf = cpfOf("529982247");
    const struct {
        QString typed;
        bool saved;
    } cases[] = {
        {withWrongCheckDigit(cpf), false},
        {cpf, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const QString name = "Fornecedor " + QString::number(++n);
        menu("c2");
        typeAndLeave(combo("A2"), name, edit("A3"));
        focus(edit("A8"));
        typeInto(edit("A8"), c.typed);
        menu("c1");
        const auto stored = SupplierStore::findByName(name);
        ASSERT_EQ(stored.has_value(), c.saved);
        if (stored) {
            EXPECT_EQ(QString(stored->record.document).remove(QRegularExpression("\\D")), cpf);
        }
    }
}

// The menu "Grava " keeps the focus in the document box: what is typed over the document just
// saved is taken whole, a CNPJ after a CPF and a CPF after a CNPJ, and stored or refused with the
// sentence of what it is.
TEST_F(SupplierWindowTest, ADocumentTypedOverOneJustSavedFromTheMenuIsTakenWhole) {
    const QString cpf = "52998224725";
    const QString cnpj = "11144477735019";
    const QString kSaved = " Operação realizada com  sucesso.";
    const struct {
        QString first;
        QString second;
        QString stored;   // digits stored after the second save
        QString refusal;  // what the second save says
    } cases[] = {
        {cpf, cnpj, cnpj, kSaved},
        {cnpj, cpf, cpf, kSaved},
        {cpf, withWrongCheckDigit(cnpj), cpf, "CNPJ inválido."},
        {cnpj, withWrongCheckDigit(cpf), cnpj, "CPF inválido."},
    };
    store("000001", "Fornecedor");
    for (const auto& c : cases) {
        SCOPED_TRACE((c.first + " then " + c.second).toStdString());
        edit("A1")->setText("000001");
        click("Command9");
        focus(edit("A8"));
        typeInto(edit("A8"), c.first);
        menu("c1");
        ASSERT_EQ(SupplierStore::findByCode("000001")->record.document, c.first);
        ASSERT_TRUE(edit("A8")->hasFocus());
        edit("A8")->selectAll();
        typeInto(edit("A8"), c.second);
        EXPECT_EQ(digitsOf(edit("A8")->text()), c.second);
        dialogs.clear();
        menu("c1");
        EXPECT_EQ(dialogs.lastText(), c.refusal);
        EXPECT_EQ(SupplierStore::findByCode("000001")->record.document, c.stored);
        edit("A8")->clear();  // a refused document leaves the box only emptied or right
        focus(edit("A9"));
        dialogs.clear();
    }
}

// A document the box refuses, typed over a stored one or for a new supplier, and then saved
// (the menu "Grava ", the save picture clicked) or the box left by Enter: the refusal says why in
// one sentence, the box keeps what was typed with the focus back in it, and nothing is written.
// "Grava " chosen again at once is refused again: the stored document is never erased by a
// save. Typed right, the next save stores it; emptied by the operator, the save stores none.
TEST_F(SupplierWindowTest, ADocumentTheBoxRefusesIsNeverSavedNorErasesTheStoredOne) {
    const QString cnpj = "11222333000181";
    const QString otherCnpj = cnpjOf("223334440001");
    const QString wrongCount = "CNPJ / CPF inválido: digite os 11 números do CPF ou os 14 do CNPJ.";
    struct Case {
        const char* name;
        QString typed;
        QString message;
    };
    const Case cases[] = {
        {"13 digits", "1122233300018", wrongCount},
        {"12 digits", "112223330001", wrongCount},
        {"10 digits", "1122233300", wrongCount},
        {"one digit", "1", wrongCount},
        {"a CNPJ with wrong check digits", "11222333000182", "CNPJ inválido."},
        {"a CPF with wrong check digits", withWrongCheckDigit(cpfOf("529982247")), "CPF inválido."},
    };
    enum class Way { Menu, Picture, Enter };
    for (const Way way : {Way::Menu, Way::Picture, Way::Enter}) {
        for (const bool stored : {true, false}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.name) +
                             (way == Way::Menu      ? " (menu)"
                              : way == Way::Picture ? " (picture)"
                                                    : " (Enter)") +
                             (stored ? " over a stored CNPJ" : " for a new supplier"));
                SupplierStore::remove("000003");
                store("000003", "Beta", cnpj);
                menu("c2");
                if (stored) {
                    typeAndLeave(edit("A1"), "3", edit("A3"));
                    ASSERT_EQ(combo("A2")->currentText(), "Beta");
                } else {
                    typeAndLeave(combo("A2"), "Novo Fornecedor", edit("A3"));
                }
                auto storedDocument = [&]() -> std::optional<QString> {
                    const auto found = stored ? SupplierStore::findByCode("000003")
                                              : SupplierStore::findByName("Novo Fornecedor");
                    if (!found) return std::nullopt;
                    return found->record.document;
                };
                const std::optional<QString> before =
                    stored ? std::optional<QString>(cnpj) : std::nullopt;
                focus(edit("A8"));
                edit("A8")->selectAll();
                typeInto(edit("A8"), c.typed);
                dialogs.clear();
                switch (way) {
                    case Way::Menu:
                        menu("c1");
                        break;
                    case Way::Picture:
                        mouseClick(control<QPushButton>(window(), "Command16"));
                        break;
                    case Way::Enter:
                        press(edit("A8"), Qt::Key_Return);
                        break;
                }
                settle();
                EXPECT_EQ(dialogs.texts(), QStringList{c.message});
                EXPECT_EQ(digitsOf(edit("A8")->text()), c.typed);
                EXPECT_EQ(QApplication::focusWidget(), edit("A8"));
                EXPECT_EQ(storedDocument(), before);

                // Saved again at once: refused again, the stored document kept; nor does Tab
                // then leave the box with what it refused.
                dialogs.clear();
                menu("c1");
                EXPECT_EQ(dialogs.texts(), QStringList{c.message});
                EXPECT_EQ(storedDocument(), before);
                EXPECT_EQ(QApplication::focusWidget(), edit("A8"));
                dialogs.clear();
                press(edit("A8"), Qt::Key_Tab);
                EXPECT_EQ(dialogs.texts(), QStringList{c.message});
                EXPECT_EQ(QApplication::focusWidget(), edit("A8"));
                EXPECT_EQ(digitsOf(edit("A8")->text()), c.typed);
            }
        }
    }

    // Typed right, the save stores it; emptied by the operator, the save stores no document.
    for (const QString& typed : {otherCnpj, QString()}) {
        SCOPED_TRACE(typed.toStdString());
        typeAndLeave(edit("A1"), "3", edit("A3"));
        focus(edit("A8"));
        edit("A8")->selectAll();
        if (typed.isEmpty())
            press(edit("A8"), Qt::Key_Delete);
        else
            typeInto(edit("A8"), typed);
        dialogs.clear();
        menu("c1");
        EXPECT_EQ(dialogs.texts(), QStringList{" Operação realizada com  sucesso."});
        EXPECT_EQ(SupplierStore::findByCode("000003")->record.document, typed);
    }
}

TEST_F(SupplierWindowTest, StoredCnpjAndCpfShowInTheirLayoutsAndBareWhileFocused) {
    const QString cpf = cpfOf("529982247");
    const QString cnpj = cnpjOf("112223330001");
    store("000001", "Com CNPJ", cnpj);
    store("000002", "Com CPF", cpf);
    store("000003", "Sem documento");

    edit("A1")->setText("000001");
    click("Command9");
    EXPECT_EQ(edit("A8")->text(), cnpj.left(2) + "." + cnpj.mid(2, 3) + "." + cnpj.mid(5, 3) + "/" +
                                      cnpj.mid(8, 4) + "-" + cnpj.right(2));
    focus(edit("A8"));
    EXPECT_EQ(edit("A8")->text(), cnpj);
    focus(edit("A9"));

    click("Command11");
    EXPECT_EQ(edit("A8")->text(),
              cpf.left(3) + "." + cpf.mid(3, 3) + "." + cpf.mid(6, 3) + "-" + cpf.right(2));
    click("Command11");
    EXPECT_EQ(edit("A8")->text(), "");
    // The stored value is the digits alone.
    menu("c1");
    EXPECT_EQ(SupplierStore::findByCode("000001")->record.document, cnpj);
}

TEST_F(SupplierWindowTest, PhonesAreLaidOutByTheirLength) {
    struct Case {
        QString typed;
        QString shown;
    };
    const QList<Case> cases = {
        {"12345678", "12345678"},        {"119876543", "(11)987-6543"},
        {"1198765432", "(11)9876-5432"}, {"11987654321", "11987654321"},
        {"abcdefghi", "(ab)cde-fghi"},
    };
    for (const Case& c : cases) {
        typeAndLeave(edit("A5"), c.typed, edit("A6"));
        EXPECT_EQ(edit("A5")->text(), c.shown) << c.typed.toStdString();
        focus(edit("A5"));
        focus(edit("A6"));
        EXPECT_EQ(edit("A5")->text(), c.shown) << "left twice: " << c.typed.toStdString();
    }
}

TEST_F(SupplierWindowTest, RegistrationDateFallsBackToToday) {
    for (const QString typed : {"", "31022026", "15"}) {
        edit("A4")->clear();
        typeAndLeave(edit("A4"), typed, edit("A1"));
        EXPECT_EQ(edit("A4")->text(), "15/03/2026") << typed.toStdString();
    }
    typeAndLeave(edit("A4"), "29022024", edit("A1"));
    EXPECT_EQ(edit("A4")->text(), "29/02/2024");
}

TEST_F(SupplierWindowTest, SaveAndLoadRoundTripWithTwoContacts) {
    typeAndLeave(combo("A2"), "Distribuidora Sol", edit("A3"));
    edit("A3")->setText("Sol");
    control<QTextEdit>(window(), "A34")->setPlainText("entrega às terças");
    for (const auto& [name, mail, birthday] :
         {std::tuple{"Ana", "ana@sol.com", "0503"}, std::tuple{"Rui", "", ""}}) {
        edit("A31")->setText(name);
        edit("A32")->setText(mail);
        edit("A33")->setText(birthday);
        click("Command1");
    }
    edit("A31")->clear();
    click("Command1");  // no name: nothing added
    EXPECT_EQ(column(grid("Grid1"), 2), (QStringList{"05/03", ""}));

    click("Command16");
    EXPECT_EQ(dialogs.lastText(), " Operação realizada com  sucesso.");
    EXPECT_EQ(dialogs.shown().last().caption, "Cadastro de Fornecedores");
    EXPECT_EQ(dialogs.shown().last().icon, Dialogs::Icon::Information);
    EXPECT_EQ(edit("A1")->text(), "000001");
    // Not in the lists until "Novo".
    EXPECT_EQ(grid("Grid2")->rowCount(), 0);

    menu("c2");
    EXPECT_EQ(edit("A1")->text(), "");
    EXPECT_EQ(grid("Grid1")->rowCount(), 0);
    EXPECT_EQ(column(grid("Grid2"), 1), QStringList{"Distribuidora Sol"});

    // By code: a typed number is padded when the box is left.
    typeAndLeave(edit("A1"), "1", combo("A2"));
    EXPECT_EQ(edit("A1")->text(), "000001");
    EXPECT_EQ(combo("A2")->currentText(), "Distribuidora Sol");
    EXPECT_EQ(control<QTextEdit>(window(), "A34")->toPlainText(), "entrega às terças");
    EXPECT_EQ(column(grid("Grid1"), 0), (QStringList{"Ana", "Rui"}));

    // By name, in other letter case.
    menu("c2");
    typeAndLeave(combo("A2"), "DISTRIBUIDORA SOL", edit("A3"));
    EXPECT_EQ(combo("A2")->currentText(), "Distribuidora Sol");
    EXPECT_EQ(edit("A1")->text(), "000001");
    EXPECT_EQ(column(grid("Grid1"), 1), (QStringList{"ana@sol.com", ""}));
}

TEST_F(SupplierWindowTest, ANameNoSupplierBearsKeepsTheContactsTyped) {
    store("000001", "Alfa", {}, {{"Ana", "", ""}});
    typeAndLeave(edit("A1"), "1", edit("A3"));
    edit("A31")->setText("Novo contato");
    click("Command1");
    ASSERT_EQ(grid("Grid1")->rowCount(), 2);
    focus(combo("A2"));
    combo("A2")->setEditText("Nome que não existe");
    focus(edit("A3"));
    EXPECT_EQ(grid("Grid1")->rowCount(), 2);
    EXPECT_EQ(edit("A1")->text(), "000001");
    EXPECT_EQ(combo("A2")->currentText(), "Nome que não existe");
}

TEST_F(SupplierWindowTest, SearchListDoubleClickLoadsTheSupplier) {
    store("000001", "Alfa", {}, {{"Ana", "", ""}});
    store("000002", "Beta");
    control<QTabWidget>(window(), "SSTab1")->setCurrentIndex(1);
    emit grid("Grid2")->cellDoubleClicked(0, 0);
    settle();
    EXPECT_EQ(control<QTabWidget>(window(), "SSTab1")->currentIndex(), 0);
    EXPECT_EQ(edit("A1")->text(), "000001");
    EXPECT_EQ(column(grid("Grid1"), 0), QStringList{"Ana"});
}

TEST_F(SupplierWindowTest, CarrierListFillsOnlyOnItsButtonAndKeepsTheTypedCarrier) {
    {
        Database carriers = Database::open("TRAN.mdb");
        for (const QString name : {"Rápido Sul", "Expresso Norte"})
            carriers.execute("INSERT INTO cli (a2) VALUES (?)", {name});
    }
    EXPECT_EQ(combo("A24")->count(), 0);
    combo("A24")->setEditText("Transportadora própria");
    click("Command8");
    click("Command8");
    ASSERT_EQ(combo("A24")->count(), 2);
    EXPECT_EQ(combo("A24")->itemText(0), "Expresso Norte");
    EXPECT_EQ(combo("A24")->currentText(), "Transportadora própria");
}

TEST_F(SupplierWindowTest, ContactDoubleClickRemovesIt) {
    store("000001", "Alfa", {}, {{"Ana", "", ""}, {"Bia", "", ""}});
    typeAndLeave(edit("A1"), "1", combo("A2"));
    emit grid("Grid1")->cellDoubleClicked(0, 0);
    EXPECT_EQ(column(grid("Grid1"), 0), QStringList{"Bia"});
    emit grid("Grid1")->cellDoubleClicked(0, 0);
    EXPECT_EQ(grid("Grid1")->rowCount(), 0);
}

TEST_F(SupplierWindowTest, SaveChecksNameAndCode) {
    menu("c1");
    EXPECT_EQ(dialogs.lastText(), "O campo Razão Social, não pode ficar em branco.");
    EXPECT_EQ(QApplication::focusWidget(), combo("A2"));

    // Saved from the menu, the focus stays in the code box: the save pads it itself.
    combo("A2")->setEditText("Gama");
    focus(edit("A1"));
    typeInto(edit("A1"), "42");
    menu("c1");
    EXPECT_EQ(edit("A1")->text(), "000042");
    EXPECT_TRUE(SupplierStore::findByCode("000042"));

    edit("A1")->setText("12A");
    menu("c1");
    EXPECT_EQ(dialogs.lastText(), "O código do fornecedor deve ser um número inteiro.");
    EXPECT_FALSE(SupplierStore::findByCode("12A"));
}

TEST_F(SupplierWindowTest, ASaveThatFailsSaysSoAndWritesNothing) {
    store("000001", "Antes", {}, {{"Ana", "", ""}});
    typeAndLeave(edit("A1"), "1", combo("A2"));
    combo("A2")->setEditText("Depois");
    edit("A31")->setText("Bia");
    click("Command1");

    Database holder = Database::open("forne2.MDB");
    holder.begin();
    holder.execute("DELETE FROM CLI WHERE CD = 'x'");
    dialogs.clear();
    click("Command16");
    holder.rollback();

    EXPECT_EQ(dialogs.texts(), QStringList{busyFileText()});
    EXPECT_EQ(SupplierStore::findByCode("000001")->record.name, "Antes");
    EXPECT_EQ(SupplierStore::contactsOf("000001").size(), 1u);
}

TEST_F(SupplierWindowTest, DeleteAsksAndClearsTheScreen) {
    store("000001", "Alfa", {}, {{"Ana", "", ""}});
    click("Command2");
    EXPECT_EQ(dialogs.lastText(), "Faça a busca do cadastro para depois excluir.");

    typeAndLeave(edit("A1"), "1", combo("A2"));
    dialogs.answerNo();
    click("Command2");
    EXPECT_EQ(dialogs.lastText(), "Confirma exclusão?");
    EXPECT_TRUE(SupplierStore::findByCode("000001"));

    dialogs.answerYes();
    click("Command2");
    EXPECT_FALSE(SupplierStore::findByCode("000001"));
    EXPECT_TRUE(SupplierStore::contactsOf("000001").empty());
    EXPECT_EQ(combo("A2")->currentText(), "");
    EXPECT_EQ(grid("Grid2")->rowCount(), 0);
}

TEST_F(SupplierWindowTest, RecordButtonsStepInCodeOrderWithoutWrapping) {
    struct Case {
        QString code;
        const char* button;
        QString shown;
    };
    const QList<Case> cases = {
        {"000002", "Command11", "000005"},
        {"000005", "Command10", "000002"},
        {"000002", "Command9", "000001"},
        {"000001", "Command12", "000005"},
        {"", "Command9", "000001"},
        {"", "Command12", "000005"},
        {"000001", "Command10", "000001"},
        {"000005", "Command11", "000005"},
        {"", "Command10", ""},
        {"", "Command11", ""},
        {"000004", "Command11", "000001"},
        {"000004", "Command10", "000004"},
    };
    for (const QString code : {"000001", "000002", "000005"})
        store(code, "Fornecedor " + code, {}, {{"Contato " + code, "", ""}});
    for (const Case& c : cases) {
        SCOPED_TRACE((c.code + " " + c.button).toStdString());
        edit("A1")->setText(c.code);
        combo("A2")->setEditText("digitado");
        click(c.button);
        EXPECT_EQ(edit("A1")->text(), c.shown);
        const bool moved = c.shown != c.code;
        EXPECT_EQ(combo("A2")->currentText(), moved ? "Fornecedor " + c.shown : "digitado");
        if (moved) {
            EXPECT_EQ(column(grid("Grid1"), 0), QStringList{"Contato " + c.shown});
        }
    }
}

TEST_F(SupplierWindowTest, StepsKeepTheNewContactBoxesAndAnEmptyRegisterChangesNoBox) {
    edit("A1")->setText("000003");
    combo("A2")->setEditText("digitado");
    edit("A31")->setText("meio digitado");
    click("Command9");
    click("Command12");
    EXPECT_EQ(edit("A1")->text(), "000003");
    EXPECT_EQ(combo("A2")->currentText(), "digitado");

    store("000001", "Alfa");
    click("Command9");
    EXPECT_EQ(combo("A2")->currentText(), "Alfa");
    EXPECT_EQ(edit("A31")->text(), "meio digitado");
}

TEST_F(SupplierWindowTest, AStepOnAFailingFileLeavesTheWindowAsItWas) {
    store("000001", "Alfa", {}, {{"Ana", "", ""}});
    store("000002", "Beta");
    typeAndLeave(edit("A1"), "1", combo("A2"));
    QFile::remove(file("forne2.MDB"));
    click("Command11");
    EXPECT_EQ(edit("A1")->text(), "000001");
    EXPECT_EQ(combo("A2")->currentText(), "Alfa");
    EXPECT_EQ(column(grid("Grid1"), 0), QStringList{"Ana"});
}

// The save checks what it writes, whatever started it (button or menu, the box left or not): a
// CNPJ/CPF with wrong check digits and a registration date that is not a real day are refused
// with a message, nothing is written, and the focus goes to the box.
TEST_F(SupplierWindowTest, SaveRefusesAWrongDocumentOrAnImpossibleDate) {
    struct Case {
        const char* name;
        QString document;  // digits in the CNPJ/CPF box
        QString date;      // digits in the registration-date box
        QString message;   // "" when saved
        const char* box;
    };
    const QString wrongDate = kInvalidDateMessage;
    const Case cases[] = {
        {"CPF with wrong check digits", "52998224724", "15032026", "CPF inválido.", "A8"},
        {"CNPJ with wrong check digits", withWrongCheckDigit(cnpjOf("112223330001")), "15032026",
         "CNPJ inválido.", "A8"},
        {"ten digits", "5299822472", "15032026",
         "CNPJ / CPF inválido: digite os 11 números do CPF ou os 14 do CNPJ.", "A8"},
        {"the 31st of February", cpfOf("529982247"), "31022026", wrongDate, "A4"},
        {"a date partly typed", "", "1503", wrongDate, "A4"},
        {"a right CPF", cpfOf("529982247"), "15032026", "", ""},
        {"a right CNPJ and no date", cnpjOf("112223330001"), "", "", ""},
    };
    for (const bool fromMenu : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (fromMenu ? " (menu)" : " (button)"));
            menu("c2");
            combo("A2")->setEditText("Gama");
            edit("A8")->setText(c.document);
            edit("A4")->setText(c.date);
            dialogs.clear();
            if (fromMenu)
                menu("c1");
            else
                control<QPushButton>(window(), "Command16")->click(), settle();
            const auto stored = SupplierStore::findByName("Gama");
            if (c.message.isEmpty()) {
                ASSERT_TRUE(stored);
                EXPECT_EQ(stored->record.document, c.document);
                SupplierStore::remove(stored->record.code);
            } else {
                EXPECT_EQ(dialogs.texts(), QStringList{c.message});
                EXPECT_FALSE(stored);
                EXPECT_EQ(QApplication::focusWidget()->objectName(), c.box);
            }
        }
    }
}

// This window shows supplier 000001; another station changes its second telephone or deletes it.
// A fax typed here and saved, or the deletion, is refused, names the supplier, writes nothing
// (a deleted supplier is not added again), and the window shows the supplier as stored (cleared
// when it is gone).
TEST_F(SupplierWindowTest, ASaveOrDeletionOverAnotherStationsWriteIsRefused) {
    const QString changed =
        "O fornecedor 000001 (Alfa) foi alterado em outra estação; nada foi gravado.";
    const QString deleted =
        "O fornecedor 000001 (Alfa) foi excluído em outra estação; nada foi gravado.";
    const auto secondPhone = [] {
        exec("FORNEX.MDB", "UPDATE CLI SET a6 = '(11)2222-3333' WHERE a1 = '000001'");
    };
    const auto deletion = [] { SupplierStore::remove("000001"); };
    struct Case {
        const char* what;
        std::function<void()> otherStation;
        const char* command;  // save or delete
        QString said;
    };
    const QList<Case> cases = {
        {"second telephone, save", secondPhone, "Command16", changed},
        {"second telephone, delete", secondPhone, "Command2", changed},
        {"deleted, save", deletion, "Command16", deleted},
        {"deleted, delete", deletion, "Command2", deleted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec("FORNEX.MDB", "DELETE FROM CLI");
        exec("forne2.MDB", "DELETE FROM CLI");
        store("000001", "Alfa", {}, {{"Ana", "", ""}});
        store("000002", "Beta");
        menu("c2");
        typeAndLeave(edit("A1"), "1", edit("A3"));
        ASSERT_EQ(combo("A2")->currentText(), "Alfa");
        c.otherStation();
        const auto stored = SupplierStore::findByCode("000001");

        focus(edit("A7"));
        typeInto(edit("A7"), "(11)5555-6666");
        dialogs.clear();
        if (QString(c.command) == "Command2") dialogs.answerYes();  // "Confirma exclusão?"
        click(c.command);
        EXPECT_EQ(dialogs.lastText(), c.said);
        const auto now = SupplierStore::findByCode("000001");
        ASSERT_EQ(now.has_value(), stored.has_value());
        EXPECT_EQ(count("FORNEX.MDB", "CLI"), stored ? 2 : 1);
        if (!stored) {
            EXPECT_EQ(edit("A1")->text(), "");
            EXPECT_EQ(combo("A2")->currentText(), "");
            EXPECT_EQ(count("forne2.MDB", "CLI"), 0);
            continue;
        }
        EXPECT_EQ(now->record.phone2, "(11)2222-3333");
        EXPECT_EQ(now->record.fax, "");
        EXPECT_EQ(now->contacts, stored->contacts);
        EXPECT_EQ(edit("A6")->text(), "(11)2222-3333");
        EXPECT_EQ(edit("A7")->text(), "");

        // Shown as stored, the fax typed again is saved beside the other station's telephone.
        focus(edit("A7"));
        typeInto(edit("A7"), "(11)5555-6666");
        click("Command16");
        EXPECT_EQ(dialogs.lastText(), " Operação realizada com  sucesso.");
        EXPECT_EQ(SupplierStore::findByCode("000001")->record.phone2, "(11)2222-3333");
        EXPECT_NE(SupplierStore::findByCode("000001")->record.fax, "");
    }
}

// "Primeiro" and "Último" on an empty register keep the contacts typed for the new supplier.
TEST_F(SupplierWindowTest, AnEmptyRegisterKeepsTheContactsTyped) {
    edit("A31")->setText("Ana");
    click("Command1");
    ASSERT_EQ(grid("Grid1")->rowCount(), 1);
    for (const char* button : {"Command9", "Command12", "Command10", "Command11"}) {
        SCOPED_TRACE(button);
        click(button);
        EXPECT_EQ(column(grid("Grid1"), 0), QStringList{"Ana"});
    }
}

}  // namespace
}  // namespace zelvora
