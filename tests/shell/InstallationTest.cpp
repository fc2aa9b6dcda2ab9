#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <stdexcept>
#include <vector>

#include "app/Installation.h"
#include "app/StartupFiles.h"
#include "core/ProgramFolder.h"
#include "core/RestoreSteps.h"
#include "core/Settings.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "shell/common/Dialogs.h"
#include "shell/operators/OperatorLogin.h"
#include "support/OrdinaryUser.h"
#include "support/ZelvoraTest.h"

using namespace zelvora;

namespace {

// Every entry of a folder with its bytes (directories as "<dir>").
std::map<QString, QByteArray> snapshot(const QString& folder) {
    std::map<QString, QByteArray> entries;
    const QDir dir(folder);
    for (const QFileInfo& info :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        QFile file(info.filePath());
        entries[info.fileName()] = info.isDir()
                                       ? QByteArray("<dir>")
                                       : (file.open(QIODevice::ReadOnly) ? file.readAll() : "");
    }
    return entries;
}

class InstallationTest : public test::ZelvoraTest {
  protected:
    QTemporaryDir scratch;
};

TEST_F(InstallationTest, AMissingInputIsRefusedBeforeAnythingIsWritten) {
    const QString fresh = QDir(scratch.path()).filePath("nova");
    EXPECT_THROW(Installation::install(fresh, {"", "Apagar1"}), std::invalid_argument);
    EXPECT_FALSE(QFileInfo::exists(fresh));

    QFile::remove(file("a5us.Mdb"));
    const auto before = snapshot(folder());
    EXPECT_THROW(Installation::install(folder(), {"", "Apagar1"}), std::invalid_argument);
    EXPECT_EQ(snapshot(folder()), before);
}

// A name the installation makes that is taken by something other than a file (a folder) is an
// error, said as such, with nothing written: in a new folder and in one that lacks nothing else.
TEST_F(InstallationTest, ANameTakenByAFolderIsRefusedWithNothingWritten) {
    struct Case {
        const char* name;
        bool installed;  // the folder holds every other file already
    };
    const Case cases[] = {
        {"t1.MDB", false},
        {"t1.MDB", true},
        {"a5us.Mdb", true},
        {"zelvora.ini", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.installed ? " installed" : " new"));
        const QString target = QDir(scratch.path()).filePath("caso");
        QDir(target).removeRecursively();
        if (c.installed) Installation::install(target, {"segredo", "Apagar1"});
        const QString taken = QDir(target).filePath(c.name);
        QFile::remove(taken);
        ASSERT_TRUE(QDir().mkpath(QDir(taken).filePath("dentro")));
        const auto before = snapshot(target);

        const InstallPlan plan = Installation::plan(target);
        EXPECT_EQ(plan.blocked, QStringList{c.name});
        EXPECT_EQ(plan.problem().toStdString(),
                  QString("%1 existe na pasta, mas não é um arquivo").arg(c.name).toStdString());
        try {
            Installation::install(target, {"segredo", "Apagar1"});
            ADD_FAILURE() << "installed over a folder";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(QString::fromStdString(e.what()), plan.problem());
        }
        EXPECT_EQ(snapshot(target), before);
    }
}

// A start that cannot install or open the folder says why on the screen (not only on the
// terminal), with the reason, and writes nothing: a data file's name taken by a folder, a link to
// a file that does not exist, a file of a later version.
TEST_F(InstallationTest, AStartThatStopsSaysWhyOnTheScreen) {
    struct Case {
        const char* what;
        std::function<void()> spoil;
        QString said;
    };
    const QString shown = QDir::toNativeSeparators(folder());
    const int known = Installation::layoutVersion("Caixa.Mdb");
    const Case cases[] = {
        {"a folder named as a data file",
         [&] {
             QFile::remove(file("Caixa.Mdb"));
             QDir().mkpath(file("Caixa.Mdb"));
         },
         QString("Falha na instalação em %1: Caixa.Mdb existe na pasta, mas não é um arquivo")
             .arg(shown)},
        {"a link to a file that does not exist",
         [&] {
             QFile::remove(file("CADA.mdb"));
             QFile::link(file("sumiu.mdb"), file("CADA.mdb"));
         },
         QString("Falha na instalação em %1: CADA.mdb é um link para um arquivo que não existe")
             .arg(shown)},
        {"a file of a later version",
         [&] { exec("Caixa.Mdb", QString("PRAGMA user_version = %1").arg(known + 1)); },
         NewerFile{"Caixa.Mdb", known + 1, known}.message()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString sound = QDir(scratch.path()).filePath("sound");
        QDir(sound).removeRecursively();
        QDir().mkpath(sound);
        for (const QString& name : QDir(folder()).entryList(QDir::Files))
            QFile::copy(file(name), QDir(sound).filePath(name));
        c.spoil();
        const auto before = snapshot(folder());
        dialogs.clear();
        StartupFiles startup(true);
        EXPECT_FALSE(startup.plan(folder()));
        startup.finish();
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.shown().first().text.toStdString(), c.said.toStdString());
        EXPECT_EQ(dialogs.shown().first().icon, Dialogs::Icon::Critical);
        EXPECT_EQ(snapshot(folder()), before);
        // The folder as it was, for the next case.
        for (const QString& name : {"Caixa.Mdb", "CADA.mdb"}) {
            QDir(file(name)).removeRecursively();
            QFile::remove(file(name));
            QFile::copy(QDir(sound).filePath(name), file(name));
        }
    }

    // A folder that cannot be made: the system's reason, in Portuguese.
    const QString underAFile = QDir(scratch.path()).filePath("arquivo.txt");
    QFile plain(underAFile);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    try {
        Installation::install(QDir(underAFile).filePath("nova"), {"segredo", "Apagar1"});
        ADD_FAILURE() << "installed under a file";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromStdString(e.what()).toStdString(),
                  QString("não foi possível criar a pasta %1: parte do caminho não é uma pasta")
                      .arg(QDir::toNativeSeparators(QDir(underAFile).filePath("nova")))
                      .toStdString());
    }
}

TEST_F(InstallationTest, AFileThatCannotBeMadeLeavesTheFolderAsItWas) {
    // The installation builds each new file under a work name; a directory in the way of one of
    // the last files makes that one fail after the others were built.
    const QString target = QDir(scratch.path()).filePath("pasta");
    QDir().mkpath(QDir(target).filePath("ddd.MDB.installing"));
    QFile note(QDir(target).filePath("leia-me.txt"));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write("anotacao");
    note.close();
    const auto before = snapshot(target);
    EXPECT_ANY_THROW(Installation::install(target, {"segredo", "Apagar1"}));
    EXPECT_EQ(snapshot(target), before);

    // With the way clear the same installation makes every file.
    QDir(QDir(target).filePath("ddd.MDB.installing")).removeRecursively();
    Installation::install(target, {"segredo", "Apagar1"});
    EXPECT_TRUE(Installation::missing(target).isEmpty());
}

TEST_F(InstallationTest, ALaterInstallationAddsTheMissingDeletionPasswordAndKeepsAnExistingOne) {
    Settings::setValue(Settings::kDeletionPasswordHash, "");
    ASSERT_FALSE(Settings::checkDeletionPassword(test::kDeletionPassword));
    ASSERT_TRUE(Installation::plan(folder()).lacksDeletionPassword);

    Installation::install(folder(), {"", "NovaSenha9"});
    EXPECT_TRUE(Settings::checkDeletionPassword("NovaSenha9"));
    EXPECT_FALSE(Installation::plan(folder()).lacksDeletionPassword);

    Installation::install(folder(), {"", "Outra"});
    EXPECT_TRUE(Settings::checkDeletionPassword("NovaSenha9"));
    EXPECT_FALSE(Settings::checkDeletionPassword("Outra"));
    EXPECT_EQ(OperatorLogin::check(test::kAdminPassword).name, "ADMINISTRADOR");
}

}  // namespace

namespace {

// A car-wash orders file as the first version of the program made it: no payment column.
void makeFirstVersionOrders(const QString& path,
                            const std::vector<std::pair<QString, QString>>& orders) {
    QFile::remove(path);
    Database db = Database::create(path);
    db.executeScript(
        "PRAGMA user_version = 1;"
        "CREATE TABLE servi (CODIGO TEXT UNIQUE, R2 TEXT, R3 TEXT COLLATE UNICASE, R4 TEXT, "
        "R5 TEXT COLLATE UNICASE, R6 TEXT, R7 TEXT, R8 TEXT, R9 TEXT, R10 TEXT, R11 TEXT);");
    for (const auto& [number, status] : orders)
        db.execute(
            "INSERT INTO servi (CODIGO, R2, R3, R10, R11) "
            "VALUES (?, '15/03/2026', 'Maria', ?, '10,00')",
            {number, status});
}

}  // namespace

// A folder of an earlier version keeps working: its orders file gets the payment column, and
// the orders that version counted as paid are paid: a closed one, and one no longer open that a
// car-wash row carries. An order it left open was still charged at the exit, so it is not paid,
// whatever row an earlier order of the same number (since deleted) left in the cash book.
TEST_F(InstallationTest, AnEarlierOrdersFileIsUpgradedOnce) {
    struct Case {
        const char* number;
        const char* status;
        const char* paidBy;  // CAIXA after the upgrade
    };
    const Case cases[] = {
        {"0001", "FECHADA", "-"},        // closed: paid, row unknown
        {"0002", "ABERTA", ""},          // open, though an O.S. row carries its number
        {"0003", "ABERTA", ""},          // open, a row of another plan carries its number
        {"0004", "ABERTA", ""},          // open, reusing the number of a posted, deleted order
        {"0005", "PAGO", ""},            // no row: not paid
        {"0006", "PAGO", "0000010"},     // the exit slip's row paid it
        {"0007", "RECEBER", "0000011"},  // the closing's row, the order since set to another status
    };
    std::vector<std::pair<QString, QString>> orders;
    for (const Case& c : cases) orders.emplace_back(c.number, c.status);
    makeFirstVersionOrders(file("servi.Mdb"), orders);
    {
        Database cash = Database::open("Caixa.Mdb");
        cash.execute(
            "INSERT INTO Cada (codigo, A1, A2, A3, A5, PLANO) VALUES "
            "('0000002', '2026-03-10', 'Crédito', '0004', '15,00', 'Receita O.S.'), "
            "('0000007', '2026-03-15', 'Crédito', '0002', '10,00', 'O.S.'), "
            "('0000008', '2026-03-15', 'Crédito', '0003', '10,00', 'FORNECEDORES'), "
            "('0000010', '2026-03-15', 'Crédito', '0006', '10,00', 'O.S.'), "
            "('0000011', '2026-03-15', 'Crédito', '0007', '10,00', 'Receita O.S.')");
    }
    Installation::upgrade(folder());
    Installation::upgrade(folder());
    Database db = Database::open("servi.Mdb");
    EXPECT_EQ(db.scalar("PRAGMA user_version").toInt(), Installation::layoutVersion("servi.Mdb"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(db.scalar("SELECT COALESCE(CAIXA, '') FROM servi WHERE CODIGO = ?", {c.number})
                      .toString(),
                  c.paidBy);
    }
}

// A folder of the earlier layout finds a plate however it was typed once started: the orders and
// the cash book's short histories get their plate indexes, which the searches use, and the fee
// receipts stored with the plate as the register showed it ("ABC-1234") take the plate form
// every ticket row keeps; the stays are left as they are.
TEST_F(InstallationTest, AnEarlierFolderFindsAPlateHoweverTyped) {
    const auto script = [](const char* name, const char* sql) {
        Database::open(name).executeScript(sql);
    };
    script("servi.Mdb",
           "DROP INDEX servi_placa; CREATE INDEX servi_r5 ON servi (R5); PRAGMA user_version = 2");
    script("Caixa.Mdb", "DROP INDEX Cada_placa; PRAGMA user_version = 3");
    script("CADA.mdb",
           "INSERT INTO PEDIDO (Codigo, A1, A11) VALUES ('00001', 'ABC-1234', '5'), "
           "('00002', 'abc 1234', '5'), ('00003', 'XYZ-9999', '0'), ('00004', 'ABC1234', '5');"
           "PRAGMA user_version = 1");
    Installation::upgrade(folder());
    for (const char* name : {"servi.Mdb", "Caixa.Mdb", "CADA.mdb"})
        EXPECT_EQ(scalar(name, "PRAGMA user_version").toInt(), Installation::layoutVersion(name))
            << name;
    EXPECT_EQ(scalar("servi.Mdb", "SELECT count(*) FROM sqlite_master WHERE name = 'servi_r5'"), 0);
    const auto plan = [this](const char* name, const QString& query) {
        QStringList steps;
        for (const Row& row : select(name, "EXPLAIN QUERY PLAN " + query, {"KLM3344", "KLM3344"}))
            steps << row.value("detail");
        return steps.join(" | ");
    };
    EXPECT_TRUE(plan("servi.Mdb", "SELECT * FROM servi WHERE PLATE_KEY(R5) = ? AND R10 = ?")
                    .contains("servi_placa"));
    EXPECT_TRUE(plan("Caixa.Mdb",
                     "SELECT rowid, * FROM Cada WHERE A6 = ? OR (PLATE_KEY(A6) = ? AND length(A6) "
                     "<= 16) ORDER BY CAST(codigo AS INTEGER)")
                    .contains("Cada_placa"));
    QStringList plates;
    for (const Row& row : select("CADA.mdb", "SELECT A1 FROM PEDIDO ORDER BY Codigo"))
        plates << row.value("A1");
    EXPECT_EQ(plates, (QStringList{"ABC1234", "ABC1234", "XYZ-9999", "ABC1234"}));
}

// Every data file records the layout it holds, as this program installs it.
TEST_F(InstallationTest, EveryDataFileRecordsItsLayoutVersion) {
    for (const QString& name : Installation::dataFiles()) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_GE(Installation::layoutVersion(name), 1);
        EXPECT_EQ(Database::open(name).scalar("PRAGMA user_version").toInt(),
                  Installation::layoutVersion(name));
    }
    EXPECT_TRUE(Installation::newerFiles(folder()).isEmpty());
}

// A file written by a later version of the program stops this one at start-up, named with its
// version, before anything is written: no missing file installed, no older file upgraded.
TEST_F(InstallationTest, AFileOfALaterVersionStopsTheStartWithNothingWritten) {
    const int known = Installation::layoutVersion("Caixa.Mdb");
    exec("Caixa.Mdb", QString("PRAGMA user_version = %1").arg(known + 1));
    exec("servi.Mdb", "ALTER TABLE servi DROP COLUMN CAIXA");
    exec("servi.Mdb", "PRAGMA user_version = 1");
    QFile::remove(file("ddd.MDB"));
    const auto before = snapshot(folder());

    const InstallPlan plan = Installation::plan(folder());
    ASSERT_EQ(plan.newer.size(), 1);
    EXPECT_EQ(plan.newer.first().file, "Caixa.Mdb");
    EXPECT_EQ(plan.newer.first().version, known + 1);
    const QString message = plan.newer.first().message();
    EXPECT_TRUE(message.contains("Caixa.Mdb")) << message.toStdString();
    EXPECT_TRUE(message.contains(QString("versão %1").arg(known + 1))) << message.toStdString();
    EXPECT_EQ(plan.problem(), message);

    EXPECT_THROW(Installation::install(folder(), {"segredo", "Apagar1"}), std::invalid_argument);
    try {
        Installation::upgrade(folder());
        ADD_FAILURE() << "upgraded a folder a later version wrote";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromStdString(e.what()), message);
    }
    EXPECT_EQ(snapshot(folder()), before);
}

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(bytes);
}

QByteArray bytesOf(const QString& path) {
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// The bytes of a data file after `script` ran on a copy of it.
QByteArray changedBy(const QByteArray& bytes, const QString& script) {
    QTemporaryDir scratch;
    const QString path = QDir(scratch.path()).filePath("copia.db");
    writeFile(path, bytes);
    Database::openPath(path).executeScript(script);
    return bytesOf(path);
}

// Another program's SQLite database, with a table of its own.
QByteArray anotherProgramsFile() {
    QTemporaryDir scratch;
    const QString path = QDir(scratch.path()).filePath("outro.db");
    Database::create(path).executeScript(
        "CREATE TABLE clientes (id INTEGER PRIMARY KEY, nome TEXT);"
        "INSERT INTO clientes (nome) VALUES ('Maria');");
    return bytesOf(path);
}

}  // namespace

// A data file the engine finds damaged (cut short by an interrupted copy or a full disk, a header
// it refuses), or that SQLite opens but that lacks what the program's file holds (0 bytes, as a
// failed copy leaves it; a table of its layout missing), stops the start named as damaged, for its
// repair to be offered; a file that is no data file at all (random bytes, another program's
// database) keeps its own message. Either way nothing is written: no missing file installed, no
// older file upgraded, nothing written to the file itself.
TEST_F(InstallationTest, ADamagedDataFileIsToldApartFromOneThatIsNoDataFile) {
    struct Case {
        const char* file;
        const char* damage;
        std::function<QByteArray(QByteArray)> damaged;
        bool isDamaged;  // else: no data file at all
    };
    const auto cutTo60 = [](QByteArray bytes) { return bytes.left(bytes.size() * 6 / 10); };
    const auto empty = [](QByteArray) { return QByteArray(); };
    const auto another = [](QByteArray) { return anotherProgramsFile(); };
    const Case cases[] = {
        {"Caixa.Mdb", "cut to 60 %", cutTo60, true},
        {"CADA.mdb", "cut to 60 %", cutTo60, true},
        {"mensa.MDB", "cut to 60 %", cutTo60, true},
        // Two pages: the cut ends inside the company's page, which the engine would read whole.
        {"c15.mdb", "cut to 60 %", cutTo60, true},
        {"a5us.Mdb", "cut at a page's end",
         [](QByteArray bytes) { return bytes.left(bytes.size() / 4096 / 2 * 4096); }, true},
        {"Caixa.Mdb", "header with no page size",
         [](QByteArray bytes) {
             bytes[16] = 0;
             bytes[17] = 7;
             return bytes;
         },
         true},
        {"Caixa.Mdb", "no data file", [](QByteArray) { return QByteArray(8192, 'x'); }, false},
        // The beginning overwritten: the engine takes it for no database, its pages still read.
        {"Caixa.Mdb", "header string zeroed",
         [](QByteArray bytes) { return bytes.replace(0, 16, QByteArray(16, '\0')); }, true},
        {"c15.mdb", "first page zeroed",
         [](QByteArray bytes) { return bytes.replace(0, 4096, QByteArray(4096, '\0')); }, true},
        {"Caixa.Mdb", "0 bytes", empty, true},
        {"c15.mdb", "0 bytes", empty, true},
        {"a5us.Mdb", "0 bytes", empty, true},
        {"Caixa.Mdb", "without its key counter",
         [](QByteArray bytes) { return changedBy(bytes, "DROP TABLE CadaChave"); }, true},
        {"CADA.mdb", "without its vehicle models",
         [](QByteArray bytes) { return changedBy(bytes, "DROP TABLE FUN"); }, true},
        {"Caixa.Mdb", "another program's database", another, false},
        {"c15.mdb", "another program's database", another, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.damage);
        const QString path = file(c.file);
        const QByteArray sound = bytesOf(path);
        writeFile(path, c.damaged(sound));
        exec("servi.Mdb", "ALTER TABLE servi DROP COLUMN CAIXA");
        exec("servi.Mdb", "PRAGMA user_version = 1");
        QFile::remove(file("ddd.MDB"));
        const auto before = snapshot(folder());

        for (const auto& start : std::vector<std::function<void()>>{
                 [&] { Installation::plan(folder()); }, [&] { Installation::upgrade(folder()); }}) {
            try {
                start();
                ADD_FAILURE() << "a file that cannot be read was passed over";
            } catch (const DbError& e) {
                EXPECT_EQ(e.isDamaged(), c.isDamaged) << e.description().toStdString();
                if (c.isDamaged) {
                    EXPECT_EQ(e.file(), c.file);
                    EXPECT_EQ(e.description().toStdString(),
                              QString("O arquivo %1 está danificado. O programa não vai abrir esta "
                                      "pasta até que o arquivo seja reparado ou restaurado de uma "
                                      "cópia de segurança. %2")
                                  .arg(QString(c.file), restoreSteps({c.file}))
                                  .toStdString());
                } else {
                    EXPECT_EQ(
                        e.description().toStdString(),
                        QString("O arquivo %1 não pôde ser lido: não é um arquivo de dados ou "
                                "está danificado. O programa não vai abrir esta pasta até "
                                "que o arquivo possa ser lido (restaure-o de uma cópia de "
                                "segurança, se preciso). %2")
                            .arg(QString(c.file), restoreSteps({c.file}))
                            .toStdString());
                }
            }
        }
        EXPECT_EQ(snapshot(folder()), before);

        // The folder as it was, for the next case.
        writeFile(path, sound);
        Installation::install(folder(), {"segredo", "Apagar1"});
        Installation::upgrade(folder());
    }
}

// A sound data file the system does not let the program read (its mode, the program run by an
// ordinary user) is said to be refused by the system, with what to do: not the text of a damaged
// file or of one that is no data file, which would send the operator to put an older backup in
// place of a sound file. The same at the start without a screen (--install) as for the plan.
TEST_F(InstallationTest, AFileTheSystemDoesNotLetBeReadIsSaidSo) {
    for (const char* name : {"Caixa.Mdb", "c15.mdb", "a5us.Mdb"}) {
        SCOPED_TRACE(name);
        test::OrdinaryUser::openToAll(folder());
        ASSERT_TRUE(QFile::setPermissions(file(name), {}));
        const auto before = snapshot(folder());
        {
            test::OrdinaryUser user;
            if (!user.available()) GTEST_SKIP() << "no ordinary user to run as";
            StartupFiles terminal(false);
            for (const auto& start : std::vector<std::function<void()>>{
                     [&] { Installation::plan(folder()); }, [&] { terminal.plan(folder()); }}) {
                try {
                    start();
                    ADD_FAILURE() << "a file the system refused was passed over";
                } catch (const DbError& e) {
                    EXPECT_TRUE(e.isNotPermitted()) << e.description().toStdString();
                    EXPECT_EQ(e.file(), name);
                    EXPECT_EQ(e.description().toStdString(),
                              QString("O arquivo %1 não pôde ser lido: o sistema não permitiu "
                                      "lê-lo nem gravá-lo. O programa não vai abrir esta pasta "
                                      "até que o arquivo possa ser lido: peça a quem administra "
                                      "este computador a permissão de ler e gravar o arquivo %1.")
                                  .arg(name)
                                  .toStdString());
                }
            }
        }
        EXPECT_EQ(snapshot(folder()), before);
        test::OrdinaryUser::openToAll(folder());
    }
}

// Without a screen (--install) a damaged data file stops the start, named as damaged, and the
// message says that starting the program offers its repair.
TEST_F(InstallationTest, WithoutAScreenADamagedFileIsNamedWithTheWayToItsRepair) {
    const QString path = file("Caixa.Mdb");
    QByteArray bytes = bytesOf(path);
    bytes.replace(0, 16, QByteArray(16, '\0'));
    writeFile(path, bytes);
    StartupFiles terminal(false);
    try {
        terminal.plan(folder());
        ADD_FAILURE() << "a damaged file was passed over";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isDamaged());
        EXPECT_EQ(e.description().toStdString(),
                  "O arquivo Caixa.Mdb está danificado. O programa não vai abrir esta pasta até "
                  "que o arquivo seja reparado ou restaurado de uma cópia de segurança. Para "
                  "restaurar: feche o programa em todas as estações, copie Caixa.Mdb da pasta "
                  "\"Backup dd.mm.aaaa\" para a pasta do programa e apague o arquivo "
                  "Caixa.Mdb-journal, se houver. Abra o programa nesta pasta (sem --install): ele "
                  "oferece o reparo do arquivo Caixa.Mdb, que guarda os registros que ainda podem "
                  "ser lidos.");
    }
}
