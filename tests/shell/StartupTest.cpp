/*
 * Checks what a fresh installation leaves on disk, how the company record passes between its file
 * and memory, and what the main window makes of it. The fixture supplies an installed folder, so
 * the tests start from existing files and alter or remove them as needed. Company texts such as
 * the name are scrambled in c15.mdb and readable in CompanyRecord, so several tests look at both
 * the raw column and the record. The main window takes its header from that record when it opens
 * and keeps it afterwards.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QSettings>
#include <QTableWidget>

#include "app/Installation.h"
#include "data/Database.h"
#include "shell/company/CompanyRecord.h"
#include "shell/MainWindow.h"
#include "shell/common/ScrambleText.h"
#include "core/Settings.h"
#include "support/ZelvoraTest.h"

using namespace zelvora;

namespace {

class StartupTest : public test::ZelvoraTest {};

TEST_F(StartupTest, InstallationCreatesEveryFileWithScrambledSampleCompany) {
    EXPECT_TRUE(Installation::missing(folder()).isEmpty());
    for (const char* name : {"c15.mdb", "a5us.Mdb", "CADA.mdb", "t1.MDB", "ddd.MDB", "Caixa.Mdb",
                             "TRAN.mdb", "zelvora.ini"})
        EXPECT_TRUE(QFile::exists(file(name))) << name;

    Database db = Database::open("c15.mdb");
    const auto row = db.first("SELECT * FROM c15");
    ASSERT_TRUE(row);
    // The raw column must differ from the readable name, and ScrambleText called with the same key
    // and 2 must bring the name back. Checking both shows that the text is scrambled and can still
    // be recovered.
    EXPECT_NE(row->value("nome"), "ESTACIONAMENTO E LAVA-RÁPIDO MODELO");
    EXPECT_EQ(ScrambleText("ZUL", row->value("nome"), 2), "ESTACIONAMENTO E LAVA-RÁPIDO MODELO");
    EXPECT_EQ(db.scalar("SELECT count(*) FROM c15").toInt(), 1);
    Database daily = Database::open("ddd.MDB");
    EXPECT_EQ(daily.scalar("SELECT ddd FROM ddd").toString(), "0,00");

    EXPECT_EQ(Settings::scramblerKey(), "ZUL");
    EXPECT_TRUE(Settings::checkDeletionPassword(test::kDeletionPassword));
    // A near miss and an empty entry are both refused, so leaving the password blank does not
    // permit a deletion.
    EXPECT_FALSE(Settings::checkDeletionPassword("apagar1"));
    EXPECT_FALSE(Settings::checkDeletionPassword(""));
    // The deletion password is not kept in the clear.
    QFile ini(file("zelvora.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_FALSE(ini.readAll().contains(test::kDeletionPassword));
}

TEST_F(StartupTest, InstallationNeverTouchesAnExistingFile) {
    {
        // The inner block closes this connection before the installation runs over the same
        // folder.
        Database db = Database::open("c15.mdb");
        db.execute("UPDATE c15 SET COMP = '7'");
    }
    // With one file removed and the others present, the installation has work to do: it must
    // create t1.MDB again while the edited company file and the settings stay as they were.
    QFile::remove(file("t1.MDB"));
    Installation::install(folder(), {"x", "y"});
    EXPECT_TRUE(QFile::exists(file("t1.MDB")));
    // The 7 written above survives, and the deletion password is still the one from the first
    // installation, so the values passed to the second did not reach the existing settings.
    EXPECT_EQ(CompanyRecord::read().spaces, "7");
    EXPECT_TRUE(Settings::checkDeletionPassword(test::kDeletionPassword));
}

TEST_F(StartupTest, CompanyRecordRoundTripsThroughTheScrambler) {
    CompanyRecord record = CompanyRecord::read();
    // Accented capitals and a lower-case ñ test that the scrambler loses no character outside
    // ASCII.
    record.name = "AÇÃO ESTACIONAMENTOS ÉÍÓÚ ñ";
    record.phone = "(21) 99999-0000";
    record.cnpj = "11.222.333/0001-81";
    record.address = "Av. Brasil, 1";
    // Blank fields are stored as blanks and get their meaning when used: an empty fee counts as a
    // zero amount and an empty font size as 9 points.
    record.entryFee = "";
    record.fontSize = "";
    record.printerChannel = "lpt1";
    record.write();
    const CompanyRecord back = CompanyRecord::read();
    EXPECT_EQ(back.name, record.name);
    EXPECT_EQ(back.phone, record.phone);
    EXPECT_EQ(back.cnpj, record.cnpj);
    EXPECT_EQ(back.entryFeeAmount(), Money());
    EXPECT_EQ(back.fontPoints(), 9);
    // "lpt1" as written here selects neither the port nor the system printer, so both questions
    // answer false.
    EXPECT_FALSE(back.printsOnPort());
    EXPECT_FALSE(back.printsOnSystemPrinter());
    Database db = Database::open("c15.mdb");
    // Reading the column directly guards against a round trip that would succeed merely because
    // nothing was scrambled.
    EXPECT_NE(db.scalar("SELECT nome FROM c15").toString(), record.name);
}

TEST_F(StartupTest, NullFieldsReadAsEmptyText) {
    {
        Database db = Database::open("c15.mdb");
        db.execute(
            "UPDATE c15 SET nome = NULL, cidade = NULL, cnpj = NULL, \"end\" = NULL, COMP = NULL");
    }
    const CompanyRecord record = CompanyRecord::read();
    EXPECT_EQ(record.name, "");
    EXPECT_EQ(record.address, "");
    EXPECT_EQ(record.spaceCount(), 0);
    // The window must also open on such a record: its header texts are empty and the phone line
    // keeps just its "Tel: " prefix.
    auto* main = qobject_cast<MainWindow*>(open("ini"));
    ASSERT_TRUE(main);
    EXPECT_EQ(main->companyName(), "");
    EXPECT_EQ(main->companyPhoneLine(), "Tel: ");
    EXPECT_EQ(main->companyCnpj(), "");
}

TEST_F(StartupTest, MainWindowShowsTheReadableHeaderAndNobodyLoggedIn) {
    auto* main = qobject_cast<MainWindow*>(open("ini"));
    ASSERT_TRUE(main);
    EXPECT_EQ(main->windowTitle(), "Software Zelvora");
    EXPECT_EQ(test::control<QLabel>(main, "NOME")->text(), "ESTACIONAMENTO E LAVA-RÁPIDO MODELO");
    EXPECT_EQ(test::control<QLabel>(main, "fone")->text(), "Tel: (11) 3456-7890");
    EXPECT_EQ(test::control<QLabel>(main, "doc")->text(), "12.345.678/0001-95");
    EXPECT_EQ(test::control<QLabel>(main, "Ende")->text(),
              "Rua das Acácias, 100 - Centro - São Paulo/SP");
    EXPECT_EQ(main->operatorName(), "");
    EXPECT_EQ(main->rightsList()->rowCount(), 0);
    EXPECT_EQ(MainWindow::instance(), main);

    // Changing the record while the program runs leaves the header as it was.
    CompanyRecord record = CompanyRecord::read();
    // The new name goes to the file only. The open window still answers with the name it read at
    // opening.
    record.name = "OUTRO";
    record.write();
    EXPECT_EQ(main->companyName(), "ESTACIONAMENTO E LAVA-RÁPIDO MODELO");
}

TEST_F(StartupTest, ExitMenuAndClosingEndTheProgram) {
    auto* main = qobject_cast<MainWindow*>(open("ini"));
    ASSERT_TRUE(main);
    QAction* exit = main->menuAction("Saída    |");
    ASSERT_TRUE(exit);
    exit->trigger();
    // The request to quit is counted by the test's desktop and does not end the process, so the
    // window is still there to be closed, and closing it counts as a second request.
    EXPECT_EQ(desktop.quitCount, 1);
    main->close();
    EXPECT_EQ(desktop.quitCount, 2);
    // The captions are looked up with their padding and bar included, so changing the spacing of a
    // menu's text would break these lookups.
    for (const char* menu :
         {"Cadastros    |", "Entrada    |", "Acesso     |", "Financeiro  |", "Operacional   |"})
        EXPECT_TRUE(main->menuAction(menu)) << menu;
    EXPECT_TRUE(main->menuAction("Acesso     |", "Lava Car"));
}

TEST_F(StartupTest, MissingCompanyFileIsAnError) {
    // Reading must report the missing file with an exception, not return an empty record that
    // could pass for real data.
    QFile::remove(file("c15.mdb"));
    EXPECT_THROW(CompanyRecord::read(), DbError);
}

}  // namespace
