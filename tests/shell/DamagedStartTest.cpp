#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <functional>
#include <map>

#include "app/Installation.h"
#include "app/StartupFiles.h"
#include "core/RestoreSteps.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Maintenance.h"
#include "shell/operators/FirstOperator.h"
#include "shell/operators/OperatorLogin.h"
#include "shell/operators/PermissionLabels.h"
#include "shell/tools/DamagedFileOffer.h"
#include "support/ZelvoraTest.h"

using namespace zelvora;

namespace {

QByteArray bytesOf(const QString& path) {
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(bytes);
}

// Every entry of a folder with its bytes.
std::map<QString, QByteArray> snapshot(const QString& folder) {
    std::map<QString, QByteArray> entries;
    for (const QFileInfo& info :
         QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        entries[info.fileName()] = info.isDir() ? QByteArray("<dir>") : bytesOf(info.filePath());
    return entries;
}

// A data file cut short, as an interrupted copy or a full disk leaves it: 60 % of its bytes.
void cutShort(const QString& path) {
    const QByteArray bytes = bytesOf(path);
    writeFile(path, bytes.left(bytes.size() * 6 / 10));
}

bool isSound(const QString& path) {
    try {
        return Maintenance::integrityCheck(path) == "ok";
    } catch (const DbError&) {
        return false;
    }
}

class DamagedStartTest : public test::ZelvoraTest {
  protected:
    // The row of rowid 1 of a table, every column.
    static QString firstRowOf(const char* name, const char* table) {
        const std::vector<Row> rows =
            select(name, QString("SELECT * FROM %1 WHERE rowid = 1").arg(table));
        if (rows.empty()) return QString();
        QStringList values;
        for (const QString& column : rows.front().columns()) values << rows.front().value(column);
        return values.join(" | ");
    }
};

// The start meets a data file cut short: it asks, naming the file as damaged, whether to repair
// it. Yes repairs it with the rows before the cut, says so, and the start goes on; No stops the
// start with the file named as damaged and nothing written anywhere (no upgrade, no installation,
// no journal beside the file).
TEST_F(DamagedStartTest, ADamagedFileFoundAtTheStartIsOfferedForRepair) {
    struct File {
        const char* name;
        const char* table;  // filled with 2000 rows before the cut ("" : only what ships)
        const char* fill;
    };
    const File files[] = {
        {"Caixa.Mdb", "Cada",
         "INSERT INTO Cada (codigo, A1, A2, A5, A6) SELECT printf('%07d', n), '2026-03-01', "
         "'Crédito', '1,00', 'historico ' || n FROM seq"},
        {"CADA.mdb", "PEDIDO",
         "INSERT INTO PEDIDO (Codigo, A1, A11) SELECT printf('%05d', n), 'ABC' || n, '0' FROM seq"},
        {"mensa.MDB", "cada",
         "INSERT INTO cada (data, entrada, placa, qt) SELECT '2026-03-01', '10:00', 'ABC' || n, 1 "
         "FROM seq"},
        {"c15.mdb", "", ""},
    };
    for (const File& f : files) {
        for (const bool yes : {true, false}) {
            SCOPED_TRACE(std::string(f.name) + (yes ? ": Sim" : ": Não"));
            const QString path = file(f.name);
            const QByteArray sound = bytesOf(path);
            QString firstRow;
            if (*f.table) {
                exec(f.name, QString("WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 "
                                     "FROM seq WHERE n < 2000) ") +
                                 f.fill);
                firstRow = firstRowOf(f.name, f.table);
            }
            cutShort(path);
            // An older file waits for its upgrade and a missing one for its installation (a work
            // file, which holds nothing and is installed again without a question).
            exec("servi.Mdb", "ALTER TABLE servi DROP COLUMN CAIXA");
            exec("servi.Mdb", "PRAGMA user_version = 1");
            QFile::remove(file("TMP6.MDB"));
            const auto before = snapshot(folder());

            dialogs.clear();
            yes ? dialogs.answerYes() : dialogs.answerNo();
            StartupFiles startup(true);
            const std::optional<InstallPlan> plan = startup.plan(folder());
            const QStringList texts = dialogs.texts();
            ASSERT_FALSE(texts.isEmpty());
            EXPECT_EQ(texts.first().toStdString(),
                      QString("O arquivo %1 está danificado. Deseja repará-lo agora?\n\nO reparo "
                              "guarda os registros que ainda podem ser lidos. Sem o reparo, o "
                              "programa não abre esta pasta.")
                          .arg(f.name)
                          .toStdString());
            EXPECT_EQ(dialogs.shown().first().buttons, Dialogs::Buttons::YesNo);
            ASSERT_EQ(texts.size(), 2) << texts.join(" | ").toStdString();
            if (!yes) {
                EXPECT_FALSE(plan);
                EXPECT_EQ(texts.at(1), DamagedFileOffer::stopText(f.name));
                EXPECT_EQ(snapshot(folder()), before);
            } else {
                ASSERT_TRUE(plan);
                EXPECT_TRUE(plan->problem().isEmpty());
                EXPECT_TRUE(texts.at(1).startsWith(
                    QString("O arquivo %1 foi reparado.\n%1 - REPARADO").arg(f.name)))
                    << texts.at(1).toStdString();
                EXPECT_TRUE(isSound(path));
                // The start goes on: what was missing is installed and the older file upgraded.
                Installation::install(folder(), {"segredo", "Apagar1"});
                EXPECT_TRUE(startup.upgrade(folder()));
                EXPECT_EQ(scalar("servi.Mdb", "PRAGMA user_version").toInt(),
                          Installation::layoutVersion("servi.Mdb"));
                EXPECT_EQ(scalar(f.name, "PRAGMA user_version").toInt(),
                          Installation::layoutVersion(f.name));
                if (*f.table) {
                    // The rows before the cut are kept as they were.
                    const int kept = count(f.name, f.table);
                    EXPECT_GT(kept, 0);
                    EXPECT_LT(kept, 2000);
                    EXPECT_EQ(firstRowOf(f.name, f.table), firstRow);
                }
            }
            startup.finish();

            // The folder as it was, for the next case.
            writeFile(path, sound);
            QFile::remove(path + ".danificado");
            Installation::install(folder(), {"segredo", "Apagar1"});
            Installation::upgrade(folder());
        }
    }
}

// The start meets a data file SQLite opens but that is not this program's file as it must be: one
// of 0 bytes (a failed copy), one lacking a table of its layout. It is named as damaged and its
// repair offered; "Não" stops the start with nothing written. Another program's database is no
// data file: the start stops with that message, asking nothing. No engine text is shown.
TEST_F(DamagedStartTest, AFileThatOpensButIsNotWholeIsNamedAtTheStart) {
    struct Case {
        const char* name;
        const char* what;
        std::function<void(const QString& path)> spoil;
        bool damaged;  // else: no data file
    };
    const auto empty = [](const QString& path) { writeFile(path, QByteArray()); };
    const auto another = [](const QString& path) {
        QFile::remove(path);
        Database::create(path).executeScript(
            "CREATE TABLE clientes (id INTEGER PRIMARY KEY, nome TEXT);"
            "INSERT INTO clientes (nome) VALUES ('Maria');");
    };
    const auto without = [](const char* table) {
        return [table](const QString& path) {
            Database::openPath(path).execute(QString("DROP TABLE %1").arg(table));
        };
    };
    const Case cases[] = {
        {"Caixa.Mdb", "0 bytes", empty, true},
        {"c15.mdb", "0 bytes", empty, true},
        {"a5us.Mdb", "0 bytes", empty, true},
        {"Caixa.Mdb", "without its key counter", without("CadaChave"), true},
        {"Caixa.Mdb", "without its day sums", without("CadaDia"), true},
        {"Caixa.Mdb", "another program's database", another, false},
        {"c15.mdb", "another program's database", another, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ": " + c.what);
        const QString path = file(c.name);
        const QByteArray sound = bytesOf(path);
        c.spoil(path);
        const auto before = snapshot(folder());
        dialogs.clear();
        dialogs.answerNo();
        StartupFiles startup(true);
        if (c.damaged) {
            EXPECT_FALSE(startup.plan(folder()));
            EXPECT_EQ(
                dialogs.texts().join(" | ").toStdString(),
                (DamagedFileOffer::question(c.name) + " | " + DamagedFileOffer::stopText(c.name))
                    .toStdString());
        } else {
            try {
                startup.plan(folder());
                ADD_FAILURE() << "another program's file was taken for a data file";
            } catch (const DbError& e) {
                EXPECT_FALSE(e.isDamaged());
                EXPECT_EQ(e.description().toStdString(),
                          QString("O arquivo %1 não pôde ser lido: não é um arquivo de dados ou "
                                  "está danificado. O programa não vai abrir esta pasta até que o "
                                  "arquivo possa ser lido (restaure-o de uma cópia de segurança, "
                                  "se preciso). %2")
                              .arg(c.name, restoreSteps({c.name}))
                              .toStdString());
            }
            EXPECT_TRUE(dialogs.texts().isEmpty());
        }
        startup.finish();
        EXPECT_EQ(snapshot(folder()), before);
        writeFile(path, sound);
    }
}

// A data file whose beginning was overwritten (its header string, or its whole first page, zeroed)
// is no database to the engine, yet every page of its rows still reads: it is named as damaged and
// its repair offered, which keeps every entry. A file whose pages hold nothing of the kind (random
// bytes) is still no data file, with its own message and no question.
TEST_F(DamagedStartTest, AFileWhoseBeginningIsOverwrittenIsOfferedForRepairKeepingEveryRow) {
    struct Case {
        const char* name;
        const char* table;
        const char* fill;
        int zeroed;  // bytes zeroed at the start; 0: the whole file random bytes instead
    };
    const char* cash =
        "INSERT INTO Cada (codigo, A1, A2, A5, A6) SELECT printf('%07d', n), '2026-03-01', "
        "'Crédito', '1,00', 'historico ' || n FROM seq";
    const char* tickets =
        "INSERT INTO PEDIDO (Codigo, A1, A11) SELECT printf('%05d', n), 'ABC' || n, '0' FROM seq";
    const Case cases[] = {
        {"Caixa.Mdb", "Cada", cash, 16},     {"Caixa.Mdb", "Cada", cash, 4096},
        {"CADA.mdb", "PEDIDO", tickets, 16}, {"CADA.mdb", "PEDIDO", tickets, 4096},
        {"Caixa.Mdb", "Cada", cash, 0},
    };
    constexpr int kRows = 12000;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ": " + std::to_string(c.zeroed) + " bytes zeroed");
        const QString path = file(c.name);
        const QByteArray sound = bytesOf(path);
        exec(c.name, QString("WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq "
                             "WHERE n < %1) %2")
                         .arg(kRows)
                         .arg(c.fill));
        const QString firstRow = firstRowOf(c.name, c.table);
        QByteArray bytes = bytesOf(path);
        if (c.zeroed > 0) {
            bytes.replace(0, c.zeroed, QByteArray(c.zeroed, '\0'));
        } else {
            QRandomGenerator random(7);
            for (char& byte : bytes) byte = char(random.bounded(256));
        }
        writeFile(path, bytes);

        dialogs.clear();
        dialogs.answerYes();
        StartupFiles startup(true);
        if (c.zeroed == 0) {
            try {
                startup.plan(folder());
                ADD_FAILURE() << "random bytes were taken for a data file";
            } catch (const DbError& e) {
                EXPECT_FALSE(e.isDamaged());
                EXPECT_TRUE(e.description().contains("não é um arquivo de dados"))
                    << e.description().toStdString();
            }
            EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" | ").toStdString();
        } else {
            EXPECT_TRUE(startup.plan(folder()));
            const QStringList texts = dialogs.texts();
            ASSERT_EQ(texts.size(), 2) << texts.join(" | ").toStdString();
            EXPECT_EQ(texts.at(0), DamagedFileOffer::question(c.name));
            EXPECT_TRUE(texts.at(1).startsWith(QString("O arquivo %1 foi reparado.").arg(c.name)))
                << texts.at(1).toStdString();
            EXPECT_TRUE(isSound(path));
            EXPECT_EQ(count(c.name, c.table), kRows);
            EXPECT_EQ(firstRowOf(c.name, c.table), firstRow);
        }
        startup.finish();

        writeFile(path, sound);
        QFile::remove(path + ".danificado");
    }
}

// An operators' file whose repair keeps no operator (0 bytes, a file without its table) would
// leave nobody able to log in: the repair's message says no operator could be kept, the first
// operator is set up with the password asked for, and logs in with every right. A start that
// finds the file without any operator, however it came to be, does the same, saying so; with no
// password given the start stops, saying why.
TEST_F(DamagedStartTest, AnOperatorsFileLeftWithoutOperatorsGetsItsFirstOperatorAgain) {
    struct Case {
        const char* what;
        std::function<void(const QString& path)> spoil;
        bool repaired;         // the start offers its repair first
        const char* password;  // typed in the box ("": cancelled)
    };
    const auto empty = [](const QString& path) { writeFile(path, QByteArray()); };
    const auto withoutTable = [](const QString& path) {
        Database::openPath(path).execute("DROP TABLE a1");
    };
    const auto withoutRows = [](const QString& path) {
        Database::openPath(path).execute("DELETE FROM a1");
    };
    const Case cases[] = {
        {"0 bytes", empty, true, "nova1"},
        {"without its table", withoutTable, true, "nova2"},
        {"without any operator", withoutRows, false, "nova3"},
        {"without any operator, no password given", withoutRows, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = file("a5us.Mdb");
        const QByteArray sound = bytesOf(path);
        c.spoil(path);
        dialogs.clear();
        if (c.repaired) dialogs.answerYes();
        dialogs.type(c.password);
        StartupFiles startup(true);
        ASSERT_TRUE(startup.plan(folder()));
        const bool opens = startup.keepsAnOperator(folder(), [] { return QString(); });
        startup.finish();

        const QStringList texts = dialogs.texts();
        QStringList expected;
        if (c.repaired) {
            ASSERT_GE(texts.size(), 2) << texts.join(" | ").toStdString();
            expected << DamagedFileOffer::question("a5us.Mdb") << texts.at(1);
            EXPECT_TRUE(texts.at(1).startsWith("O arquivo a5us.Mdb foi reparado.\n"))
                << texts.at(1).toStdString();
            EXPECT_TRUE(texts.at(1).endsWith("\n" + FirstOperator::repairedNote()))
                << texts.at(1).toStdString();
        } else {
            expected << FirstOperator::foundText();
        }
        expected << FirstOperator::passwordPrompt();
        if (!*c.password) expected << FirstOperator::stopText();
        EXPECT_EQ(texts.join(" | ").toStdString(), expected.join(" | ").toStdString());
        EXPECT_TRUE(dialogs.shown().at(expected.indexOf(FirstOperator::passwordPrompt())).masked);
        EXPECT_EQ(opens, *c.password != 0);
        if (*c.password) {
            const LoginResult login = OperatorLogin::check(QString(c.password).toUpper());
            EXPECT_TRUE(login.found());
            EXPECT_EQ(login.granted.size(), permission::all().size());
            // Set up once: the next start finds it and asks nothing.
            dialogs.clear();
            StartupFiles again(true);
            EXPECT_TRUE(again.keepsAnOperator(folder(), [] { return QString(); }));
            again.finish();
            EXPECT_TRUE(dialogs.texts().isEmpty());
        } else {
            EXPECT_EQ(count("a5us.Mdb", "a1"), 0);
        }
        writeFile(path, sound);
        QFile::remove(path + ".danificado");
    }

    // The password the command line or the environment gives is taken without a box.
    const QString path = file("a5us.Mdb");
    Database::openPath(path).execute("DELETE FROM a1");
    dialogs.clear();
    StartupFiles startup(true);
    EXPECT_TRUE(startup.keepsAnOperator(folder(), [] { return QString("dada"); }));
    startup.finish();
    EXPECT_EQ(dialogs.texts(), QStringList{FirstOperator::foundText()});
    EXPECT_TRUE(OperatorLogin::check("dada").found());
}

// What the offer does when the repair does not make the file sound, and with failures that are
// not damage.
TEST_F(DamagedStartTest, ARepairThatFailsOrAFileStillDamagedStopsTheStart) {
    const DbError damaged(DbError::Kind::Damaged, "danificado", "Caixa.Mdb");
    struct Case {
        const char* what;
        RepairOutcome::Status repair;
        QStringList texts;
    };
    RepairOutcome failed;
    failed.file = "Caixa.Mdb";
    failed.status = RepairOutcome::Status::Damaged;
    RepairOutcome repaired = failed;
    repaired.status = RepairOutcome::Status::Repaired;
    const Case cases[] = {
        {"the repair fails",
         RepairOutcome::Status::Damaged,
         {DamagedFileOffer::question("Caixa.Mdb"),
          "O arquivo Caixa.Mdb está danificado e não pôde ser reparado (arquivo danificado, não "
          "pôde ser reparado). O programa não vai abrir esta pasta: restaure o arquivo de uma "
          "cópia de segurança. " +
              restoreSteps({"Caixa.Mdb"})}},
        // Repaired, yet the start still finds it damaged: asked once, never again.
        {"still damaged after its repair",
         RepairOutcome::Status::Repaired,
         {DamagedFileOffer::question("Caixa.Mdb"), DamagedFileOffer::repairedText(repaired),
          DamagedFileOffer::stopText("Caixa.Mdb")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.clear();
        dialogs.answerYes(3);
        DamagedFileOffer offer(folder());
        QStringList repairedFiles;
        offer.setRepair([&](const QString& file) {
            repairedFiles << file;
            RepairOutcome outcome = failed;
            outcome.status = c.repair;
            return outcome;
        });
        int runs = 0;
        EXPECT_FALSE(offer.run([&] {
            ++runs;
            throw damaged;
        }));
        EXPECT_EQ(dialogs.texts().join(" | ").toStdString(), c.texts.join(" | ").toStdString());
        EXPECT_EQ(repairedFiles, QStringList{"Caixa.Mdb"});
        EXPECT_EQ(runs, c.repair == RepairOutcome::Status::Repaired ? 2 : 1);
    }

    // A failure that is not damage, or damage of no known file, is the caller's.
    for (const DbError& error :
         {DbError(DbError::Kind::Open, "não é um arquivo de dados", "Caixa.Mdb"),
          DbError(DbError::Kind::Other, "sem permissão"), DbError(DbError::Kind::Damaged, "?")}) {
        dialogs.clear();
        DamagedFileOffer offer(folder());
        EXPECT_THROW(offer.run([&] { throw error; }), DbError);
        EXPECT_TRUE(dialogs.texts().isEmpty());
    }
}

// A repair that finds the file in use at another station (its own repair of the same file, a
// backup, a long write) never sends the operator to a backup: the start says so once, reads the
// files again and goes on when the other station repaired the file meanwhile, or repairs it again,
// without asking again, while it is still damaged.
TEST_F(DamagedStartTest, ARepairThatFindsTheFileInUseTriesAgainInsteadOfStopping) {
    const DbError damaged(DbError::Kind::Damaged, "danificado", "Caixa.Mdb");
    RepairOutcome repaired;
    repaired.file = "Caixa.Mdb";
    repaired.status = RepairOutcome::Status::Repaired;
    struct Case {
        const char* what;
        int damagedReads;  // reads of the files that still find it damaged
        QList<RepairOutcome::Status> repairs;
        QStringList texts;
    };
    const Case cases[] = {
        {"repaired meanwhile at the other station",
         1,
         {RepairOutcome::Status::Busy},
         {DamagedFileOffer::question("Caixa.Mdb"), DamagedFileOffer::inUseText("Caixa.Mdb")}},
        {"still damaged once the other station let go",
         3,
         {RepairOutcome::Status::Busy, RepairOutcome::Status::Busy,
          RepairOutcome::Status::Repaired},
         {DamagedFileOffer::question("Caixa.Mdb"), DamagedFileOffer::inUseText("Caixa.Mdb"),
          DamagedFileOffer::repairedText(repaired)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.clear();
        dialogs.answerYes(1);
        DamagedFileOffer offer(folder());
        int repairs = 0;
        offer.setRepair([&](const QString&) {
            RepairOutcome outcome = repaired;
            outcome.status = c.repairs.value(repairs++, RepairOutcome::Status::Damaged);
            return outcome;
        });
        int reads = 0;
        EXPECT_TRUE(offer.run([&] {
            if (++reads <= c.damagedReads) throw damaged;
        }));
        EXPECT_EQ(dialogs.texts().join(" | ").toStdString(), c.texts.join(" | ").toStdString());
        EXPECT_EQ(repairs, c.repairs.size());
    }
}

}  // namespace
