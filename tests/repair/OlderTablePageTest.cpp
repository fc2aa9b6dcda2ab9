#include <QDate>
#include <QSet>
#include <QTime>
#include <functional>

#include "core/Money.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Maintenance.h"
#include "monthly/FeeReceipts.h"
#include "monthly/MonthlyCustomer.h"
#include "repair/DataFileRepair.h"
#include "shell/operators/OperatorLogin.h"
#include "shell/operators/OperatorStore.h"
#include "shell/operators/PermissionLabels.h"
#include "support/DamagedPage.h"
#include "support/OlderPages.h"
#include "support/StoredRows.h"
#include "support/ZelvoraTest.h"

namespace zelvora::test {
namespace {

using Rows = std::map<qint64, QStringList>;

// The rows of `after` that are not as in `before`, by rowid ("" when every row is the same, byte
// for byte, and none is missing or added).
std::string differences(const Rows& before, const Rows& after) {
    QStringList said;
    for (const auto& [rowid, row] : before) {
        const auto found = after.find(rowid);
        if (found == after.end())
            said << QString("%1 lost").arg(rowid);
        else if (found->second != row)
            said << QString("%1 changed").arg(rowid);
    }
    for (const auto& [rowid, row] : after)
        if (!before.count(rowid)) said << QString("%1 made up").arg(rowid);
    return said.join("; ").toStdString();
}

// A write of one table leaf lost (its older copy put back over a file whose other pages are
// current), after values changed on it that the indexes hold.
class OlderTablePageTest : public ZelvoraTest {
  protected:
    // The login finds the operator of the password (a file that cannot be read finds nobody).
    static bool logsIn(const QString& password) {
        try {
            return OperatorLogin::check(password).found();
        } catch (const DbError&) {
            return false;
        }
    }

    // `customers` monthly customers with twelve open installments of 150,00 each, due every 10th.
    static void scheduleFees(int customers) {
        exec("mensa2.MDB",
             "WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < ?1) "
             "INSERT INTO cada (cd, nome, data, refe, valor, status) SELECT printf('%06d', n), "
             "printf('CLIENTE %02d', (n - 1) / 12 + 1), printf('2026-%02d-10', (n - 1) % 12 + 1), "
             "printf('Mensalidade mês: %02d/2026', (n - 1) % 12 + 1), '150,00', 'Em aberto' "
             "FROM seq",
             {customers * 12});
    }

    // Pays installments through the fee receipt, as the desk does: cash row, "Pago", receipt.
    static void payInstallments(const QList<qint64>& rowids) {
        for (qint64 rowid : rowids) {
            const Row row =
                select("mensa2.MDB", "SELECT cd, nome, data, valor FROM cada WHERE rowid = ?",
                       {rowid})
                    .front();
            const FeePayment payment{row.value("nome"),
                                     {row.value("cd"), FeeReceipts::shownDueDate(row.value("data")),
                                      row.value("valor"), FeeInstallmentRecord::kOpen},
                                     "abc1234",
                                     "Gol",
                                     Money::fromReais(150),
                                     QDate(2026, 3, 15),
                                     QDate(2026, 3, 15),
                                     QTime(10, 30, 5)};
            ASSERT_TRUE(FeeReceipts::post(payment).posted) << rowid;
        }
    }

    static int paid(const QList<qint64>& rowids) {
        int n = 0;
        for (qint64 rowid : rowids)
            n += scalar("mensa2.MDB", "SELECT status FROM cada WHERE rowid = ?", {rowid})
                     .toString() == FeeInstallmentRecord::kPaid;
        return n;
    }

    // The operators' rows of the administrator (the installation's first operator).
    static OperatorRecord administrator() {
        const std::optional<OperatorRecord> admin = OperatorStore::findByPassword(kAdminPassword);
        return admin.value_or(OperatorRecord{});
    }

    // `count` more operators with every right and some personal data.
    static void addOperators(int count) {
        for (int i = 1; i <= count; ++i) {
            OperatorRecord record;
            record.name = QString("OPERADOR %1").arg(i, 2, 10, QChar('0'));
            record.address = QString("Rua das Acácias, %1 - fundos").arg(100 + i);
            record.district = "Jardim América";
            record.city = "São José dos Campos";
            record.state = "SP";
            record.phones = "(12) 3456-7890";
            for (const QString& label : permission::all())
                record.rights << OperatorRight{label, permission::kGranted};
            ASSERT_EQ(OperatorStore::save(record, QString("senha%1").arg(i)),
                      OperatorStore::SaveResult::Saved);
        }
    }

    static QList<qint64> rowidsOf(const QString& file, const QString& sql,
                                  const Params& params = {}) {
        QList<qint64> rowids;
        for (const Row& row : select(file, sql, params)) rowids << row.raw("r").toLongLong();
        return rowids;
    }

    RepairOutcome treat(const QString& name) { return DataFileRepair(folder()).treat(name); }
};

// Values changed since a table leaf was last written whole, held by one index: its paid entries
// lie on index pages that are otherwise current, and the entries the page's values need are
// missing where other current pages would hold them. No one older index page explains both; the
// one older table leaf explains every disagreement, so the indexes hold the rows as last written:
// what was paid stays paid, the new password logs in and the old one does not. Nothing is kept
// unchecked, nothing lost.
TEST_F(OlderTablePageTest, AnOlderTableLeafThatAloneExplainsTheIndexesGivesWayToThem) {
    struct Case {
        const char* file;
        const char* table;
        // Fills the file; gives the leaf page whose write is lost, after which `change` runs.
        std::function<int()> fill;
        std::function<void()> change;
        std::function<void()> expect;  // on the repaired file
        const char* line;
    };
    QList<qint64> paidSince;
    OperatorRecord admin;
    const QString newPassword = "Nova123";
    const QString oldPassword = "Primeira1";
    const Case cases[] = {
        {"mensa2.MDB", "cada",
         [&] {
             scheduleFees(40);
             const QList<int> leaves = leafPages(file("mensa2.MDB"), "cada");
             const int leaf = leaves.at(leaves.size() / 2);
             paidSince = rowidsByLeaf(file("mensa2.MDB"), "cada").at(leaf).mid(0, 30);
             return leaf;
         },
         [&] { payInstallments(paidSince); },
         [&] {
             EXPECT_EQ(paid(paidSince), 30);
             EXPECT_EQ(count("mensa2.MDB", "cada WHERE status = 'Pago'"), 30);
         },
         "mensa2.MDB - REPARADO: 450 registros lidos da tabela e 30 de índices em cada"},
        {"a5us.Mdb", "a1",
         [&] {
             admin = administrator();
             addOperators(20);
             // The administrator's rows move to the end of the table: a later save of its
             // password writes them again under the same rowids, on the same leaf.
             EXPECT_EQ(OperatorStore::save(admin, oldPassword), OperatorStore::SaveResult::Saved);
             const qint64 first =
                 scalar("a5us.Mdb", "SELECT min(rowid) FROM a1 WHERE a1 = ?", {admin.name})
                     .toLongLong();
             for (const auto& [leaf, rowids] : rowidsByLeaf(file("a5us.Mdb"), "a1"))
                 if (rowids.contains(first)) return leaf;
             return 0;
         },
         [&] {
             const QList<qint64> rows =
                 rowidsOf("a5us.Mdb", "SELECT rowid AS r FROM a1 WHERE a1 = ?", {admin.name});
             const QString oldHash =
                 scalar("a5us.Mdb", "SELECT a2 FROM a1 WHERE rowid = ?", {rows.first()}).toString();
             // Renewed until other operators' hashes lie between the old and the new one, more
             // than an index page of them: the index's pages tell the two places apart.
             for (int tries = 0; tries < 20; ++tries) {
                 ASSERT_EQ(OperatorStore::save(admin, newPassword),
                           OperatorStore::SaveResult::Saved);
                 ASSERT_EQ(
                     rowidsOf("a5us.Mdb", "SELECT rowid AS r FROM a1 WHERE a1 = ?", {admin.name}),
                     rows);
                 const QString newHash =
                     scalar("a5us.Mdb", "SELECT a2 FROM a1 WHERE rowid = ?", {rows.first()})
                         .toString();
                 if (count("a5us.Mdb", "a1 WHERE a2 > min(?1, ?2) AND a2 < max(?1, ?2)",
                           {oldHash, newHash}) >= 80)
                     return;
             }
             FAIL() << "the new hash kept sorting beside the old one";
         },
         [&] {
             EXPECT_TRUE(logsIn(newPassword));
             EXPECT_FALSE(logsIn(oldPassword));
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = file(c.file);
        const int leaf = c.fill();
        ASSERT_GT(leaf, 1);
        const QList<int> leaves = leafPages(path, c.table);
        ASSERT_GE(leaves.size(), 3);
        ASSERT_GE(
            leafPages(path, QString(c.file) == "a5us.Mdb" ? "a1_senha" : "cada_vencimento").size(),
            3);
        const QByteArray older = pageBytes(path, leaf);
        c.change();
        ASSERT_EQ(leafPages(path, c.table), leaves);  // the changes moved no row to another page
        const Rows before = storedRows(path, c.table);
        ASSERT_TRUE(putPageBack(path, leaf, older));
        ASSERT_NE(Maintenance::integrityCheck(path), "ok");
        const QByteArray damaged = fileBytes(path);

        const RepairOutcome outcome = treat(c.file);
        SCOPED_TRACE(outcome.listText().toStdString());
        ASSERT_TRUE(outcome.repaired());
        EXPECT_EQ(Maintenance::integrityCheck(path), "ok");
        EXPECT_EQ(differences(before, storedRows(path, c.table)), "");
        c.expect();
        EXPECT_FALSE(outcome.listText().contains("sem conferência"));
        EXPECT_TRUE(outcome.lost.isEmpty());
        ASSERT_EQ(outcome.saved.size(), 1);
        EXPECT_EQ(outcome.saved.first().unchecked, 0);
        EXPECT_EQ(outcome.saved.first().leftOut, 0);
        if (c.line) {
            EXPECT_EQ(outcome.listText().toStdString(), c.line);
        }
        EXPECT_EQ(fileBytes(path + ".danificado"), damaged);
    }
}

// The other way round: an index leaf put back older, the table's rows changed since on several
// leaves. The installments paid since stand "Em aberto" on that one index page, and the entries
// their payment made would lie on it too: that page alone explains the disagreement, so the table
// holds the rows as they are, checked, and an older index never undoes a payment.
TEST_F(OlderTablePageTest, AnOlderIndexPageThatAloneExplainsTheTableLeavesItAsItIs) {
    scheduleFees(40);
    const QString path = file("mensa2.MDB");
    const QList<qint64> paidSince =
        rowidsOf("mensa2.MDB",
                 "SELECT rowid AS r FROM cada WHERE data = '2026-12-10' AND nome >= 'CLIENTE 36'");
    ASSERT_EQ(paidSince.size(), 5);
    const QList<int> tableLeaves = leafPages(path, "cada");
    QSet<int> onLeaves;
    for (const auto& [leaf, rowids] : rowidsByLeaf(path, "cada"))
        for (qint64 rowid : paidSince)
            if (rowids.contains(rowid)) onLeaves.insert(leaf);
    ASSERT_GE(onLeaves.size(), 2);
    const QList<int> indexLeaves = leafPages(path, "cada_vencimento");
    ASSERT_GE(indexLeaves.size(), 3);
    const QByteArray older = pageBytes(path, indexLeaves.last());
    payInstallments(paidSince);
    ASSERT_EQ(leafPages(path, "cada"), tableLeaves);
    ASSERT_EQ(leafPages(path, "cada_vencimento"), indexLeaves);
    const Rows before = storedRows(path, "cada");
    ASSERT_TRUE(putPageBack(path, indexLeaves.last(), older));
    ASSERT_NE(Maintenance::integrityCheck(path), "ok");

    const RepairOutcome outcome = treat("mensa2.MDB");
    SCOPED_TRACE(outcome.listText().toStdString());
    ASSERT_TRUE(outcome.repaired());
    EXPECT_EQ(Maintenance::integrityCheck(path), "ok");
    EXPECT_EQ(differences(before, storedRows(path, "cada")), "");
    EXPECT_EQ(paid(paidSince), 5);
    EXPECT_FALSE(outcome.listText().contains("sem conferência"));
    EXPECT_TRUE(outcome.lost.isEmpty());
}

// Where the table and the index each fit on one page, either page's older copy explains the
// disagreement: the file cannot tell which write was lost. The rule of the most witnesses holds
// then, one index against the page a tie that keeps the page, said unchecked.
TEST_F(OlderTablePageTest, AnOlderPageThatAnotherPageCouldAlsoExplainKeepsThePageSaidUnchecked) {
    scheduleFees(1);
    const QString path = file("mensa2.MDB");
    ASSERT_EQ(leafPages(path, "cada").size(), 1);
    ASSERT_EQ(leafPages(path, "cada_vencimento").size(), 1);
    const int page = leafPages(path, "cada").first();
    const QByteArray older = pageBytes(path, page);
    const QList<qint64> paidSince = rowidsOf("mensa2.MDB", "SELECT rowid AS r FROM cada LIMIT 3");
    payInstallments(paidSince);
    ASSERT_TRUE(putPageBack(path, page, older));
    ASSERT_NE(Maintenance::integrityCheck(path), "ok");

    const RepairOutcome outcome = treat("mensa2.MDB");
    ASSERT_TRUE(outcome.repaired());
    EXPECT_EQ(outcome.listText().toStdString(),
              "mensa2.MDB - REPARADO: 12 registros lidos da tabela em cada; 3 registros mantidos "
              "sem conferência em cada (tabela e índices divergem)");
    EXPECT_EQ(paid(paidSince), 0);
}

}  // namespace
}  // namespace zelvora::test
