#include <QFile>
#include <functional>

#include "data/Database.h"
#include "data/InstalledLayout.h"
#include "data/Maintenance.h"
#include "repair/DataFileRepair.h"
#include "support/ZelvoraTest.h"

namespace zelvora::test {
namespace {

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class RepairLayoutTest : public ZelvoraTest {
  protected:
    QStringList tablesOf(const QString& name) {
        QStringList tables;
        Database db = Database::open(name);
        db.forEach("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid", {},
                   [&](const Row& row) {
                       tables << row.value("name");
                       return true;
                   });
        return tables;
    }
};

// Files that SQLite reads as sound but that are not what the program laid out: one emptied by a
// failed copy, one that lost a table, another program's database under a data file's name. The
// first two are laid out again with what they hold (the original kept beside them); the last is no
// data file of this program and stays as it is.
TEST_F(RepairLayoutTest, ASoundFileIsRepairedOnlyWhenItHoldsEveryTableOfItsLayout) {
    struct Case {
        const char* what;
        const char* file;
        std::function<void(const QString&)> make;
        bool foreign;
        const char* line;  // the repaired-files line
    };
    const Case cases[] = {
        {"emptied", "Caixa.Mdb", [](const QString& path) { QFile(path).resize(0); }, false,
         "Caixa.Mdb - REPARADO: nenhum registro pôde ser lido"},
        {"table lost", "Caixa.Mdb",
         [](const QString& path) { Database::openPath(path).execute("DROP TABLE CadaChave"); },
         false, "Caixa.Mdb - REPARADO"},
        {"table lost", "c15.mdb",
         [](const QString& path) { Database::openPath(path).execute("DROP TABLE c15"); }, false,
         "c15.mdb - REPARADO: nenhum registro pôde ser lido"},
        {"table lost", "CADA.mdb",
         [](const QString& path) { Database::openPath(path).execute("DROP TABLE CX"); }, false,
         "CADA.mdb - REPARADO: possíveis registros perdidos em CX"},
        {"another program's", "Caixa.Mdb",
         [](const QString& path) {
             QFile::remove(path);
             Database::create(path).executeScript(
                 "CREATE TABLE receitas (nome TEXT); INSERT INTO receitas VALUES ('bolo');");
         },
         true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + c.file);
        const QString path = file(c.file);
        const QByteArray sound = bytesOf(path);
        c.make(path);
        const QByteArray before = bytesOf(path);

        const RepairOutcome outcome = DataFileRepair(folder()).treat(c.file);
        if (c.foreign) {
            EXPECT_EQ(outcome.status, RepairOutcome::Status::Foreign);
            EXPECT_EQ(outcome.listText(),
                      QString(c.file) +
                          " - NÃO REPARADO: não é um arquivo de dados deste programa; restaure-o "
                          "de uma cópia de segurança");
            EXPECT_EQ(bytesOf(path), before);
        } else {
            ASSERT_TRUE(outcome.repaired()) << outcome.listText().toStdString();
            EXPECT_EQ(Maintenance::integrityCheck(path), "ok");
            for (const QString& table : InstalledLayout::tables(c.file))
                EXPECT_TRUE(tablesOf(c.file).contains(table)) << table.toStdString();
            // The key counter comes back above every key kept: nothing of it is lost. A table
            // that is gone may have held rows: the original stays within reach.
            EXPECT_EQ(outcome.listText(), QString::fromUtf8(c.line));
            if (outcome.lost.isEmpty())
                EXPECT_FALSE(QFile::exists(path + ".danificado"));
            else
                EXPECT_EQ(bytesOf(path + ".danificado"), before);
        }
        EXPECT_FALSE(QFile::exists(file(DataFileRepair::kWorkFile)));
        QFile data(path);
        ASSERT_TRUE(data.open(QIODevice::WriteOnly | QIODevice::Truncate));
        data.write(sound);
        data.close();
        QFile::remove(path + ".danificado");
    }
}

}  // namespace
}  // namespace zelvora::test
