#include <QDate>
#include <QFile>
#include <functional>

#include "data/Database.h"
#include "data/Maintenance.h"
#include "payables/BillStore.h"
#include "payables/SupplierStore.h"
#include "repair/CutRecord.h"
#include "repair/DataFileRepair.h"
#include "support/DamagedPage.h"
#include "support/StoredRows.h"
#include "support/ZelvoraTest.h"

namespace zelvora::test {
namespace {

constexpr int kPage = 4096;

// A 5 000-character text, accented as the operators type it.
QString longText(const QString& words) {
    return words.repeated(5000 / int(words.size()) + 1).left(5000);
}

SupplierRecord supplier(const QString& name, const QString& notes) {
    SupplierRecord r;
    r.name = name;
    r.tradeName = name + " Comércio";
    r.registrationDate = "15/03/2026";
    r.phone1 = "(11) 3456-7890";
    r.phone2 = "(11) 98765-4321";
    r.document = "11222333000181";
    r.city = "São Paulo";
    r.notes = notes;
    return r;
}

BillRecord bill(const QString& document, const QString& description) {
    BillRecord b;
    b.operation = kOperationPay;
    b.issueDate = "01/03/2026";
    b.dueDate = "20/03/2026";
    b.document = document;
    b.amount = "1.250,40";
    b.description = description;
    b.documentType = "Boleto";
    b.accountPlan = "Despesas";
    b.supplier = "Água Pura Ltda";
    return b;
}

class LostTextPageTest : public ZelvoraTest {};

// A long row whose last text page a lost write took (the write of a page the file gained never
// reached the disk: the page reads as zeros, or the file ends before it) keeps every value that
// reads whole on its pages; the cut text is kept as far as its whole characters read, never with
// a byte of the lost page, a value the index of open bills holds comes back from it, a value
// wholly on the lost page that no index holds is NULL. The row is said unchecked with why, the
// other rows are as they were, and the original is kept.
TEST_F(LostTextPageTest, ALongRowWhoseLastTextPageIsLostKeepsWhatReadsWhole) {
    struct Case {
        const char* file;
        const char* table;
        std::function<void()> store;  // two short rows, then the long one
        const char* cutColumn;        // the long text, kept as far as it reads
        QStringList gone;             // the values wholly on the lost page that no index holds
        const char* line;
    };
    const Case cases[] = {
        {"FORNEX.MDB",
         "CLI",
         [] {
             SupplierStore::save(supplier("Água Pura Ltda", "Entrega às terças."), {});
             SupplierStore::save(supplier("Borracharia São José", ""), {});
             SupplierStore::save(
                 supplier("Cimento Forte S.A.", longText("Atenção à entrega; ligar antes. ")),
                 {{"Joana", "joana@cimento.com.br", "10/04"}});
         },
         "a34",
         {},
         "FORNEX.MDB - REPARADO: 3 registros lidos da tabela em CLI; 1 registro mantido sem "
         "conferência em CLI (final do registro ilegível)"},
        {"Contas.Mdb",
         "CADA",
         [] {
             BillStore::add(bill("NF 101", "Água de março"));
             BillStore::add(bill("NF 102", "Luz de março"));
             BillStore::add(bill("NF 103", longText("Manutenção do portão e da cancela. ")));
         },
         "D6",
         {"D7", "D8", "D9"},
         "Contas.Mdb - REPARADO: 3 registros lidos da tabela em CADA; 1 registro mantido sem "
         "conferência em CADA (final do registro ilegível)"},
    };
    struct Loss {
        const char* what;
        bool cutShort;  // the file ends before the page; else the page reads as zeros
    };
    const Loss losses[] = {{"its last text page zeroed", false},
                           {"the file ending before its last text page", true}};
    for (const Case& c : cases) {
        c.store();
        const QString path = file(c.file);
        const QByteArray sound = fileBytes(path);
        const std::map<qint64, QStringList> before = storedRows(path, c.table);
        const qint64 longRow =
            scalar(
                c.file,
                QString("SELECT rowid FROM %1 WHERE length(%2) = 5000").arg(c.table, c.cutColumn))
                .toLongLong();
        QStringList columns;
        for (const Row& column :
             select(c.file, QString("SELECT name FROM pragma_table_info('%1')").arg(c.table)))
            columns << column.value("name");
        const QList<int> textPages = pagesOf(path, c.table, "overflow");
        ASSERT_FALSE(textPages.isEmpty());
        const int last = textPages.last();
        for (const Loss& loss : losses) {
            SCOPED_TRACE(QString("%1: %2").arg(c.file, loss.what).toStdString());
            ASSERT_TRUE(writeFileBytes(path, sound));
            QFile::remove(path + ".danificado");
            if (loss.cutShort) {
                // The page the file gained last: the file ends where it would begin.
                ASSERT_EQ(qsizetype(last) * kPage, sound.size());
                ASSERT_TRUE(writeFileBytes(path, sound.left(qsizetype(last - 1) * kPage)));
            } else {
                ASSERT_TRUE(overwritePage(path, last, '\0'));
            }
            const QByteArray damaged = fileBytes(path);

            const RepairOutcome outcome = DataFileRepair(folder()).treat(c.file);
            EXPECT_EQ(outcome.listText().toStdString(), c.line);
            ASSERT_TRUE(outcome.repaired());
            EXPECT_EQ(Maintenance::integrityCheck(path), "ok");
            EXPECT_EQ(fileBytes(path + ".danificado"), damaged);
            ASSERT_EQ(outcome.saved.size(), 1);
            EXPECT_EQ(outcome.saved.first().unchecked, 1);

            const std::map<qint64, QStringList> after = storedRows(path, c.table);
            ASSERT_EQ(after.size(), before.size());
            for (const auto& [rowid, row] : before) {
                ASSERT_TRUE(after.count(rowid)) << rowid;
                if (rowid != longRow) {
                    EXPECT_EQ(after.at(rowid), row) << rowid;
                    continue;
                }
                for (int i = 0; i < columns.size(); ++i) {
                    SCOPED_TRACE(columns.at(i).toStdString());
                    const QString kept = after.at(rowid).at(i);
                    if (columns.at(i) == c.cutColumn) {
                        // "text:" and the hex of a leading part of the text, some of it kept.
                        EXPECT_TRUE(kept.startsWith("text:"));
                        EXPECT_GT(kept.size(), QString("text:").size());
                        EXPECT_LT(kept.size(), row.at(i).size());
                        EXPECT_TRUE(row.at(i).startsWith(kept));
                    } else if (c.gone.contains(columns.at(i))) {
                        EXPECT_EQ(kept, "null:");
                    } else {
                        EXPECT_EQ(kept, row.at(i));
                    }
                }
            }
            // The text kept ends with a whole character: it reads back as it is stored.
            const QByteArray text =
                scalar(c.file,
                       QString("SELECT CAST(%1 AS BLOB) FROM %2 WHERE rowid = ?")
                           .arg(c.cutColumn, c.table),
                       {longRow})
                    .toByteArray();
            EXPECT_EQ(QString::fromUtf8(text).toUtf8(), text);
        }
    }
}

// The record of a long row read only as far as a lost page: the values before the loss as
// stored, the text it cuts through as far as its whole characters go, what follows NULL; nothing
// when even the record's header is lost.
TEST_F(LostTextPageTest, ACutRecordKeepsWholeValuesAndWholeCharacters) {
    struct Case {
        const char* encoding;
        qsizetype lost;    // bytes lost at the record's end
        int whole;         // values that read whole
        const char* text;  // the second value as kept; nullptr: NULL
    };
    // The record (7, 'Atenção €', 12345678, 'fim'): 26 bytes in UTF-8, 34 in UTF-16.
    const Case cases[] = {
        {"UTF-8", 1, 3, "Atenção €"},     // the last text loses a byte
        {"UTF-8", 4, 2, "Atenção €"},     // the number loses its last byte
        {"UTF-8", 8, 1, "Atenção "},      // the euro sign loses its last byte
        {"UTF-8", 9, 1, "Atenção "},      // only its first byte reads
        {"UTF-8", 13, 1, "Atenç"},        // the ã loses its second byte
        {"UTF-8", 20, 1, nullptr},        // the whole text is lost
        {"UTF-8", 23, 0, nullptr},        // the header too
        {"UTF-16le", 11, 1, "Atenção "},  // half of the euro sign's code unit
        {"UTF-16le", 12, 1, "Atenção "}, {"UTF-16be", 15, 1, "Atençã"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1, %2 lost").arg(c.encoding).arg(c.lost).toStdString());
        Database db = Database::openPrivate();
        db.execute(QString("PRAGMA encoding = '%1'").arg(c.encoding));
        db.executeScript("CREATE TABLE t (n);");
        const int encoding = QString(c.encoding) == "UTF-8"      ? 1
                             : QString(c.encoding) == "UTF-16le" ? 2
                                                                 : 3;
        // A text's bytes in the encoding.
        const auto bytesOf = [&](const QString& text) {
            return db.scalar("SELECT CAST(CAST(? AS TEXT) AS BLOB)", {text}).toByteArray();
        };
        const QByteArray a = bytesOf("Atenção €");
        const QByteArray last = bytesOf("fim");
        // The header: its size, then the serial type of each value.
        QByteArray record;
        for (int type : {5, 1, 13 + 2 * int(a.size()), 4, 13 + 2 * int(last.size())})
            record.append(char(type));
        record.append(char(7));
        record.append(a);
        record.append(QByteArray::fromHex("00BC614E"));
        record.append(last);
        ASSERT_TRUE(SqliteFile::record(record));

        const std::optional<CutRecord> cut =
            cutRecord(record.left(record.size() - c.lost), record.size(), encoding);
        if (c.whole == 0) {
            EXPECT_FALSE(cut);
            continue;
        }
        ASSERT_TRUE(cut);
        ASSERT_EQ(cut->values.size(), 4);
        EXPECT_EQ(cut->whole, c.whole);
        EXPECT_EQ(cut->values.at(0).integer, 7);
        if (c.text) {
            EXPECT_EQ(cut->values.at(1).kind, StoredValue::Kind::Text);
            EXPECT_EQ(cut->values.at(1).bytes, bytesOf(c.text));
        } else {
            EXPECT_EQ(cut->values.at(1).kind, StoredValue::Kind::Null);
        }
        EXPECT_EQ(cut->values.at(2).kind,
                  c.whole >= 3 ? StoredValue::Kind::Integer : StoredValue::Kind::Null);
        if (c.whole >= 3) EXPECT_EQ(cut->values.at(2).integer, 12345678);
        // The last text as far as it reads, where the loss cuts through it.
        if (c.whole >= 3)
            EXPECT_EQ(cut->values.at(3).bytes, bytesOf("fi"));
        else
            EXPECT_EQ(cut->values.at(3).kind, StoredValue::Kind::Null);
    }
}

}  // namespace
}  // namespace zelvora::test
