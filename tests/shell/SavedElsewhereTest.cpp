/*
 * Checks that a save or deletion is refused when the stored record is no longer as it was read,
 * and goes through otherwise. A RecordRead ties the steps together: a lookup fills it, another
 * station's write is played straight into the data file, and the save or deletion then receives
 * the same object. The first test runs a table of such sequences over the company, operator and
 * agreement stores, comparing the message and the table's rows. The second reuses one RecordRead
 * across successive saves, which works only if each save brings it up to date. The order read,
 * foreign write, own write is what gives a case its meaning.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>

#include "catalogues/Agreements.h"
#include "data/Database.h"
#include "data/RecordRead.h"
#include "shell/company/CompanyRecord.h"
#include "shell/operators/OperatorLogin.h"
#include "shell/operators/OperatorStore.h"
#include "shell/operators/PermissionLabels.h"
#include "support/ZelvoraTest.h"

namespace zelvora::test {
namespace {

namespace p = permission;

// Gives the operator one right for each permission label, with only the gate set to "Sim", so the
// stored record spans several rows' worth of rights and a case can alter a single one of them.
OperatorRecord temp() {
    OperatorRecord record;
    record.name = "TEMP";
    record.city = "Niterói";
    for (const QString& label : p::all())
        record.rights << OperatorRight{label, label == p::kGate ? "Sim" : "Não"};
    return record;
}

AgreementRecord bank() {
    AgreementRecord record;
    record.name = "Banco Sul";
    record.priceTable = "Bancos";
    record.phone1 = "3333-0000";
    return record;
}

// The records a window opens and saves whole: the company record, an operator with its rights, an
// agreement. A window reads one through its store; another station writes; the window's save or
// deletion then writes nothing where the record is no longer as read, and says which record.
class SavedElsewhereTest : public ZelvoraTest {
  protected:
    // The base set-up runs first because it provides the files written to here. Both records are
    // stored before the copies are taken, so each restore() brings back TEMP and Banco Sul along
    // with the rest of the file.
    void SetUp() override {
        ZelvoraTest::SetUp();
        ASSERT_EQ(OperatorStore::save(temp(), "temp1"), OperatorStore::SaveResult::Saved);
        Agreements::save(bank());
        // Each case starts from these files.
        for (const char* name : kFiles)
            ASSERT_TRUE(QFile::copy(file(name), file(QString(name) + ".antes")));
    }
    // Puts the three files back as SetUp left them. The removal has to come first, since
    // QFile::copy refuses to overwrite an existing file. A failed ASSERT leaves only this
    // function, and the calling loop goes on.
    void restore() {
        for (const char* name : kFiles) {
            QFile::remove(file(name));
            ASSERT_TRUE(QFile::copy(file(QString(name) + ".antes"), file(name)));
        }
    }
    // Every row of a table, rowids included, as one text.
    static QString rowsOf(const QString& file, const QString& table) {
        // The rowid is part of the text, so a row deleted and inserted again under a new rowid
        // counts as a difference even when its other values are equal. NULL is spelled "<null>" to
        // keep it apart from an empty string.
        QStringList rows;
        for (const Row& row :
             select(file, "SELECT rowid AS rowid, * FROM " + table + " ORDER BY rowid")) {
            QStringList values;
            for (const QString& column : row.columns())
                values << (row.isNull(column) ? "<null>" : row.value(column));
            rows << values.join("|");
        }
        return rows.join("\n");
    }

    // Only these files are copied and restored. A case that writes to another file needs it listed
    // here, or its changes would leak into the cases after it.
    static constexpr const char* kFiles[] = {"c15.mdb", "a5us.Mdb", "conveni.mdb"};
};

// The operator TEMP as the operators screen saves it back with one box changed.
OperatorStore::SaveResult saveTemp(RecordRead& read) {
    // The fields come from temp(), not from the file, so what another station wrote can be noticed
    // only through the RecordRead. The changed city also makes an accepted save visible in the
    // rows: "Niterói" becomes "Rio".
    OperatorRecord shown = temp();
    shown.city = "Rio";
    return OperatorStore::save(shown, "", "TEMP", read);
}

TEST_F(SavedElsewhereTest, AWindowsWriteOverAnotherStationsChangeOrDeletionWritesNothing) {
    const QString companyChanged =
        "O cadastro da empresa foi alterado em outra estação; nada foi gravado.";
    const QString operatorChanged =
        "O funcionário TEMP foi alterado em outra estação; nada foi gravado.";
    const QString operatorDeleted =
        "O funcionário TEMP foi excluído em outra estação; nada foi gravado.";
    const QString agreementChanged =
        "O convênio Banco Sul foi alterado em outra estação; nada foi gravado.";
    const QString agreementDeleted =
        "O convênio Banco Sul foi excluído em outra estação; nada foi gravado.";
    // One sequence to play: read fills the RecordRead, otherStation is SQL run on file, write
    // tries the save or deletion. The rows of table are compared around that last step alone.
    struct Case {
        const char* what;
        QString file;
        QString table;
        std::function<RecordRead()> read;        // as the window reads the record
        QString otherStation;                    // what another station writes meanwhile
        std::function<void(RecordRead&)> write;  // the window's save or deletion
        QString said;                            // "": written
    };
    const auto readCompany = [] {
        RecordRead read;
        CompanyRecord::read(&read);
        return read;
    };
    const auto saveCompany = [](RecordRead& read) {
        // The record is read afresh without a RecordRead, so its fields already include the other
        // station's change. Writing them would lose nothing, yet the save must still be refused,
        // because the state held in read is older.
        CompanyRecord shown = CompanyRecord::read();
        shown.openingHours = "24 horas";
        shown.write(read);
    };
    const auto readTemp = [] {
        RecordRead read;
        // The lower-case name finds TEMP, so this lookup also relies on names matching whatever
        // their case.
        EXPECT_TRUE(OperatorStore::findByName("temp", &read));
        return read;
    };
    const auto readTempByPassword = [] {
        RecordRead read;
        // The password was stored from "temp1" and is found as "TEMP1". This route must fill the
        // RecordRead just as the lookup by name does.
        EXPECT_TRUE(OperatorStore::findByPassword("TEMP1", &read));
        return read;
    };
    const auto removeTemp = [](RecordRead& read) { OperatorStore::remove("TEMP", read); };
    const auto readBank = [] {
        RecordRead read;
        EXPECT_TRUE(Agreements::find("banco sul", &read));
        return read;
    };
    const auto saveBank = [](RecordRead& read) {
        AgreementRecord shown = bank();
        shown.contact = "Maria";
        Agreements::save(shown, read);
    };
    const auto removeBank = [](RecordRead& read) { Agreements::remove("Banco Sul", read); };
    // Cases come in three kinds: the record altered, the record gone, and a write that leaves the
    // record's values alone. The last kind expects "": setting X5 to itself, or changing only
    // other operators, must not block the save, so the comparison rests on the record's own values
    // and not on the file having been written.
    const Case cases[] = {
        {"company record, a setting changed", "c15.mdb", "c15", readCompany,
         "UPDATE c15 SET X5 = '12'", saveCompany, companyChanged},
        {"company record, its row gone", "c15.mdb", "c15", readCompany, "DELETE FROM c15",
         saveCompany, "O cadastro da empresa foi excluído em outra estação; nada foi gravado."},
        {"company record, the same values written again", "c15.mdb", "c15", readCompany,
         "UPDATE c15 SET X5 = X5", saveCompany, ""},
        {"operator, a right granted", "a5us.Mdb", "a1", readTemp,
         "UPDATE a1 SET p5 = 'Sim' WHERE a1 = 'TEMP' AND p4 = 'Caixa'",
         [](RecordRead& read) { saveTemp(read); }, operatorChanged},
        {"operator, a new password hash", "a5us.Mdb", "a1", readTemp,
         "UPDATE a1 SET a2 = a2 || 'x' WHERE a1 = 'TEMP'", [](RecordRead& read) { saveTemp(read); },
         operatorChanged},
        {"operator found by its password, a right granted", "a5us.Mdb", "a1", readTempByPassword,
         "UPDATE a1 SET p5 = 'Sim' WHERE a1 = 'TEMP' AND p4 = 'Caixa'",
         [](RecordRead& read) { saveTemp(read); }, operatorChanged},
        {"operator deleted, then saved", "a5us.Mdb", "a1", readTemp,
         "DELETE FROM a1 WHERE a1 = 'TEMP'", [](RecordRead& read) { saveTemp(read); },
         operatorDeleted},
        {"operator, a right granted, then deleted", "a5us.Mdb", "a1", readTemp,
         "UPDATE a1 SET p5 = 'Sim' WHERE a1 = 'TEMP' AND p4 = 'Caixa'", removeTemp,
         operatorChanged},
        {"operator deleted, then deleted", "a5us.Mdb", "a1", readTemp,
         "DELETE FROM a1 WHERE a1 = 'TEMP'", removeTemp, operatorDeleted},
        {"another operator changed", "a5us.Mdb", "a1", readTemp,
         "UPDATE a1 SET a6 = 'Rio' WHERE a1 <> 'TEMP'", [](RecordRead& read) { saveTemp(read); },
         ""},
        {"agreement, a phone changed", "conveni.mdb", "CADA", readBank,
         "UPDATE CADA SET a8 = '4444-0000'", saveBank, agreementChanged},
        {"agreement deleted, then saved", "conveni.mdb", "CADA", readBank, "DELETE FROM CADA",
         saveBank, agreementDeleted},
        {"agreement, a phone changed, then deleted", "conveni.mdb", "CADA", readBank,
         "UPDATE CADA SET a8 = '4444-0000'", removeBank, agreementChanged},
        {"agreement deleted, then deleted", "conveni.mdb", "CADA", readBank, "DELETE FROM CADA",
         removeBank, agreementDeleted},
        {"agreement looked up by a new name that another station adds", "conveni.mdb", "CADA",
         [] {
             // A lookup that finds nothing still fills the RecordRead, here with the absence of
             // the record. The row inserted afterwards makes that absence untrue, so the save is
             // refused instead of overwriting the newcomer. The inserted name is in capitals while
             // the message repeats the name as typed.
             RecordRead read;
             EXPECT_FALSE(Agreements::find("Hotel Sol", &read));
             return read;
         },
         "INSERT INTO CADA (A1, X1, a2) VALUES ('HOTEL SOL', 'Hotéis', 'Pedro')",
         [](RecordRead& read) {
             AgreementRecord typed;
             typed.name = "Hotel Sol";
             typed.priceTable = "Bancos";
             Agreements::save(typed, read);
         },
         "O convênio Hotel Sol foi alterado em outra estação; nada foi gravado."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Restoring comes before the read, so that the RecordRead describes the fresh file and no
        // earlier case's changes.
        restore();
        RecordRead read = c.read();
        exec(c.file, c.otherStation);
        // Taken after the other station's write, so the comparison below isolates what the
        // window's own save or deletion did.
        const QString before = rowsOf(c.file, c.table);
        QString said;
        // Only ChangedElsewhere is caught: any other exception fails the test. When nothing is
        // thrown, said stays empty, which is what the accepted cases expect.
        try {
            c.write(read);
        } catch (const ChangedElsewhere& changed) {
            said = changed.message();
        }
        EXPECT_EQ(said.toStdString(), c.said.toStdString());
        // An accepted save must really alter the table, so that a save which silently did nothing
        // would not pass. A refused one must leave each row, rowid included, as the other station
        // left it.
        if (c.said.isEmpty())
            EXPECT_NE(rowsOf(c.file, c.table), before);
        else
            EXPECT_EQ(rowsOf(c.file, c.table).toStdString(), before.toStdString());
    }
}

// After its own save a window holds the record as stored: its next save goes through, and a change
// another station makes after that is found again.
TEST_F(SavedElsewhereTest, ASaveLeavesTheReadOfWhatItStored) {
    // The same RecordRead serves both writes. If the first did not refresh it, the second would
    // find "24 horas" in the file where the old hours were read, and would take the window's own
    // change for another station's.
    RecordRead company;
    CompanyRecord record = CompanyRecord::read(&company);
    record.openingHours = "24 horas";
    record.write(company);
    record.openingHours = "Seg a Sex";
    EXPECT_NO_THROW(record.write(company));
    EXPECT_EQ(count("c15.mdb", "c15"), 1);

    RecordRead tempRead;
    OperatorRecord op = *OperatorStore::findByName("TEMP", &tempRead);
    op.city = "Rio";
    ASSERT_EQ(OperatorStore::save(op, "", "TEMP", tempRead), OperatorStore::SaveResult::Saved);
    op.city = "Niterói";
    ASSERT_EQ(OperatorStore::save(op, "", "TEMP", tempRead), OperatorStore::SaveResult::Saved);
    // This write bypasses tempRead, which still holds the state after the second save, so the
    // third save has to throw.
    exec("a5us.Mdb", "UPDATE a1 SET p5 = 'Sim' WHERE a1 = 'TEMP' AND p4 = 'Caixa'");
    EXPECT_THROW(OperatorStore::save(op, "", "TEMP", tempRead), ChangedElsewhere);

    RecordRead bankRead;
    AgreementRecord agreement = *Agreements::find("Banco Sul", &bankRead);
    agreement.contact = "Maria";
    // Changed reports that an existing agreement was updated; Added, further down, reports a new
    // one.
    EXPECT_EQ(Agreements::save(agreement, bankRead), Agreements::SaveResult::Changed);
    agreement.contact = "Joana";
    EXPECT_EQ(Agreements::save(agreement, bankRead), Agreements::SaveResult::Changed);
    EXPECT_EQ(Agreements::find("Banco Sul")->contact, "Joana");
    // A new agreement saved by the window is held as stored too.
    RecordRead hotel;
    // The RecordRead starts out recording that no such agreement exists. The first save must
    // replace that with the stored row; otherwise the second would meet its own new row and be
    // refused instead of returning Changed.
    EXPECT_FALSE(Agreements::find("Hotel Sol", &hotel));
    AgreementRecord typed = agreement;
    typed.name = "Hotel Sol";
    EXPECT_EQ(Agreements::save(typed, hotel), Agreements::SaveResult::Added);
    EXPECT_EQ(Agreements::save(typed, hotel), Agreements::SaveResult::Changed);
}

}  // namespace
}  // namespace zelvora::test
